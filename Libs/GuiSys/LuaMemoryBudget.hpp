#ifndef ZN_GUISYS_LUA_MEMORY_BUDGET_HPP
#define ZN_GUISYS_LUA_MEMORY_BUDGET_HPP

#include <cstddef>

struct lua_State;

namespace zn::GuiSys
{
    // Makes a Lua state whose allocations together stay within MaxBytes: beyond that Lua raises
    // its "not enough memory" error, which ends the script call like any other error, so that a
    // script (doubling a string, say) cannot take the engine's memory. The budget must outlive
    // the state.
    class LuaMemoryBudgetT
    {
    public:
        explicit LuaMemoryBudgetT(size_t MaxBytes_) : MaxBytes(MaxBytes_) {}

        LuaMemoryBudgetT(const LuaMemoryBudgetT&) = delete;
        LuaMemoryBudgetT& operator=(const LuaMemoryBudgetT&) = delete;

        // As luaL_newstate, on this budget; NULL when not even the state fits.
        lua_State* NewState();

        size_t GetUsedBytes() const { return UsedBytes; }

    private:
        static void* Allocate(void* Budget, void* Block, size_t OldSize, size_t NewSize);

        const size_t MaxBytes;
        size_t       UsedBytes = 0;
    };
}

#endif
