/*
 * Gives a GUI's script the Lua object that stands for the GUI and carries out the methods called
 * on it. CreateMetatable has to run on a state before PushGuiObject, which looks the metatable up
 * by name in the registry. Each method gets its GuiImplT from argument 1 through CheckGui, then
 * reads its own arguments from index 2 on. A raised Lua error does not return, so nothing after a
 * failed check runs.
 */
#include "GuiSys/GuiLuaMethods.hpp"

#include "GuiSys/GuiImpl.hpp"
#include "GuiSys/Window.hpp"
#include "GuiSys/WindowLua.hpp"

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <string>

using namespace zn::GuiSys;

// These become fields of the metatable, so __tostring also serves Lua's own tostring().
const luaL_Reg GuiLuaMethodsT::MethodsList[] = {
    { "activate",       GuiLuaMethodsT::Activate },
    { "close",          GuiLuaMethodsT::Close },
    { "setInteractive", GuiLuaMethodsT::SetInteractive },
    { "setFullCover",   GuiLuaMethodsT::SetFullCover },
    { "setMousePos",    GuiLuaMethodsT::SetMousePos },
    { "setMouseMat",    GuiLuaMethodsT::SetMouseMat },
    { "showMouse",      GuiLuaMethodsT::ShowMouse },
    { "setFocus",       GuiLuaMethodsT::SetFocus },
    { "hasValidEntity", GuiLuaMethodsT::HasValidEntity },
    { "getEntityName",  GuiLuaMethodsT::GetEntityName },
    { "SetRootWindow",  GuiLuaMethodsT::SetRootWindow },
    { "new",            GuiLuaMethodsT::CreateNewWindow },
    { "FindWindow",     GuiLuaMethodsT::FindWindow },
    { "thread",         GuiLuaMethodsT::RegisterThread },
    { "__tostring",     GuiLuaMethodsT::ToString },
    { nullptr,          nullptr }
};

namespace
{
    const char* const UserDataName = "__userdata_zn";

    // A flag argument: a number is true when it is not 0, anything else by its truth.
    bool ToFlag(lua_State* L, int Index)
    {
        // The string "0" converts to a number and gives false, while "off" does not convert and
        // gives true. A missing argument gives false.
        return lua_isnumber(L, Index) ? lua_tonumber(L, Index) != 0.0 : lua_toboolean(L, Index) != 0;
    }

    WindowT* CheckWindow(lua_State* L, int ArgNr)
    {
        return WindowLua::CheckArg(L, ArgNr, WindowT::TypeInfo);
    }
}

void GuiLuaMethodsT::CreateMetatable(lua_State* L)
{
    luaL_newmetatable(L, MetatableName);
    // With __index set to the metatable itself, a method that the object's own table lacks is
    // found here.
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
    luaL_register(L, nullptr, MethodsList);
    lua_pop(L, 1);
}

void GuiLuaMethodsT::PushGuiObject(lua_State* L, GuiImplT* Gui)
{
    lua_newtable(L);

    // The userdata holds just the pointer and its metatable has no __gc, so collecting it leaves
    // the GUI alone.
    GuiImplT** const UserData = static_cast<GuiImplT**>(lua_newuserdata(L, sizeof(GuiImplT*)));
    *UserData = Gui;

    luaL_getmetatable(L, MetatableName);
    // The stack is now table, userdata, metatable, metatable. Each lua_setmetatable pops one, so
    // index -3 means the userdata first and the table next.
    lua_pushvalue(L, -1);
    lua_setmetatable(L, -3);   // on the userdata
    lua_setmetatable(L, -3);   // on the table
    lua_setfield(L, -2, UserDataName);
}

GuiImplT& GuiLuaMethodsT::CheckGui(lua_State* L)
{
    if (!lua_istable(L, 1)) luaL_argerror(L, 1, "Expected a table that represents a GUI.");

    // Read raw, so that a field answered by some other __index does not pass for the table's own.
    lua_pushstring(L, UserDataName);
    lua_rawget(L, 1);

    bool IsGui = false;
    if (lua_type(L, -1) == LUA_TUSERDATA && lua_getmetatable(L, -1))
    {
        // Userdata of another kind has another metatable and is refused before the cast. Popping
        // both metatables leaves the userdata on top for the read below.
        luaL_getmetatable(L, MetatableName);
        IsGui = lua_rawequal(L, -1, -2);
        lua_pop(L, 2);
    }
    if (!IsGui) luaL_typerror(L, 1, MetatableName);

    GuiImplT* const Gui = *static_cast<GuiImplT**>(lua_touserdata(L, -1));
    lua_pop(L, 1);

    if (Gui == nullptr) luaL_error(L, "NULL userdata in GUI table.");
    return *Gui;
}

int GuiLuaMethodsT::Activate(lua_State* L)
{
    CheckGui(L).IsActive = ToFlag(L, 2);
    return 0;
}

int GuiLuaMethodsT::Close(lua_State* L)
{
    // Clears the flag that activate sets; the GUI is not deleted, and activate(true) undoes this.
    CheckGui(L).IsActive = false;
    return 0;
}

int GuiLuaMethodsT::SetInteractive(lua_State* L)
{
    CheckGui(L).IsInteractive = ToFlag(L, 2);
    return 0;
}

int GuiLuaMethodsT::SetFullCover(lua_State* L)
{
    CheckGui(L).IsFullCover = ToFlag(L, 2);
    return 0;
}

int GuiLuaMethodsT::SetMousePos(lua_State* L)
{
    GuiImplT&   Gui = CheckGui(L);
    // The checks below see the float, not the script's number: 1e300 is finite in Lua but becomes
    // infinite as a float and is refused.
    const float x   = float(luaL_checknumber(L, 2));
    const float y   = float(luaL_checknumber(L, 3));

    // A NaN would stay the mouse position for good: no clamp or move brings it back.
    if (!std::isfinite(x)) return luaL_argerror(L, 2, "finite number expected");
    if (!std::isfinite(y)) return luaL_argerror(L, 3, "finite number expected");
    Gui.SetMousePos(x, y);
    return 0;
}

int GuiLuaMethodsT::SetMouseMat(lua_State* L)
{
    CheckGui(L);
    return 0;
}

int GuiLuaMethodsT::ShowMouse(lua_State* L)
{
    CheckGui(L).MouseIsShown = ToFlag(L, 2);
    return 0;
}

int GuiLuaMethodsT::SetFocus(lua_State* L)
{
    GuiImplT& Gui = CheckGui(L);

    // Unlike lua_isstring, this does not take a number for a string, so setFocus(5) goes on to the
    // window check. With no root window, a name clears the focus.
    if (lua_type(L, 2) == LUA_TSTRING)
    {
        const std::string Name = lua_tostring(L, 2);
        Gui.FocusWindow = WindowPtrT(Gui.RootWindow ? Gui.RootWindow->Find(Name) : nullptr);
        return 0;
    }

    Gui.FocusWindow = WindowPtrT(CheckWindow(L, 2));
    return 0;
}

int GuiLuaMethodsT::HasValidEntity(lua_State* L)
{
    lua_pushboolean(L, !CheckGui(L).EntityName.empty());
    return 1;
}

int GuiLuaMethodsT::GetEntityName(lua_State* L)
{
    const std::string& Name = CheckGui(L).EntityName;
    lua_pushlstring(L, Name.data(), Name.size());
    return 1;
}

int GuiLuaMethodsT::SetRootWindow(lua_State* L)
{
    GuiImplT& Gui = CheckGui(L);
    Gui.RootWindow = WindowPtrT(CheckWindow(L, 2));
    return 0;
}

int GuiLuaMethodsT::CreateNewWindow(lua_State* L)
{
    GuiImplT&         Gui        = CheckGui(L);
    const std::string ClassName  = luaL_checkstring(L, 2);
    // Both names are read before the window is created, so a bad one leaves no window behind.
    const char* const WindowName = luaL_optstring(L, 3, "");

    const TypeSys::TypeInfoT* const TI = GetWindowTIM().FindTypeInfoByName(ClassName.c_str());
    if (TI == nullptr || TI->CreateInstance == nullptr)
        return luaL_argerror(L, 2, ("unknown window class \"" + ClassName + "\"").c_str());

    WindowT* const Window = static_cast<WindowT*>(TI->CreateInstance(WindowT::CreateParamsT(Gui)));
    Window->Name = WindowName;
    WindowLua::PushNewTable(L, Window);
    return 1;
}

int GuiLuaMethodsT::FindWindow(lua_State* L)
{
    GuiImplT&         Gui     = CheckGui(L);
    const lua_Integer Address = luaL_checkinteger(L, 2);

    // The number is only compared with the windows of this GUI, never taken as a pointer.
    for (const WindowPtrT& Window : Gui.GetAllWindows())
        if (lua_Integer(reinterpret_cast<intptr_t>(Window.Get())) == Address)
            return WindowLua::PushTable(L, Window.Get()) ? 1 : 0;

    return 0;
}

int GuiLuaMethodsT::RegisterThread(lua_State* L)
{
    GuiImplT& Gui = CheckGui(L);
    if (!lua_isfunction(L, 2)) return luaL_argerror(L, 2, "function expected");

    // For gui:thread(f, 1, 2) the stack holds the GUI, f, 1 and 2, so NumValues is 3. Once the
    // thread has taken index 1 and the three values have moved over, the thread is on top, where
    // AddPendingCoroutine expects it.
    const int NumValues = lua_gettop(L) - 1;   // the function and its arguments
    lua_State* const Thread = lua_newthread(L);

    // A new thread has room for a few values only; the arguments move over without copies.
    if (!lua_checkstack(Thread, NumValues + LUA_MINSTACK)) return luaL_error(L, "too many arguments for a thread");
    lua_replace(L, 1);   // the thread, in place of the GUI table that is no longer needed
    lua_xmove(L, Thread, NumValues);

    // The function is no parameter, hence the minus 1. The call stores the thread in a registry
    // table, which keeps it from being collected, and pops it. A wait of 0 makes it due when
    // RunPendingCoroutines next visits it.
    Gui.AddPendingCoroutine(L, NumValues - 1, 0.0f);
    return 0;
}

int GuiLuaMethodsT::ToString(lua_State* L)
{
    const GuiImplT& Gui = CheckGui(L);

    if (Gui.ScriptName.empty()) lua_pushstring(L, "A programmatically generated GUI.");
    else lua_pushfstring(L, "A gui generated from the script \"%s\".", Gui.ScriptName.c_str());
    return 1;
}
