/*
 * Builds the literal byte by byte, with short escapes where Lua has them and decimal ones for
 * other control characters.
 */
#include "LuaStringLiteral.hpp"

#include <cstdio>

std::string zn::LuaStringLiteral(const std::string& Text)
{
    std::string Out = "\"";
    for (const char c : Text)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c)
        {
            case '"':  Out += "\\\""; break;
            case '\\': Out += "\\\\"; break;
            case '\n': Out += "\\n";  break;
            case '\r': Out += "\\r";  break;
            default:
                // Comparing the unsigned value keeps bytes from 0x80 up, negative where char is
                // signed, out of this branch.
                if (u < 0x20 || u == 0x7F)
                {
                    char Esc[8];
                    snprintf(Esc, sizeof(Esc), "\\%03u", unsigned(u));   // three digits: a following digit stays apart
                    Out += Esc;
                }
                else Out += c;
        }
    }
    return Out + "\"";
}
