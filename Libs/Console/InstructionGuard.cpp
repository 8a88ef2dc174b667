#include "Console/InstructionGuard.hpp"

#include <lua.hpp>

#include <algorithm>

using namespace zn;

InstructionGuardT* InstructionGuardT::Innermost = nullptr;
long long          InstructionGuardT::Counted   = 0;

namespace
{
    // The period that a thread starts with: what a fresh count costs at least.
    constexpr long FirstPeriod = 16;

    // The registry table identifies a Lua state: all its threads share it.
    const void* RegistryOf(lua_State* L)
    {
        return lua_topointer(L, LUA_REGISTRYINDEX);
    }
}

InstructionGuardT::InstructionGuardT(lua_State* Root_, long MaxInstructions)
    : Root(Root_), Registry(RegistryOf(Root_)), Outer(Innermost),
      Own(Outer ? std::min(MaxInstructions, *Outer->Budget) : MaxInstructions),
      Budget(&Own), StartBudget(Own), ChargesOuter(true),
      OldHook(lua_gethook(Root_)), OldMask(lua_gethookmask(Root_)), OldCount(lua_gethookcount(Root_))
{
    Innermost = this;
    CountFromNextInstruction(Root);
}

InstructionGuardT::InstructionGuardT(lua_State* Root_, long* Budget_)
    : Root(Root_), Registry(RegistryOf(Root_)), Outer(Innermost), Own(0),
      Budget(Budget_), StartBudget(*Budget_), ChargesOuter(false),
      OldHook(lua_gethook(Root_)), OldMask(lua_gethookmask(Root_)), OldCount(lua_gethookcount(Root_))
{
    Innermost = this;
    CountFromNextInstruction(Root);
}

InstructionGuardT::InstructionGuardT()
    : Root(nullptr), Registry(nullptr), Outer(Innermost), Own(0),
      Budget(&Own), StartBudget(0), ChargesOuter(false),
      OldHook(nullptr), OldMask(0), OldCount(0)
{
    Innermost = this;
}

// Coroutines made by the call keep the hook: when one of them runs again, the guard of that
// time counts it (or, without a guard, the hook goes). Root's own count, when it had the hook,
// starts anew: it is paid again at its next instruction, by the guard that runs then.
InstructionGuardT::~InstructionGuardT()
{
    if (Root) lua_sethook(Root, OldHook, OldMask, OldHook == CountHook ? 1 : OldCount);
    Innermost = Outer;

    if (Outer && ChargesOuter)
    {
        *Outer->Budget -= StartBudget - Own;
        if (*Outer->Budget <= 0) Outer->Expired = true;
    }
}

long* InstructionGuardT::OnBehalfBudget()
{
    InstructionGuardT* Outermost = Innermost;
    while (Outermost->Outer) Outermost = Outermost->Outer;
    return &Outermost->OnBehalf;
}

bool InstructionGuardT::IsGuarding(lua_State* L)
{
    return Innermost != nullptr && Innermost->Registry == RegistryOf(L);
}

void InstructionGuardT::CountFromNextInstruction(lua_State* Thread)
{
    lua_sethook(Thread, CountHook, LUA_MASKCOUNT, 1);
}

// Runs when a guarded thread has used up the period that it was paid for, and pays the next one.
// Only the innermost guard's state can run: the outer calls wait for it in C.
void InstructionGuardT::CountHook(lua_State* L, lua_Debug*)
{
    if (!IsGuarding(L))
    {
        lua_sethook(L, nullptr, 0, 0);   // a coroutine of an earlier call, run unguarded now
        return;
    }

    InstructionGuardT& Guard = *Innermost;
    if (!Guard.Expired && *Guard.Budget > 0)
    {
        const long Last = lua_gethookcount(L);
        const long Next = std::min({ std::max(2 * Last, FirstPeriod), long(Period), *Guard.Budget });

        *Guard.Budget -= Next;
        Counted       += Next;
        if (Next != Last) lua_sethook(L, CountHook, LUA_MASKCOUNT, int(Next));
        return;
    }

    Guard.Expired = true;
    lua_sethook(L, CountHook, LUA_MASKCOUNT, 1);   // every further instruction raises it again
    luaL_error(L, "Instruction count exceeds predefined limit (infinite loop error).");
}
