#include "WorldFileWriter.hpp"

#include "ClipSys/CollisionModelStatic.hpp"

namespace zn::WorldBuilder
{
    // The collision model that the engine's manager would make of the entity, written with the
    // model's own writer into the file's pool.
    void WorldFileWriterT::WriteCollisionModel(const MapSourceEntityT& Entity)
    {
        const ClipSys::CollisionModelStaticT Model(Entity, ArrayT<ClipSys::CollTerrainRefT>(), true);
        Model.Serialize(OutFile, Pool);
    }
}
