#ifndef ZN_CONSOLE_CONVAR_LUA_HPP
#define ZN_CONSOLE_CONVAR_LUA_HPP

#include <lua.hpp>

#include <string>

class ConVarT;

// Conversions between Lua values and console variables, shared by the interpreter's global
// table mediator, its registration and the "ci" library. None of them raises a Lua error.
namespace zn::ConVarLua
{
    // The value's string form (strings and numbers); false when it has none. The stack value
    // itself is never converted.
    bool ToString(lua_State* L, int Index, std::string& Out);

    // lua_tointeger, but saturated to the range of int instead of wrapping around.
    int ToInt(lua_State* L, int Index);

    // A number (or numeric string) is true when its integer value is not 0, anything else by
    // Lua truth.
    bool ToBool(lua_State* L, int Index);

    // Pushes the variable's value: a string, a number (int and double) or a boolean.
    void PushValue(lua_State* L, const ConVarT& Var);

    // Sets Var from the value at Index by the variable's type, through the setters' rules. A
    // string variable given a value without a string form gets "" and the result is false.
    bool SetFromValue(lua_State* L, int Index, ConVarT& Var);
}

#endif
