#include "GuiSys/LuaCall.hpp"

#include <lua.hpp>

using namespace zn::GuiSys;

namespace
{
    void CountHook(lua_State* L, lua_Debug*)
    {
        luaL_error(L, "Instruction count exceeds predefined limit (infinite loop error).");
    }
}

void LuaCall::SetInstructionLimit(lua_State* L, int MaxInstructions)
{
    if (MaxInstructions > 0) lua_sethook(L, CountHook, LUA_MASKCOUNT, MaxInstructions);
    else lua_sethook(L, nullptr, 0, 0);
}

std::string LuaCall::ErrorText(lua_State* L, int Index)
{
    const char* const Text = lua_tostring(L, Index);
    return Text ? Text : "Unknown error.";
}

float LuaCall::GetWaitTime(lua_State* Thread)
{
    return lua_gettop(Thread) > 0 && lua_isnumber(Thread, -1) ? float(lua_tonumber(Thread, -1)) : 0.0f;
}
