#include "WorldFileWriter.hpp"

#include "ClipSys/CollisionModelStatic.hpp"

namespace zn::WorldBuilder
{
    // The collision model that the engine's manager would make of the entity, written with the
    // model's own writer into the file's pool.
    void WorldFileWriterT::WriteCollisionModel(const MapSourceEntityT& Entity, const ArrayT<ClipSys::CollTerrainRefT>& Terrains)
    {
        const ClipSys::CollisionModelStaticT Model(Entity, Terrains, true);
        Model.Serialize(OutFile, Pool);
    }
}
