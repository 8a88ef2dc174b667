#ifndef ZN_CONSOLE_TABLE_KEYS_HPP
#define ZN_CONSOLE_TABLE_KEYS_HPP

#include <lua.hpp>

#include <functional>
#include <string>

namespace zn
{
    // Whether Name begins with Prefix, case-sensitive: how completion and list() match names.
    inline bool BeginsWith(const std::string& Name, const std::string& Prefix)
    {
        return Name.compare(0, Prefix.size(), Prefix) == 0;
    }

    // Walks the table at TableIndex with lua_next. Keys with a string form (strings and numbers)
    // go to Visit with the value on top of the stack, through a copy so that the walk is never
    // disturbed; other keys go to OnOtherKey with their Lua type name. Both must leave the stack
    // as they found it.
    void ForEachTableKey(lua_State* L, int TableIndex,
                         const std::function<void(const std::string& Key)>& Visit,
                         const std::function<void(const char* TypeName)>& OnOtherKey);
}

#endif
