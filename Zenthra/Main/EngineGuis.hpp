#ifndef ZN_MAIN_ENGINE_GUIS_HPP
#define ZN_MAIN_ENGINE_GUIS_HPP

#include <memory>
#include <string>

struct KeyboardEventT;
struct MouseEventT;
class EngineClientI;

namespace zn
{
    class ConsoleI;
    namespace GuiSys { class GuiI; class GuiManI; class WindowT; }
}

// What an engine run asks of the GUI system: the GUI manager for the game module, the client's
// GUIs (the client window, the game's main menu and console), and each frame's input, clock and
// drawing. The run owns it; it owns the GUIs and the console that shows the output of the loop.
class EngineGuisI
{
public:
    virtual ~EngineGuisI() = default;

    virtual zn::GuiSys::GuiManI* GetGuiManager() = 0;   // NULL while there is none

    // Builds the client's GUI around Client and loads the main-menu and console GUIs of the game.
    virtual void SetUpClientGuis(const std::string& GameName, EngineClientI& Client) = 0;

    // Calls the main-menu GUI's script function Name with the one text argument; nothing without
    // a main menu.
    virtual void CallMainMenu(const char* Name, const char* Arg) = 0;

    // The window named "Client" of the client's GUI, which shows the client's view; NULL when
    // the build has no client window class.
    virtual zn::GuiSys::WindowT* GetClientWindow() = 0;

    // The game's main-menu GUI (or the error window that stands in for it); NULL before the
    // client's GUIs are set up.
    virtual zn::GuiSys::GuiI* GetMainMenu() = 0;

    // The console that replaces the global one during the client's main loop.
    virtual zn::ConsoleI& GetLoopConsole() = 0;

    virtual bool CanActivateConsole() const = 0;   // a console GUI exists and is not active
    virtual void ActivateConsole() = 0;            // activates and raises it

    virtual void HandleKeyboardEvent(const KeyboardEventT& KE) = 0;
    virtual void HandleMouseEvent(const MouseEventT& ME) = 0;
    virtual void AdvanceGuiTime(float FrameTime) = 0;
    virtual void RenderGuis() = 0;
};

// The GUIs of this build.
std::unique_ptr<EngineGuisI> MakeEngineGuis();

#endif
