/*
 * Lua calls Allocate for each block that a state from NewState allocates, resizes or frees, and
 * UsedBytes follows the sum of the live sizes.
 */
#include "Console/LuaMemoryBudget.hpp"

#include <lua.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace zn;

namespace
{
    // What luaL_newstate installs: an error outside any protected call ends the program.
    int Panic(lua_State* L)
    {
        std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", lua_tostring(L, -1));
        return 0;
    }
}

void* LuaMemoryBudgetT::Allocate(void* Budget_, void* Block, size_t OldSize, size_t NewSize)
{
    LuaMemoryBudgetT& Budget = *static_cast<LuaMemoryBudgetT*>(Budget_);
    if (Block == nullptr) OldSize = 0;   // Lua passes the type of a new object there

    if (NewSize == 0)
    {
        std::free(Block);
        Budget.UsedBytes -= OldSize;
        return nullptr;
    }

    if (NewSize > OldSize)
    {
        const size_t Growth = NewSize - OldSize;
        // The first test keeps the sum from wrapping round. With MaxBytes 1000 and 900 in use,
        // growing a block from 50 to 200 asks for 1050 and is refused, with Block left intact.
        if (Growth > SIZE_MAX - Budget.UsedBytes || !Budget.MayGrowTo(Budget.UsedBytes + Growth)) return nullptr;
    }

    void* const NewBlock = std::realloc(Block, NewSize);
    if (NewBlock == nullptr) return nullptr;
    Budget.UsedBytes = Budget.UsedBytes - OldSize + NewSize;
    return NewBlock;
}

lua_State* LuaMemoryBudgetT::NewState()
{
    lua_State* const L = lua_newstate(Allocate, this);
    if (L) lua_atpanic(L, Panic);
    return L;
}
