/*
 * Counts the engine's holders of a window and mirrors "held or not" into the Lua registry. Only
 * the steps from 0 to 1 and from 1 to 0 touch Lua; further copies just change RefCount.
 */
#include "GuiSys/WindowPtr.hpp"

#include "GuiSys/Window.hpp"
#include "GuiSys/WindowHost.hpp"
#include "GuiSys/WindowLua.hpp"

#include <lua.hpp>

using namespace zn::GuiSys;

namespace
{
    const char* const HaveRefsName = "__have_refs_in_cpp_zn";

    // Sets the window's entry of the registry's table of referenced windows to its table, or to
    // nil; the table is created on first use.
    void SetHaveRefsEntry(WindowT& Window, bool Referenced)
    {
        lua_State* const L = Window.Gui.GetLuaState();
        if (L == nullptr) return;

        lua_getfield(L, LUA_REGISTRYINDEX, HaveRefsName);
        if (!lua_istable(L, -1))
        {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushvalue(L, -1);
            lua_setfield(L, LUA_REGISTRYINDEX, HaveRefsName);
        }

        lua_pushlightuserdata(L, &Window);
        // Either branch pushes exactly one value, which the raw set below needs next to the key.
        // Storing nil removes the entry.
        if (Referenced) WindowLua::PushTable(L, &Window);   // nil for a window without a table
        else lua_pushnil(L);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
}

WindowPtrT::WindowPtrT(WindowT* Window_)
    : Window(Window_)
{
    AddRef();
}

WindowPtrT::WindowPtrT(const WindowPtrT& Other)
    : Window(Other.Window)
{
    AddRef();
}

WindowPtrT& WindowPtrT::operator=(const WindowPtrT& Other)
{
    // Needed for self-assignment: Release() would set this pointer to NULL, and the next line
    // would copy that NULL back.
    if (Other.Window == Window) return *this;

    Release();
    Window = Other.Window;
    AddRef();
    return *this;
}

WindowPtrT::~WindowPtrT()
{
    Release();
}

void WindowPtrT::AddRef()
{
    if (Window == nullptr) return;

    Window->RefCount++;
    if (Window->RefCount == 1) SetHaveRefsEntry(*Window, true);
}

void WindowPtrT::Release()
{
    if (Window == nullptr) return;

    Window->RefCount--;
    if (Window->RefCount == 0)
    {
        // The entry goes first, since clearing it still reads the window's Gui. A window that is
        // not orphaned stays alive here and is left to Lua's collector.
        SetHaveRefsEntry(*Window, false);
        if (Window->IsOrphaned) delete Window;
    }
    Window = nullptr;
}
