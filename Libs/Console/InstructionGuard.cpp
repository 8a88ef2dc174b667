#include "Console/InstructionGuard.hpp"

#include <lua.hpp>

#include <algorithm>

using namespace zn;

InstructionGuardT* InstructionGuardT::Innermost = nullptr;

namespace
{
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
    lua_sethook(Root, CountHook, LUA_MASKCOUNT, 1);
}

InstructionGuardT::InstructionGuardT(lua_State* Root_, long* Budget_)
    : Root(Root_), Registry(RegistryOf(Root_)), Outer(Innermost), Own(0),
      Budget(Budget_), StartBudget(*Budget_), ChargesOuter(false),
      OldHook(lua_gethook(Root_)), OldMask(lua_gethookmask(Root_)), OldCount(lua_gethookcount(Root_))
{
    Innermost = this;
    lua_sethook(Root, CountHook, LUA_MASKCOUNT, 1);
}

// Coroutines made by the call keep the hook: when one of them runs again, the guard of that
// time counts it (or, without a guard, the hook goes).
InstructionGuardT::~InstructionGuardT()
{
    lua_sethook(Root, OldHook, OldMask, OldCount);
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

// Runs at every instruction of a guarded thread. Only the innermost guard's state can run: the
// outer calls wait for it in C.
void InstructionGuardT::CountHook(lua_State* L, lua_Debug*)
{
    if (!IsGuarding(L))
    {
        lua_sethook(L, nullptr, 0, 0);   // a coroutine of an earlier call, run unguarded now
        return;
    }

    InstructionGuardT& Guard = *Innermost;
    if (!Guard.Expired)
    {
        if (--*Guard.Budget > 0) return;
        Guard.Expired = true;
    }
    luaL_error(L, "Instruction count exceeds predefined limit (infinite loop error).");
}

// Lua's own xpcall runs the message handler at the point of the error; for the guard's error
// that is inside the count hook, where no hook can stop an endless handler. This one runs the
// handler after the unwinding, where the guard reaches it. As with Lua's own, an error in the
// handler gives false and a message. Without a guard it is Lua's own (its upvalue).
int InstructionGuardT::XPCall(lua_State* L)
{
    luaL_checkany(L, 2);   // here, so that the message names "xpcall"
    if (!IsGuarding(L))
    {
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
        return lua_gettop(L);
    }

    lua_settop(L, 2);
    lua_insert(L, 1);   // the handler, then the function

    if (lua_pcall(L, 0, LUA_MULTRET, 0) == 0)
    {
        lua_pushboolean(L, 1);
        lua_replace(L, 1);
        return lua_gettop(L);
    }

    lua_pushboolean(L, 0);
    lua_insert(L, 1);    // false, the handler, the error value as its argument
    if (lua_pcall(L, 1, 1, 0) != 0)
    {
        lua_pop(L, 1);
        lua_pushliteral(L, "error in error handling");
    }
    return 2;
}

void InstructionGuardT::RegisterXPCall(lua_State* L)
{
    lua_getglobal(L, "xpcall");
    lua_pushcclosure(L, XPCall, 1);
    lua_setglobal(L, "xpcall");
}
