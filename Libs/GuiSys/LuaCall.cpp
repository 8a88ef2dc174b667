/*
 * Reads error texts and wait times off a Lua stack, with a fixed fallback for values that do not
 * convert.
 */
#include "GuiSys/LuaCall.hpp"

#include <lua.hpp>

using namespace zn::GuiSys;

std::string LuaCall::ErrorText(lua_State* L, int Index)
{
    const char* const Text = lua_tostring(L, Index);
    return Text ? Text : "Unknown error.";
}

float LuaCall::GetWaitTime(lua_State* Thread)
{
    // On an empty stack index -1 refers to nothing, hence the check of the top first.
    return lua_gettop(Thread) > 0 && lua_isnumber(Thread, -1) ? float(lua_tonumber(Thread, -1)) : 0.0f;
}
