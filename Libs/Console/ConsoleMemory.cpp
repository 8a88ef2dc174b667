#include "Console/ConsoleMemory.hpp"

#include "Console/InstructionGuard.hpp"

#include <cstdint>

using namespace zn;

ConsoleMemoryT::ConsoleMemoryT()
    : LuaMemoryBudgetT(SIZE_MAX)
{
}

// Only while the console's own code runs on behalf of a script, where a refused allocation ends
// the command; from a GUI callback nested in the command the error would unwind through the
// GUI's own calls.
bool ConsoleMemoryT::MayGrowTo(size_t NewUsedBytes) const
{
    if (State == nullptr || !InstructionGuardT::IsGuarding(State)) return true;
    return NewUsedBytes <= Baseline || NewUsedBytes - Baseline <= MaxOnBehalfBytes;
}
