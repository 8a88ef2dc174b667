#include "EngineClient.hpp"

namespace
{
    // The game client until it can connect: it stays idle, so a client frame has nothing to do.
    class MinimalClientT final : public EngineClientI
    {
    public:
        void MainLoop(float) override {}
    };
}

std::unique_ptr<EngineClientI> MakeEngineClient()
{
    return std::make_unique<MinimalClientT>();
}
