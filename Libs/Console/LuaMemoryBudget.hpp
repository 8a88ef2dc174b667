#ifndef ZN_CONSOLE_LUA_MEMORY_BUDGET_HPP
#define ZN_CONSOLE_LUA_MEMORY_BUDGET_HPP

#include <cstddef>

struct lua_State;

namespace zn
{
    // Makes a Lua state whose allocations together stay within MaxBytes: beyond that Lua raises
    // its "not enough memory" error, which ends the script call like any other error, so that a
    // script (doubling a string, say) cannot take the engine's memory. The budget must outlive
    // the state.
    class LuaMemoryBudgetT
    {
    public:
        explicit LuaMemoryBudgetT(size_t MaxBytes_) : MaxBytes(MaxBytes_) {}
        virtual ~LuaMemoryBudgetT() = default;

        LuaMemoryBudgetT(const LuaMemoryBudgetT&) = delete;
        LuaMemoryBudgetT& operator=(const LuaMemoryBudgetT&) = delete;

        // As luaL_newstate, on this budget; NULL when not even the state fits.
        lua_State* NewState();

        size_t GetUsedBytes() const { return UsedBytes; }

    protected:
        // Whether the state may grow to NewUsedBytes in all; shrinking always succeeds.
        virtual bool MayGrowTo(size_t NewUsedBytes) const { return NewUsedBytes <= MaxBytes; }

    private:
        static void* Allocate(void* Budget, void* Block, size_t OldSize, size_t NewSize);

        const size_t MaxBytes;
        size_t       UsedBytes = 0;
    };
}

#endif
