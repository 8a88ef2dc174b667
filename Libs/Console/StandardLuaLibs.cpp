/*
 * Runs each library's opener in turn on the given state.
 */
#include "StandardLuaLibs.hpp"

#include <lua.hpp>

void zn::OpenStandardLuaLibs(lua_State* L)
{
    static const luaL_Reg Libraries[] =
    {
        { "",              luaopen_base },
        { LUA_LOADLIBNAME, luaopen_package },
        { LUA_TABLIBNAME,  luaopen_table },
        { LUA_IOLIBNAME,   luaopen_io },
        { LUA_OSLIBNAME,   luaopen_os },
        { LUA_STRLIBNAME,  luaopen_string },
        { LUA_MATHLIBNAME, luaopen_math },
    };

    for (const luaL_Reg& Lib : Libraries)
    {
        // The opener gets its name as sole argument. lua_call is unprotected, so an error in it
        // passes up to the caller.
        lua_pushcfunction(L, Lib.func);
        lua_pushstring(L, Lib.name);
        lua_call(L, 1, 0);
    }
}
