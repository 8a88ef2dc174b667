/*
 * Builds a collision model from the stream with references to terrains that are already loaded,
 * and deletes such models.
 */
#include "WorldCollisionModel.hpp"
#include "World.hpp"

#include "ClipSys/CollisionModelStatic.hpp"

namespace zn::WorldFile
{
    // The caller owns the result. An empty terrain list simply gives no references.
    ClipSys::CollisionModelStaticT* ReadCollisionModel(std::istream& InFile, SceneGraph::SerializationPoolT& Pool,
                                                       const ArrayT<WorldTerrainT*>& Terrains)
    {
        // The model's tree refers to the scope's terrains by their place in the file.
        ArrayT<ClipSys::CollTerrainRefT> Refs;
        for (unsigned long i = 0; i < Terrains.Size(); i++)
        {
            Refs.PushBackEmpty();
            Refs[i].Terrain  = &Terrains[i]->Terrain;
            Refs[i].Material = Terrains[i]->Material;
            Refs[i].BB       = Terrains[i]->BB;
        }
        return new ClipSys::CollisionModelStaticT(InFile, Pool, Refs);
    }

    // Lets code that sees only the forward declaration delete a model properly; NULL is allowed.
    void DeleteCollisionModel(ClipSys::CollisionModelStaticT* Model)
    {
        delete Model;
    }
}
