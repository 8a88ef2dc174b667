#ifndef ZN_MAIN_ENGINE_CLIENT_HPP
#define ZN_MAIN_ENGINE_CLIENT_HPP

#include <memory>

// What an engine run asks of its game client: one client frame per main-loop frame, with the
// frame's time. The run owns the client and ends it before the server and the game module.
class EngineClientI
{
public:
    virtual ~EngineClientI() = default;
    virtual void MainLoop(float FrameTime) = 0;
};

// The client of this build.
std::unique_ptr<EngineClientI> MakeEngineClient();

#endif
