// The cost of the instruction guard: a script loop run by the engine under the guard, beside the
// same loop in a plain Lua state without hooks.
#include "Console/InstructionGuard.hpp"

#include "Core/Bench/RatioReporter.hpp"

#include <benchmark/benchmark.h>

#include <lua.hpp>

namespace
{
    // About four million instructions, within the guard's bound for one call.
    const char* const Loop = "local n = 0 for i = 1, 1000000 do n = n + i % 7 end return n";

    // A state with the loop compiled into the global "Loop".
    lua_State* NewState()
    {
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        if (luaL_loadstring(L, Loop) != 0) return L;
        lua_setglobal(L, "Loop");
        return L;
    }

    void RunLoop(lua_State* L)
    {
        lua_getglobal(L, "Loop");
        if (lua_pcall(L, 0, 1, 0) != 0) benchmark::DoNotOptimize(lua_tostring(L, -1));
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }

    void GuardedLoop(benchmark::State& State)
    {
        lua_State* L = NewState();
        for (auto _ : State)
        {
            const zn::InstructionGuardT Guard(L, zn::InstructionGuardT::MaxOnBehalfInstructions);
            RunLoop(L);
        }
        lua_close(L);
    }

    void PlainLoop(benchmark::State& State)
    {
        lua_State* L = NewState();
        for (auto _ : State) RunLoop(L);
        lua_close(L);
    }
}

BENCHMARK(GuardedLoop)->Name("GuardedLuaLoop/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainLoop)->Name("GuardedLuaLoop/reference")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return zn::Bench::RunAll(argc, argv);
}
