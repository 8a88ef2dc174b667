#include "WorldFileWriter.hpp"

#include "SceneGraph/Stream.hpp"

namespace zn::WorldBuilder
{
    using namespace SceneGraph;

    // Until the collision system joins the build: a model without elements, one leaf.
    void WorldFileWriterT::WriteCollisionModel(const MapSourceEntityT& /*Entity*/)
    {
        WriteUInt32(OutFile, 5);
        WriteCString(OutFile, "map file entity model");
        for (int List = 0; List < 3; List++) WriteUInt32(OutFile, 0);   // vertices, side vertex indices, sides
        WriteUInt32(OutFile, 1);                                        // SweepBoxesAsHulls
        for (int List = 0; List < 2; List++) WriteUInt32(OutFile, 0);   // brushes, polygons
        WriteInt32(OutFile, -1);
        WriteDouble(OutFile, 0.0);
        for (int List = 0; List < 3; List++) WriteUInt32(OutFile, 0);
    }
}
