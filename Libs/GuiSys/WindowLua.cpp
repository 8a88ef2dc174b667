/*
 * Ties C++ windows to a Lua state: class metatables come first, then each window gets a table with
 * a userdata in it, and method arguments are turned back into window pointers. The chain of
 * metatables that CreateClassMetatables() builds is what ToUserData() climbs to tell whether a
 * window is of a class, so it must exist before the first PushNewTable(). PushNewTable() and
 * PushTable() leave one value on the stack; the checking functions leave the stack as it was or
 * raise a Lua error, which does not return.
 */
#include "GuiSys/WindowLua.hpp"

#include "GuiSys/Window.hpp"

#include <lua.hpp>

using namespace zn::GuiSys;

namespace
{
    const char* const WindowsListName = "__windows_list_zn";
    const char* const UserDataName    = "__userdata_zn";

    // Pushes the registry's windows list, created with weak values on first use.
    void PushWindowsList(lua_State* L)
    {
        lua_getfield(L, LUA_REGISTRYINDEX, WindowsListName);
        if (lua_istable(L, -1)) return;

        lua_pop(L, 1);
        lua_newtable(L);
        // The weak mode matters: with strong values the list itself would keep the table of each
        // window reachable, and none would be collected.
        lua_newtable(L);
        lua_pushstring(L, "v");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, WindowsListName);
    }

    // Copies the metamethod Name from the metatable at BaseIndex into the one on top, unless it
    // has its own.
    void InheritMetamethod(lua_State* L, int BaseIndex, const char* Name)
    {
        // This lookup follows "__index" too, so it must run before the class's metatable gets its
        // own metatable. Otherwise an entry of the base would pass for an own one and nothing
        // would be copied.
        lua_getfield(L, -1, Name);
        const bool HasOwn = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (HasOwn) return;

        lua_getfield(L, BaseIndex, Name);
        lua_setfield(L, -2, Name);
    }
}

void WindowLua::CreateClassMetatables(lua_State* L)
{
    TypeSys::TypeInfoManT& TIM = GetWindowTIM();
    TIM.Init();

    const ArrayT<TypeSys::TypeInfoT*>& Types = TIM.GetTypeInfosByNr();   // pre-order: bases first
    for (unsigned long i = 0; i < Types.Size(); i++)
    {
        const TypeSys::TypeInfoT& TI = *Types[i];

        luaL_newmetatable(L, TI.ClassName);
        lua_pushvalue(L, -1);
        lua_setfield(L, -2, "__index");
        if (TI.MethodsList) luaL_register(L, nullptr, TI.MethodsList);

        if (TI.Base)
        {
            luaL_getmetatable(L, TI.Base->ClassName);
            const int BaseIndex = lua_gettop(L);
            lua_pushvalue(L, -2);   // the class's metatable on top again
            // The base already took these from its own base, so one step per class carries them
            // down the whole tree.
            InheritMetamethod(L, BaseIndex, "__gc");
            InheritMetamethod(L, BaseIndex, "__tostring");
            lua_pop(L, 1);

            lua_setmetatable(L, -2);   // the base's metatable
        }
        lua_pop(L, 1);
    }
}

void WindowLua::PushNewTable(lua_State* L, WindowT* Window)
{
    lua_newtable(L);

    WindowT** const UserData = static_cast<WindowT**>(lua_newuserdata(L, sizeof(WindowT*)));
    *UserData = Window;

    // The stack is now table, userdata, metatable, metatable. Each lua_setmetatable() pops one, so
    // -3 means the userdata first and the table next.
    luaL_getmetatable(L, Window->GetType()->ClassName);
    lua_pushvalue(L, -1);
    lua_setmetatable(L, -3);   // on the userdata
    lua_setmetatable(L, -3);   // on the table
    lua_setfield(L, -2, UserDataName);

    PushWindowsList(L);
    lua_pushlightuserdata(L, Window);
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

bool WindowLua::PushTable(lua_State* L, const WindowT* Window)
{
    PushWindowsList(L);
    lua_pushlightuserdata(L, const_cast<WindowT*>(Window));
    lua_rawget(L, -2);
    lua_remove(L, -2);
    return !lua_isnil(L, -1);
}

WindowT** WindowLua::ToUserData(lua_State* L, int Index, const TypeSys::TypeInfoT& Type)
{
    if (lua_type(L, Index) != LUA_TUSERDATA || !lua_getmetatable(L, Index)) return nullptr;

    // Scripts can reach the metatables and link them in a circle, so the walk up the chain is
    // bounded by the depth of the class tree.
    bool IsOfType = false;
    luaL_getmetatable(L, Type.ClassName);
    // The metatable reached so far is at -2, the wanted one at -1; lua_replace() puts the next
    // metatable up in place of the former. For a class two levels below Type, the third comparison
    // matches.
    for (unsigned long Depth = 0; Depth <= GetWindowTIM().GetTypeInfosByNr().Size(); Depth++)
    {
        if (lua_rawequal(L, -1, -2)) { IsOfType = true; break; }
        if (!lua_getmetatable(L, -2)) break;
        lua_replace(L, -3);
    }
    lua_pop(L, 2);

    return IsOfType ? static_cast<WindowT**>(lua_touserdata(L, Index)) : nullptr;
}

WindowT* WindowLua::CheckArg(lua_State* L, int ArgNr, const TypeSys::TypeInfoT& Type)
{
    if (!lua_istable(L, ArgNr)) luaL_argerror(L, ArgNr, "Expected a table that represents a window.");

    lua_pushstring(L, UserDataName);
    // The raw read takes only the table's own field and runs no "__index" of a metatable.
    lua_rawget(L, ArgNr);
    WindowT** const UserData = ToUserData(L, lua_gettop(L), Type);
    if (UserData == nullptr) luaL_typerror(L, ArgNr, Type.ClassName);

    WindowT* const Window = *UserData;
    lua_pop(L, 1);

    // The slot is NULL once WindowLuaMethodsT::Destruct() has run, so a table that a script still
    // holds raises an error here instead of yielding a stale pointer.
    if (Window == nullptr) luaL_error(L, "NULL userdata in window table.");
    return Window;
}

unsigned long WindowLua::CheckIndex(lua_State* L, int ArgNr, unsigned long Count)
{
    const lua_Integer Index = luaL_checkinteger(L, ArgNr);
    if (Index < 0 || static_cast<unsigned long>(Index) >= Count) luaL_argerror(L, ArgNr, "Index out of range.");
    return static_cast<unsigned long>(Index);
}

// With a Count of 3 this accepts 0 to 3, where 3 appends, while CheckIndex() accepts 0 to 2. With
// a Count of 0 only 0 passes here and nothing passes there.
unsigned long WindowLua::CheckInsertIndex(lua_State* L, int ArgNr, unsigned long Count)
{
    const lua_Integer Index = luaL_checkinteger(L, ArgNr);
    if (Index < 0) luaL_argerror(L, ArgNr, "Index out of range.");
    if (static_cast<unsigned long>(Index) > Count) luaL_argerror(L, ArgNr, "Insertion index too large.");
    return static_cast<unsigned long>(Index);
}

// Values are stored unclamped; WindowT::PackColor() limits them when it packs a colour.
void WindowLua::CheckColor(lua_State* L, int FirstArgNr, float Color[4])
{
    for (int i = 0; i < 3; i++) Color[i] = float(luaL_checknumber(L, FirstArgNr + i));
    Color[3] = float(luaL_optnumber(L, FirstArgNr + 3, 1.0));
}
