#ifndef ZN_GUISYS_WINDOWHOST_HPP
#define ZN_GUISYS_WINDOWHOST_HPP

#include "GuiSys/WindowPtr.hpp"

#include <cstdarg>

struct lua_State;

namespace zn::GuiSys
{
    class WindowT;

    // What a window needs of the GUI it belongs to: the Lua state that holds the window's table,
    // the call of a script callback on the window, and the focus. The GUI implements it; it
    // outlives every window it holds. Nothing here takes ownership.
    class WindowHostI
    {
    public:
        virtual lua_State* GetLuaState() const = 0;

        // Calls the function stored under MethodName in the window's own table with the
        // arguments and result pointers that Signature describes ("i>b": an int in, a bool out).
        // False when the window has no table or no such function, or the call failed.
        virtual bool CallLuaMethod(WindowT& Window, const char* MethodName, const char* Signature, va_list Args) = 0;

        // The window that keyboard input goes to, NULL when there is none.
        virtual WindowPtrT GetFocusWindow() = 0;

    protected:
        ~WindowHostI() = default;
    };
}

#endif
