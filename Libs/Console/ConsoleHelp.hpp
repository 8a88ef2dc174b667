#ifndef ZN_CONSOLE_CONSOLE_HELP_HPP
#define ZN_CONSOLE_CONSOLE_HELP_HPP

#include <lua.hpp>

namespace zn
{
    // The console functions help([name]) and list([prefix]) of the interpreter whose state
    // calls them. All output goes through zn::Console->Print.
    int ConsoleHelp(lua_State* L);
    int ConsoleList(lua_State* L);
}

#endif
