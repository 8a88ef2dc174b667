#ifndef ZN_CONSOLE_STANDARD_LUA_LIBS_HPP
#define ZN_CONSOLE_STANDARD_LUA_LIBS_HPP

struct lua_State;

namespace zn
{
    // Opens the standard Lua libraries that engine scripts get, in this order: base, package,
    // table, io, os, string and math. The debug library is never opened.
    void OpenStandardLuaLibs(lua_State* L);
}

#endif
