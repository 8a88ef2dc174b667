#ifndef ZN_CONSOLE_LUA_STRING_LITERAL_HPP
#define ZN_CONSOLE_LUA_STRING_LITERAL_HPP

#include <string>

namespace zn
{
    // A Lua string literal, in double quotes, that reads back as exactly Text: quotes, backslashes
    // and control characters are escaped, so that no text can end the literal early. For building
    // Lua code around values (saved settings, console commands with names in them).
    std::string LuaStringLiteral(const std::string& Text);
}

#endif
