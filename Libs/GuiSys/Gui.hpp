#ifndef ZN_GUISYS_GUI_HPP
#define ZN_GUISYS_GUI_HPP

#include "GuiSys/WindowPtr.hpp"

#include <string>

struct KeyboardEventT;
struct MouseEventT;
struct luaL_Reg;

namespace zn::GuiSys
{
    // One GUI: a script together with the tree of windows it made, in a Lua state of its own.
    // The GUI manager owns every GUI; the game module is built against this interface, so the
    // slot order is fixed.
    class GuiI
    {
    public:
        virtual ~GuiI() = default;

        virtual const std::string& GetScriptName() const = 0;   // empty for a GUI made from code
        virtual WindowPtrT GetRootWindow() = 0;
        virtual WindowPtrT GetFocusWindow() = 0;

        virtual void Activate(bool doActivate) = 0;
        virtual bool GetIsActive() const = 0;
        virtual void SetInteractive(bool IsInteractive) = 0;
        virtual bool GetIsInteractive() const = 0;
        virtual bool GetIsFullCover() const = 0;   // true when it hides every GUI below it

        virtual void SetMousePos(float x, float y) = 0;
        virtual void SetShowMouse(bool ShowMouse) = 0;
        virtual bool IsMouseShown() const = 0;

        virtual void Render() = 0;
        virtual bool ProcessDeviceEvent(const MouseEventT& ME) = 0;      // true when handled
        virtual bool ProcessDeviceEvent(const KeyboardEventT& KE) = 0;   // true when handled
        virtual void DistributeClockTickEvents(float t) = 0;             // seconds

        // Calls a script function with the arguments and result pointers that Signature
        // describes ("i>b": an int in, a bool out); false when the call failed.
        virtual bool CallLuaFunc(const char* FuncName, const char* Signature = "", ...) = 0;
        virtual bool CallLuaMethod(WindowPtrT Window, const char* MethodName, const char* Signature = "", ...) = 0;

        virtual void SetEntityInfo(const char* EntityName, void* Entity) = 0;   // Entity is not used
        virtual void RegisterScriptLib(const char* LibName, const luaL_Reg Functions[]) = 0;
    };
}

#endif
