#ifndef ZN_WORLD_BUILDER_MODEL_RECORD_NODE_HPP
#define ZN_WORLD_BUILDER_MODEL_RECORD_NODE_HPP

#include "ClipSys/MapFile.hpp"
#include "SceneGraph/GenericNode.hpp"
#include "SceneGraph/SerializationPool.hpp"
#include "SceneGraph/Stream.hpp"

#include <string>

namespace zn::WorldBuilder
{
    // The "Model" record of a map's model placement, written without loading the model: the
    // builder needs no model pool, and the engine's model node reads the record as its own. The
    // map's first model name is the model's file name, the second its label.
    class ModelRecordNodeT : public SceneGraph::GenericNodeT
    {
    public:
        // Box: where the model stands, for placing it into the leaves.
        ModelRecordNodeT(const MapSourceModelT& Model_, const BoundingBox3T<double>& Box_) : Model(Model_), Box(Box_) {}

        void Serialize(std::ostream& OutFile, SceneGraph::SerializationPoolT& Pool) const override
        {
            SceneGraph::WriteCString(OutFile, "Model");
            Pool.WriteString(OutFile, Model.Name1);
            SceneGraph::WriteCString(OutFile, Model.Name2);
            SceneGraph::WriteRawVector3f(OutFile, Model.Origin);
            Pool.WriteVector3f(OutFile, Model.Angles);
            SceneGraph::WriteFloat(OutFile, Model.Scale);
            SceneGraph::WriteUInt32(OutFile, uint32_t(Model.SeqNumber));
            SceneGraph::WriteFloat(OutFile, Model.FrameOffset);
            SceneGraph::WriteFloat(OutFile, Model.FrameTimeScale);
            SceneGraph::WriteUInt8(OutFile, Model.Animate ? 1 : 0);
        }

        const BoundingBox3T<double>& GetBounds() const override { return Box; }

    private:
        MapSourceModelT       Model;
        BoundingBox3T<double> Box;
    };
}

#endif
