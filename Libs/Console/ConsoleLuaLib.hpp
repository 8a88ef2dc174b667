#ifndef ZN_CONSOLE_CONSOLE_LUA_LIB_HPP
#define ZN_CONSOLE_CONSOLE_LUA_LIB_HPP

struct lua_State;

// Registers the Lua library "Console" (Print, DevPrint, Warning, DevWarning through zn::Console,
// and GetDir) in L and pops its table.
void RegisterConsoleLuaLib(lua_State* L);

#endif
