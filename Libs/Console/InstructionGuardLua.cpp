// The Lua functions that a guarded state gets in place of Lua's own, so that scripts can neither
// run code where the guard does not reach it nor resume coroutines whose count was never paid.
#include "Console/InstructionGuard.hpp"

#include <lua.hpp>

using namespace zn;

namespace
{
    // Calls the function of upvalue 1 with the arguments of L and returns its results.
    int CallOriginal(lua_State* L)
    {
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
        return lua_gettop(L);
    }

    // Lua's own xpcall runs the message handler at the point of the error; for the guard's error
    // that is inside the count hook, where no hook can stop an endless handler. This one runs the
    // handler after the unwinding, where the guard reaches it. As with Lua's own, an error in the
    // handler gives false and a message. Without a guard it is Lua's own (its upvalue).
    int XPCall(lua_State* L)
    {
        luaL_checkany(L, 2);   // here, so that the message names "xpcall"
        if (!InstructionGuardT::IsGuarding(L)) return CallOriginal(L);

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

    // coroutine.resume(co, ...): Lua's own (its upvalue), with co counted by the running guard.
    int Resume(lua_State* L)
    {
        lua_State* const Co = lua_tothread(L, 1);
        luaL_argcheck(L, Co != nullptr, 1, "coroutine expected");   // here, so that the message names "resume"
        if (InstructionGuardT::IsGuarding(L)) InstructionGuardT::CountFromNextInstruction(Co);
        return CallOriginal(L);
    }

    // The function that coroutine.wrap returns: resumes its coroutine (upvalue 2) through resume
    // (upvalue 1) and raises its error where it was called, as Lua's own does.
    int ResumeWrapped(lua_State* L)
    {
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_pushvalue(L, lua_upvalueindex(2));
        lua_insert(L, 2);
        lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);

        if (lua_toboolean(L, 1))
        {
            lua_remove(L, 1);
            return lua_gettop(L);
        }

        lua_settop(L, 2);
        if (lua_isstring(L, -1))
        {
            luaL_where(L, 1);
            lua_insert(L, -2);
            lua_concat(L, 2);
        }
        return lua_error(L);
    }

    // coroutine.wrap(f): a coroutine made by coroutine.create (upvalue 1), resumed by the
    // coroutine.resume of upvalue 2.
    int Wrap(lua_State* L)
    {
        luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
        lua_settop(L, 1);
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_call(L, 1, 1);

        lua_pushvalue(L, lua_upvalueindex(2));
        lua_insert(L, 1);
        lua_pushcclosure(L, ResumeWrapped, 2);
        return 1;
    }
}

void InstructionGuardT::RegisterLuaFunctions(lua_State* L)
{
    lua_getglobal(L, "xpcall");
    lua_pushcclosure(L, XPCall, 1);
    lua_setglobal(L, "xpcall");

    lua_getglobal(L, "coroutine");
    lua_getfield(L, -1, "resume");
    lua_pushcclosure(L, Resume, 1);
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, "resume");   // the coroutine table; our resume stays on top

    lua_getfield(L, -2, "create");
    lua_insert(L, -2);               // create, then resume
    lua_pushcclosure(L, Wrap, 2);
    lua_setfield(L, -2, "wrap");
    lua_pop(L, 1);
}
