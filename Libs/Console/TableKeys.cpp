/*
 * Walks a table and hands each key to one of two callbacks.
 */
#include "TableKeys.hpp"

#include "ConVarLua.hpp"

void zn::ForEachTableKey(lua_State* L, int TableIndex,
                         const std::function<void(const std::string& Key)>& Visit,
                         const std::function<void(const char* TypeName)>& OnOtherKey)
{
    // The pushed key would shift a relative index: with 5 elements on the stack, -1 becomes 5.
    // Pseudo-indices stay as they are.
    if (TableIndex < 0 && TableIndex > LUA_REGISTRYINDEX) TableIndex = lua_gettop(L) + TableIndex + 1;

    lua_pushnil(L);
    while (lua_next(L, TableIndex) != 0)
    {
        std::string Key;
        if (ConVarLua::ToString(L, -2, Key)) Visit(Key);
        else OnOtherKey(luaL_typename(L, -2));
        lua_pop(L, 1);   // the value; the key stays for lua_next
    }
}
