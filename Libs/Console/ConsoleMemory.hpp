#ifndef ZN_CONSOLE_CONSOLE_MEMORY_HPP
#define ZN_CONSOLE_CONSOLE_MEMORY_HPP

#include "Console/LuaMemoryBudget.hpp"

namespace zn
{
    // The memory of the console interpreter's state: unbounded for the user's own commands, but
    // while a command runs on behalf of a guarded script, the state may hold at most
    // MaxOnBehalfBytes more than it held after the user's last command (SetBaseline), so that a
    // GUI script cannot take the engine's memory through the console.
    class ConsoleMemoryT : public LuaMemoryBudgetT
    {
    public:
        static constexpr size_t MaxOnBehalfBytes = size_t(64) << 20;

        ConsoleMemoryT();

        // The state that this memory is of, as NewState made it.
        void SetState(lua_State* L) { State = L; }

        void SetBaseline() { Baseline = GetUsedBytes(); }

    protected:
        bool MayGrowTo(size_t NewUsedBytes) const override;

    private:
        lua_State* State    = nullptr;
        size_t     Baseline = 0;
    };
}

#endif
