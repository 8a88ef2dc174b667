#ifndef ZN_SCENEGRAPH_MODELNODE_HPP
#define ZN_SCENEGRAPH_MODELNODE_HPP

#include "GenericNode.hpp"
#include "NodeFactory.hpp"

#include "Core/Util/Timer.hpp"
#include "Models/ModelProxy.hpp"

#include <cstdint>
#include <string>

namespace zn::SceneGraph
{
    // A model of the model pool placed into the world with its position, angles and scale, showing
    // one sequence, optionally animated with real time (the frame advances once per drawn frame).
    // It holds one pool reference through its proxy; the timer is its own, on the counter it was
    // given (tests hand in one they advance). It draws in the ambient pass only.
    class ModelNodeT : public GenericNodeT
    {
    public:
        explicit ModelNodeT(const TimerCounterT& Counter = SteadyClockCounter);

        // The body of a "Model" record. Never NULL: a model file that cannot be loaded gives the
        // pool's dummy model. Stream and pool errors throw LoadErrorT.
        static ModelNodeT* Read(const NodeReadContextT& Context);

        void Serialize(std::ostream& OutFile, SerializationPoolT& Pool) const override;

        // The model's box of its sequence at the current frame, in the model's own space. One box
        // shared by all model nodes: each call overwrites what the previous one returned.
        const BoundingBox3T<double>& GetBounds() const override;

        bool DrawsOpaque() const override { return true; }
        void DrawAmbientPass(const Vector3T<double>& ViewerPos) const override;

        ModelProxyT     Model;
        std::string     Label;
        Vector3T<float> Origin;
        Vector3T<float> Angles;            // degrees about x, y and z
        float           Scale = 1.0f;
        uint32_t        SeqNumber = 0;
        float           FrameOffset = 0.0f;
        float           FrameTimeScale = 1.0f;
        mutable float   FrameNr = 0.0f;     // advanced by drawing when Animate
        bool            Animate = false;

    private:
        mutable TimerT Timer;
    };
}

#endif
