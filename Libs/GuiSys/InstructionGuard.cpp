#include "GuiSys/InstructionGuard.hpp"

#include <lua.hpp>

using namespace zn::GuiSys;

namespace
{
    // Registry keys, shared by all threads of a state: the root thread of the running guarded
    // call (a light userdata) and whether its limit was reached.
    char RootKey;
    char ExpiredKey;

    void SetRoot(lua_State* L, lua_State* Root)
    {
        lua_pushlightuserdata(L, &RootKey);
        if (Root) lua_pushlightuserdata(L, Root);
        else lua_pushnil(L);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }

    void SetExpired(lua_State* L, bool Expired)
    {
        lua_pushlightuserdata(L, &ExpiredKey);
        lua_pushboolean(L, Expired);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }

    lua_State* GetRoot(lua_State* L)
    {
        lua_pushlightuserdata(L, &RootKey);
        lua_rawget(L, LUA_REGISTRYINDEX);
        lua_State* const Root = static_cast<lua_State*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        return Root;
    }

    bool GetExpired(lua_State* L)
    {
        lua_pushlightuserdata(L, &ExpiredKey);
        lua_rawget(L, LUA_REGISTRYINDEX);
        const bool Expired = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
        return Expired;
    }

    void CountHook(lua_State* L, lua_Debug*)
    {
        if (!GetExpired(L))
        {
            SetExpired(L, true);
            if (lua_State* const Root = GetRoot(L)) lua_sethook(Root, CountHook, LUA_MASKCOUNT, 1);
        }
        // Threads made from now on inherit this hook, and raise at once too.
        lua_sethook(L, CountHook, LUA_MASKCOUNT, 1);

        luaL_error(L, "Instruction count exceeds predefined limit (infinite loop error).");
    }
}

// Lua's own xpcall runs the message handler at the point of the error; for the guard's error
// that is inside the count hook, where no hook can stop an endless handler. This one runs the
// handler after the unwinding, where the guard reaches it. As with Lua's own, an error in the
// handler gives false and a message.
int InstructionGuardT::XPCall(lua_State* L)
{
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_insert(L, 1);   // the handler, then the function

    if (lua_pcall(L, 0, LUA_MULTRET, 0) == 0)
    {
        lua_pushboolean(L, 1);
        lua_replace(L, 1);
        return lua_gettop(L);
    }

    lua_pushboolean(L, 0);
    lua_insert(L, 1);    // false, the handler, the error value as its argument
    if (lua_pcall(L, 1, 1, 0) != 0)
    {
        lua_pop(L, 1);
        lua_pushliteral(L, "error in error handling");
    }
    return 2;
}

InstructionGuardT::InstructionGuardT(lua_State* L_, lua_State* Root, int MaxInstructions)
    : L(L_), OuterRoot(GetRoot(L_)), OuterExpired(GetExpired(L_))
{
    SetRoot(L, Root);
    SetExpired(L, false);
    lua_sethook(Root, CountHook, LUA_MASKCOUNT, MaxInstructions);
}

// Every thread that ran out is dead now (it could neither yield nor return); one that yields
// gets a new count when it is resumed.
InstructionGuardT::~InstructionGuardT()
{
    SetRoot(L, OuterRoot);
    SetExpired(L, OuterExpired);
}
