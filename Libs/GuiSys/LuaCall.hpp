#ifndef ZN_GUISYS_LUACALL_HPP
#define ZN_GUISYS_LUACALL_HPP

#include <string>

struct lua_State;

namespace zn::GuiSys::LuaCall
{
    // The registry table from coroutine ID to the Lua thread, which keeps waiting threads alive.
    inline constexpr const char* PendingCoroutinesName = "__pending_coroutines_zn";

    // The string form of the error value at Index, "Unknown error." when it has none.
    std::string ErrorText(lua_State* L, int Index);

    // The wait time that a coroutine yielded: its last yielded value as a number, 0 when it
    // yielded nothing or no number.
    float GetWaitTime(lua_State* Thread);
}

#endif
