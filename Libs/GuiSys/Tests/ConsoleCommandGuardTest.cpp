// Console commands that GUI scripts run are bounded as the scripts are; the user's are not.
#include "GuiSys/GuiImpl.hpp"
#include "GuiSys/Tests/ScriptGuiTest.hpp"
#include "GuiSys/Tests/ScriptPlaces.hpp"
#include "GuiSys/Tests/TestFont.hpp"

#include "Console/ConFunc.hpp"
#include "Console/ConVar.hpp"
#include "Console/Testing/SharedInterpreter.hpp"
#include "Core/Testing/ScopedOverride.hpp"
#include "Core/Testing/TempDir.hpp"

#include <gtest/gtest.h>

#include <lua.hpp>

using namespace zn::GuiSys;
using namespace zn::GuiSys::Testing;

namespace
{
    // Stops a command of the interpreter's own thread that runs far beyond every bound of the
    // guard, so that an unbounded command fails the test instead of hanging it. Once tripped it
    // raises at every instruction, so that no pcall in the command swallows it.
    struct WatchdogT
    {
        static constexpr int  Period = 1000000;
        static constexpr long Limit  = 300;   // periods: 300 million instructions

        static inline lua_State* Watched = nullptr;
        static inline long       Periods = 0;
        static inline bool       Tripped = false;

        static void Hook(lua_State* L, lua_Debug*)
        {
            if (Watched == nullptr) { lua_sethook(L, nullptr, 0, 0); return; }
            if (!Tripped && ++Periods < Limit) return;

            Tripped = true;
            lua_sethook(Watched, Hook, LUA_MASKCOUNT, 1);
            lua_sethook(L, Hook, LUA_MASKCOUNT, 1);
            luaL_error(L, "the test stopped an unbounded command");
        }

        static int Arm(lua_State* L)
        {
            Watched = L;
            Periods = 0;
            Tripped = false;
            lua_sethook(L, Hook, LUA_MASKCOUNT, Period);
            return 0;
        }
    };

    // The GUI that a console function calls back into.
    GuiImplT* CalledGui = nullptr;

    // ggCallGui(): the result of the called GUI's global function Back, an integer.
    int CallGui(lua_State* L)
    {
        int Result = 0;
        const bool Ok = CalledGui && CalledGui->CallLuaFunc("Back", ">i", &Result);
        lua_pushinteger(L, Ok ? Result : -1);
        return 1;
    }

    // ggRun(command): a console function that runs a command of its own.
    int RunAgain(lua_State* L)
    {
        lua_pushboolean(L, ConsoleInterpreter->RunCommand(luaL_checkstring(L, 1)));
        return 1;
    }

    ConFuncT ArmWatchdogFunc("ggArmWatchdog", WatchdogT::Arm, 0x1, "");
    ConFuncT CallGuiFunc("ggCallGui", CallGui, 0x1, "");
    ConFuncT RunAgainFunc("ggRun", RunAgain, 0x1, "");
    ConVarT  Count("ggCount", 0, 0x1, "", 0, -1);

    const std::string Root = R"(
        log = {}
        function Log(s) log[#log + 1] = tostring(s) end
        root = gui:new("WindowT", "root")
        gui:SetRootWindow(root)
        function Good() return ci.RunCommand("ggCount = ggCount + 1") end
    )";

    class ConsoleCommandGuardTest : public ScriptGuiTest
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(Interpreter.RunCommand("ggArmWatchdog()"));
            Count.SetValue(0);
        }

        void TearDown() override
        {
            EXPECT_FALSE(WatchdogT::Tripped) << "a command ran unbounded";
            WatchdogT::Watched = nullptr;
            CalledGui = nullptr;
        }

        // Whether a well-behaved command of the GUI, called by the engine, still works.
        bool GoodCommandWorks(GuiImplT& Gui)
        {
            const int Before = Count.GetValueInt();
            bool Ok = false;
            return Gui.CallLuaFunc("Good", ">b", &Ok) && Ok && Count.GetValueInt() == Before + 1;
        }

        ConsoleInterpreterI&                          Interpreter = zn::Testing::SharedInterpreter();
        const zn::ScopedOverrideT<ConsoleInterpreterI*> Install{ConsoleInterpreter, &Interpreter};
    };
}

// Wherever a GUI runs a hostile command, the command fails and the script gets control back: an
// endless loop meets the instruction-count error (a pcall, xpcall or coroutine in the command
// does not prolong it), a command that would take the engine's memory Lua's memory error, and
// one that would leave a finalizer behind finds no metatable. The user may run the long ones
// and reach the metatables.
TEST_F(ConsoleCommandGuardTest, CommandsOfScriptsAreBounded)
{
    const zn::TempDirT Dir("zn_cmdguard");
    WriteFile(Dir / "Spin.lua", "while true do end");
    ASSERT_TRUE(Interpreter.RunCommand("function ggSpin() while true do end end"));   // the user's own function

    const std::string Endless = "Instruction count exceeds predefined limit (infinite loop error).\n";
    const std::string LongLoop = "local n = 0 for i = 1, 6000000 do n = n + 1 end";
    const std::string LotsOfMemory = "local t = {} for i = 1, 100 do t[i] = string.rep('x', 2^20) .. i end";
    const struct { std::string Command; std::string Error; } Commands[] = {
        { "while true do end",                                                 Endless },
        { "while true do pcall(function() while true do end end) end",         Endless },
        { "while true do xpcall(function() while true do end end, function() while true do end end) end", Endless },
        { "while true do coroutine.resume(coroutine.create(function() while true do end end)) end", Endless },
        { "loadstring('while true do end')()",                                 Endless },
        { "dofile('" + (Dir / "Spin.lua") + "')",                              Endless },
        { "ggSpin()",                                                          Endless },
        { "ggRun('while true do end')",                                        Endless },
        { LongLoop,                                                            Endless },
        { LotsOfMemory,                                                        "not enough memory" },
        // A finalizer would run later, unbounded: at the latest when the interpreter closes.
        { "getmetatable(io.stdout).__gc = function() while true do end end",   "attempt to index a nil value" },
        { "getmetatable(newproxy(true)).__gc = function() while true do end end", "attempt to index a nil value" },
    };

    for (const auto& Place : ScriptPlaces)
        for (const auto& c : Commands)
        {
            SCOPED_TRACE(std::string(Place.Place) + ": " + c.Command);
            Env.Output.Clear();
            auto Gui = Make(Root + Place.Before + "Log(ci.RunCommand([==[" + c.Command + "]==])) Log('back')" + Place.After);
            Gui->DistributeClockTickEvents(0.1f);

            EXPECT_EQ(Log(*Gui), "false back");
            EXPECT_TRUE(Contains(Output(), c.Error)) << Output();
            EXPECT_TRUE(GoodCommandWorks(*Gui));
        }

    EXPECT_TRUE(Interpreter.RunCommand(LongLoop + " ggCount = n / 1000"));
    EXPECT_EQ(Count.GetValueInt(), 6000);
    EXPECT_TRUE(Interpreter.RunCommand(LotsOfMemory + " ggCount = #t"));
    EXPECT_EQ(Count.GetValueInt(), 100);
    EXPECT_TRUE(Interpreter.RunCommand("assert(getmetatable(io.stdout).__gc)"));
}

// The commands that one call into a script runs share one budget: a callback cannot multiply it
// by running many commands, each just within the bound.
TEST_F(ConsoleCommandGuardTest, CommandsOfOneCallShareTheirBudget)
{
    auto Gui = Make(Root + R"(
        function root:OnFrame()
            local Done = 0
            for i = 1, 1000 do
                if ci.RunCommand("local n = 0 for i = 1, 2000000 do n = n + 1 end") then Done = Done + 1 end
            end
            Log(Done)
        end
    )");

    Gui->DistributeClockTickEvents(0.1f);
    EXPECT_EQ(Log(*Gui), "2");
    EXPECT_TRUE(GoodCommandWorks(*Gui));   // the next call has a budget of its own
}

// A command that calls back into the GUI gets the script's result, and a script and a command
// calling each other without end stop without harm.
TEST_F(ConsoleCommandGuardTest, CommandsThatCallBackIntoTheGui)
{
    const struct { const char* Case; const char* Back; const char* Logged; } Cases[] = {
        { "result",       "function Back() return 42 end",                                "true 42" },
        { "endless back", "function Back() while true do end end",                       "true -1" },
        { "ping-pong",    "function Back() ci.RunCommand('ggCount = ggCallGui()') return 7 end", "true 7" },
    };

    for (const auto& c : Cases)
    {
        SCOPED_TRACE(c.Case);
        auto Gui = Make(Root + c.Back + R"==(
            function root:OnFrame() Log(ci.RunCommand("ggCount = ggCallGui()")) Log(ci.GetValue("ggCount")) end
        )==");
        CalledGui = Gui.get();

        Gui->DistributeClockTickEvents(0.1f);
        EXPECT_EQ(Log(*Gui), c.Logged);
        EXPECT_TRUE(GoodCommandWorks(*Gui));
    }
}
