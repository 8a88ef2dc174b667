#ifndef ZN_CONSOLE_CONSOLE_INTERPRETER_LUA_LIB_HPP
#define ZN_CONSOLE_CONSOLE_INTERPRETER_LUA_LIB_HPP

struct lua_State;

// Registers the Lua library "ci" (GetValue, SetValue, LineCompletion, RunCommand), through which
// a GUI's own Lua state reaches the global ConsoleInterpreter, in L and pops its table.
void RegisterConsoleInterpreterLuaLib(lua_State* L);

#endif
