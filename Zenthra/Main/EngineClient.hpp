#ifndef ZN_MAIN_ENGINE_CLIENT_HPP
#define ZN_MAIN_ENGINE_CLIENT_HPP

#include <memory>

class EngineGuisI;

// What an engine run asks of its game client: one client frame per main-loop frame, with the
// frame's time, and telling the main menu of the GUIs about its state. The run owns the client
// and ends it before the server, the GUIs and the game module.
class EngineClientI
{
public:
    virtual ~EngineClientI() = default;
    virtual void SetMainMenu(EngineGuisI& Guis) = 0;   // tells it the current state at once
    virtual void MainLoop(float FrameTime) = 0;
};

// The client of this build.
std::unique_ptr<EngineClientI> MakeEngineClient();

#endif
