#include "ConsoleLuaLib.hpp"

#include "Console.hpp"
#include "Core/Platform/Directory.hpp"

#include <lua.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
    // The first argument in its string form (strings and numbers), else a marker text.
    std::string PrintArgument(lua_State* L)
    {
        if (!lua_isstring(L, 1)) return "[not a string]\n";

        size_t Len = 0;
        const char* s = lua_tolstring(L, 1, &Len);
        return std::string(s, Len);
    }

    int Print(lua_State* L)      { zn::Console->Print(PrintArgument(L));      return 0; }
    int DevPrint(lua_State* L)   { zn::Console->DevPrint(PrintArgument(L));   return 0; }
    int Warning(lua_State* L)    { zn::Console->Warning(PrintArgument(L));    return 0; }
    int DevWarning(lua_State* L) { zn::Console->DevWarning(PrintArgument(L)); return 0; }

    // GetDir(Dir, Filter): the names of the entries of Dir, in name order; Filter "f" keeps only
    // non-directories, "d" only directories, anything else keeps all.
    int GetDir(lua_State* L)
    {
        std::string       Dir    = luaL_checkstring(L, 1);
        const std::string Filter = lua_isstring(L, 2) ? lua_tostring(L, 2) : "";

        lua_newtable(L);
        if (Dir.empty()) return 1;
        std::replace(Dir.begin(), Dir.end(), '\\', '/');   // paths typed by users may use either separator

        std::vector<zn::DirEntryT> Entries;
        bool FailedPartWay = false;
        if (!zn::ListDirectory(Dir, Entries, &FailedPartWay) && !FailedPartWay) return 1;

        int Index = 1;
        for (const zn::DirEntryT& Entry : Entries)
        {
            if (Filter == "f" && Entry.IsDirectory) continue;
            if (Filter == "d" && !Entry.IsDirectory) continue;

            lua_pushstring(L, Entry.Name.c_str());
            lua_rawseti(L, -2, Index++);
        }

        if (FailedPartWay) zn::Console->Warning("Error in GetDir() while enumerating directory entries.\n");
        return 1;
    }
}

void RegisterConsoleLuaLib(lua_State* L)
{
    static const luaL_Reg Functions[] =
    {
        { "Print",      Print },
        { "DevPrint",   DevPrint },
        { "Warning",    Warning },
        { "DevWarning", DevWarning },
        { "GetDir",     GetDir },
        { nullptr,      nullptr }
    };

    luaL_register(L, "Console", Functions);
    lua_pop(L, 1);
}
