/*
 * Builds GUIs from Lua scripts and checks what the engine side does with them: loading, calls in
 * both directions, coroutines that wait, input events, clock ticks and rendering. A test makes its
 * GUI from the common window tree plus its own callbacks, drives it through the C++ interface, and
 * then reads the script's "log" table and the captured console output. Callbacks that wait and
 * threads go on only in clock ticks, so such tests tick the GUI by hand. A large part runs scripts
 * that loop, nest or allocate without end, and expects an error message and a GUI that still
 * works.
 */
#include "GuiSys/GuiImpl.hpp"
#include "GuiSys/GuiManImpl.hpp"
#include "GuiSys/Tests/ScriptGuiTest.hpp"
#include "GuiSys/Tests/ScriptPlaces.hpp"

#include "Window/KeyboardEvent.hpp"
#include "Window/MouseEvent.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace zn::GuiSys;
using namespace zn::GuiSys::Testing;

namespace
{
    // A root window covering the screen with two children: "a" at (10, 10) 100 x 100 and "b"
    // at (50, 50) 100 x 100 on top of it. Callbacks log into the global table "log".
    const std::string Tree = R"(
        log = {}
        function Log(s) log[#log + 1] = s end

        root = gui:new("WindowT", "root")
        root:set("rect", 0, 0, 640, 480)
        a = gui:new("WindowT", "a")
        a:set("rect", 10, 10, 100, 100)
        b = gui:new("WindowT", "b")
        b:set("rect", 50, 50, 100, 100)
        root:AddChild(a)
        root:AddChild(b)
        gui:SetRootWindow(root)
    )";

    using GuiImplTest = ScriptGuiTest;
}

TEST_F(GuiImplTest, ScriptWithoutRootWindowFailsToBuild)
{
    // Extra is a further piece of the expected output, null where the root warning is all that is
    // checked. The last two scripts create a window and give it the focus before they fail, so a
    // GUI that is only half built has to let go of it again.
    const struct { const char* Case; const char* Code; const char* Extra; } Cases[] = {
        { "runs without root",   "x = 1",                                   nullptr },
        { "syntax error",        "this is not lua",                         "could not be loaded\n" },
        { "runtime error",       "w = gui:new('WindowT') gui:setFocus(w) error('stop')", "could not be loaded\n(" },
        { "endless main chunk",  "w = gui:new('WindowT') gui:setFocus(w) while true do end", "infinite loop error" },
    };

    for (const auto& c : Cases)
    {
        Env.Output.Clear();
        EXPECT_THROW(Make(c.Code), GuiImplT::InitErrorT) << c.Case;
        // A GUI made from a string has no file name, so the warning quotes the code itself.
        EXPECT_TRUE(Contains(Output(), "Warning: No root window set for GUI \"" + std::string(c.Code) + "\"!\n")) << c.Case << Output();
        if (c.Extra) { EXPECT_TRUE(Contains(Output(), c.Extra)) << c.Case << Output(); }
    }
}

TEST_F(GuiImplTest, GlobalsOfTheScriptState)
{
    auto Gui = Make(Tree);

    // The debug library would give scripts access to hooks and to the registry of their own state.
    EXPECT_EQ(Eval(*Gui, "type(debug)"), "nil");
    EXPECT_EQ(Eval(*Gui, "type(Console.Print) .. type(ci.GetValue) .. type(io.open) .. type(math.floor)"), "functionfunctionfunctionfunction");
    // Both names are plain yields. What is passed along makes the difference: wait(0.5) yields a
    // time, waitFrame() yields nothing and goes on at the next tick.
    EXPECT_EQ(Eval(*Gui, "wait == coroutine.yield and waitFrame == coroutine.yield"), "true");
    EXPECT_EQ(Eval(*Gui, "gui"), "A programmatically generated GUI.");
    // The table that scripts hold and the userdata inside it share one metatable, by which a GUI
    // is told from other objects.
    EXPECT_EQ(Eval(*Gui, "getmetatable(gui) == getmetatable(gui.__userdata_zn)"), "true");
}

TEST_F(GuiImplTest, OnInitRunsOnEveryWindowButNotThroughItsClass)
{
    auto Gui = Make(Tree + R"(
        function root:OnInit() Log("root") end
        function a:OnInit() Log("a") end
        function b:OnInit() Log("b") end
        c = gui:new("WindowT", "c")
        a:AddChild(c)
        function c:OnInit() Log("c") end
        getmetatable(a).OnFrame = function() Log("class") end
    )");

    // The order is breadth first: "c" is a child of "a" but comes after "b". It has a callback too
    // because OnInit runs only once the whole script has been loaded.
    EXPECT_EQ(Log(*Gui), "root a b c");
    // OnFrame was set in the metatable that "a" has from its class, and the engine looks for
    // callbacks in the window's own table only, so the tick logs nothing.
    Gui->DistributeClockTickEvents(0.1f);
    EXPECT_EQ(Log(*Gui), "root a b c");
}

TEST_F(GuiImplTest, GuiMethods)
{
    auto Gui = Make(Tree);

    // Numbers work as flags here, and 0 means false, unlike in Lua itself where 0 is true.
    EXPECT_EQ(Run(*Gui, "gui:activate(0) gui:setInteractive(false) gui:setFullCover(1) gui:showMouse(0)"), "");
    EXPECT_FALSE(Gui->GetIsActive());
    EXPECT_FALSE(Gui->GetIsInteractive());
    EXPECT_TRUE(Gui->GetIsFullCover());
    EXPECT_FALSE(Gui->IsMouseShown());

    // Arguments of the wrong type are no error in these methods; the GUI is inactive at the end.
    EXPECT_EQ(Run(*Gui, "gui:activate('no') gui:close() gui:setMouseMat({})"), "");
    EXPECT_FALSE(Gui->GetIsActive());

    EXPECT_EQ(Eval(*Gui, "gui:hasValidEntity()"), "false");
    // A name is enough for a valid entity, the second argument may be null.
    Gui->SetEntityInfo("door_1", nullptr);
    EXPECT_EQ(Eval(*Gui, "gui:hasValidEntity() and gui:getEntityName()"), "door_1");

    EXPECT_EQ(Run(*Gui, "gui:setFocus('b')"), "");
    EXPECT_EQ(Gui->GetFocusWindow()->Name, "b");
    // A name that no window has takes the focus away instead of leaving it on "b".
    EXPECT_EQ(Run(*Gui, "gui:setFocus('nobody')"), "");
    EXPECT_FALSE(Gui->GetFocusWindow());
    EXPECT_EQ(Run(*Gui, "gui:setFocus(a)"), "");
    EXPECT_EQ(Gui->GetFocusWindow()->Name, "a");

    // Scripts pass a window's address as a plain number. The result compares equal to "a", so the
    // script gets the table it already has and not a second one for the same window.
    const std::string Address = std::to_string(reinterpret_cast<intptr_t>(Gui->GetFocusWindow().Get()));
    EXPECT_EQ(Eval(*Gui, "gui:FindWindow(" + Address + ") == a"), "true");
    // For an unknown address the method returns no value at all, not a nil; select('#') tells the
    // two apart.
    EXPECT_EQ(Eval(*Gui, "select('#', gui:FindWindow(12345))"), "0");

    EXPECT_EQ(Eval(*Gui, "gui:new('WindowT', 'x'):GetName()"), "x");
    EXPECT_TRUE(Contains(Run(*Gui, "gui:new('NoSuchT')"), "(unknown window class \"NoSuchT\")"));
}

TEST_F(GuiImplTest, BadGuiArgumentsRaiseTheirErrors)
{
    auto Gui = Make(Tree);

    // The third case puts the userdata of a window into a table that poses as a GUI, so the check
    // must look at the userdata's type and not just at the presence of the field. 0/0 is NaN and
    // 1/0 is infinity; both are numbers to Lua and need a check of their own.
    const struct { const char* Code; const char* Error; } Cases[] = {
        { "gui.activate(5, true)",                          "bad argument #1 to 'activate' (Expected a table that represents a GUI.)" },
        { "gui.close({})",                                  "bad argument #1 to 'close' (zn::GuiSys::GuiT expected, got table)" },
        { "gui.close({ __userdata_zn = a.__userdata_zn })", "zn::GuiSys::GuiT expected" },
        { "gui:thread(5)",                                  "to 'thread' (function expected)" },
        { "gui:SetRootWindow('root')",                      "Expected a table that represents a window." },
        { "gui:setMousePos('x', 1)",                        "to 'setMousePos' (number expected, got string)" },
        { "gui:setMousePos(0/0, 0/0)",                      "bad argument #1 to 'setMousePos' (finite number expected)" },
        { "gui:setMousePos(1, 1/0)",                        "bad argument #2 to 'setMousePos' (finite number expected)" },
        { "gui:FindWindow({})",                             "to 'FindWindow' (number expected, got table)" },
    };

    for (const auto& c : Cases) EXPECT_TRUE(Contains(Run(*Gui, c.Code), c.Error)) << c.Code << ": " << Run(*Gui, c.Code);
    // The failed SetRootWindow() left the old root in place.
    EXPECT_EQ(Gui->GetRootWindow()->Name, "root");
}

TEST_F(GuiImplTest, CallLuaFuncPassesArgumentsAndReadsResults)
{
    auto Gui = Make(Tree + R"(
        function Echo(b, d, f, i, s) return s .. "!", i * 2, b, d / 2, f, "text" end
        function Fail() error("broken") end
        function Num() return 21, 22 end
        function Yields() wait(1) return 1 end
    )");

    std::string S; int I = 0; bool B = false; double D = 0; float F = 0; const char* s = nullptr;
    EXPECT_TRUE(Gui->CallLuaFunc("Echo", "bdfis>Sibdfs", 1, 3.0, 1.5, 21, "hi", &S, &I, &B, &D, &F, &s));
    EXPECT_EQ(S, "hi!");
    EXPECT_EQ(I, 42);
    EXPECT_TRUE(B);
    EXPECT_EQ(D, 1.5);
    EXPECT_EQ(F, 1.5f);
    EXPECT_STREQ(s, "text");

    I = 7; S = "x";
    EXPECT_TRUE(Gui->CallLuaFunc("Fail2", ">i", &I) == false);   // no such function, no message
    EXPECT_EQ(Output(), "");

    EXPECT_TRUE(Gui->CallLuaFunc("Num", ">xi", &I));
    EXPECT_EQ(I, 21);   // the bad result character took neither a pointer nor a result
    EXPECT_TRUE(Contains(Output(), "Warning: Invalid results signature \">xi\" in call to global function Num().\n"));

    // An unknown argument letter makes the call fail, whereas the unknown result letter above only
    // costs a warning.
    EXPECT_FALSE(Gui->CallLuaFunc("Echo", "q"));
    EXPECT_TRUE(Contains(Output(), "Warning: Invalid signature \"q\" in call to global function Echo().\n"));

    EXPECT_FALSE(Gui->CallLuaFunc("Fail"));
    EXPECT_TRUE(Contains(Output(), "Warning: Lua error in call to global function Fail():\n"));
    EXPECT_TRUE(Contains(Output(), "broken\n"));

    // A function that yields has no results yet, so a caller that expects some gets false. Without
    // expected results, as in the next call, yielding is fine.
    EXPECT_FALSE(Gui->CallLuaFunc("Yields", "i>b", 1, &B));
    EXPECT_TRUE(Contains(Output(), "Warning: The call to global function Yields() yielded (expected return values matching signature \"i>b\" instead).\n"));
    EXPECT_TRUE(Gui->CallLuaFunc("Yields"));

    // Missing results read as nil.
    S = "old"; I = 5; B = true;
    // The old values are set so that the checks below can tell a result that was written from one
    // left alone.
    EXPECT_TRUE(Gui->CallLuaFunc("Fail2") == false);
    Run(*Gui, "function Nothing() end");
    EXPECT_TRUE(Gui->CallLuaFunc("Nothing", ">Sib", &S, &I, &B));
    EXPECT_EQ(S, "");
    EXPECT_EQ(I, 0);
    EXPECT_FALSE(B);
}

TEST_F(GuiImplTest, CallLuaMethodUsesTheWindowsOwnField)
{
    auto Gui = Make(Tree + R"(
        function a:Twice(n) return n * 2 end
        getmetatable(b).Twice = function(self, n) return n * 3 end
        function b:Fail() error("bad b") end
    )");

    WindowPtrT A(Gui->GetRootWindow()->Find("a"));
    WindowPtrT B(Gui->GetRootWindow()->Find("b"));
    int Result = 0;

    EXPECT_TRUE(Gui->CallLuaMethod(A, "Twice", "i>i", 4, &Result));
    EXPECT_EQ(Result, 8);
    // "b" has Twice only through its metatable. That counts as no such method: the call returns
    // false and prints nothing.
    EXPECT_FALSE(Gui->CallLuaMethod(B, "Twice", "i>i", 4, &Result));
    EXPECT_EQ(Output(), "");

    EXPECT_FALSE(Gui->CallLuaMethod(B, "Fail"));
    EXPECT_TRUE(Contains(Output(), "Warning: Lua error in call to method Fail() of window with name \"b\":\n"));
}

TEST_F(GuiImplTest, WaitInsideACallbackResumesWhenItsTimeHasPassed)
{
    auto Gui = Make(Tree + R"(
        function a:OnFrame()
            if started then return end
            started = true
            Log("before")
            wait(0.5)
            Log("after")
        end
    )");

    // OnFrame runs again at each tick while its first call is still waiting, which is why the
    // script has the "started" flag.
    Gui->DistributeClockTickEvents(0.2f);
    EXPECT_EQ(Log(*Gui), "before");
    Gui->DistributeClockTickEvents(0.2f);
    EXPECT_EQ(Log(*Gui), "before");
    // The tick that started the callback counts towards the wait: 0.2 + 0.2 is still short of 0.5,
    // the third tick brings it to 0.6.
    Gui->DistributeClockTickEvents(0.2f);
    EXPECT_EQ(Log(*Gui), "before after");
    EXPECT_EQ(Output(), "");
}

TEST_F(GuiImplTest, ThreadsGetTheirArgumentsAtTheNextTickAndRunWhileInactive)
{
    auto Gui = Make(Tree + R"(
        gui:thread(function(x, y)
            Log("got " .. x .. " " .. y)
            waitFrame()
            Log("frame")
            error("thread broke")
        end, 1, "two")
        gui:activate(false)
    )");

    // gui:thread() only stores the function and its arguments; nothing of it runs before the first
    // tick.
    EXPECT_EQ(Log(*Gui), "");
    Gui->DistributeClockTickEvents(0.1f);
    EXPECT_EQ(Log(*Gui), "got 1 two");
    Gui->DistributeClockTickEvents(0.1f);
    EXPECT_EQ(Log(*Gui), "got 1 two frame");
    // An error in a thread goes to the console and ends that thread, not the tick.
    EXPECT_TRUE(Contains(Output(), "thread broke\n"));

    Gui->DistributeClockTickEvents(0.1f);   // the failed thread is gone
    EXPECT_EQ(Log(*Gui), "got 1 two frame");
}

// A thread gets room for all its arguments, up to what a Lua stack can hold at all.
TEST_F(GuiImplTest, ThreadsTakeManyArgumentsOrRefuseThem)
{
    auto Gui = Make(Tree + R"(
        function Count(...) counted = select('#', ...) last = select(counted, ...) end
        args = {}
        for i = 1, 7990 do args[i] = i end
    )");

    // The last argument equals the count, so none was lost or moved on the way to the thread's
    // stack.
    for (const int n : { 100, 1000, 7900 })
    {
        ASSERT_EQ(Run(*Gui, "gui:thread(Count, unpack(args, 1, " + std::to_string(n) + "))"), "") << n;
        Gui->DistributeClockTickEvents(0.1f);
        EXPECT_EQ(Eval(*Gui, "counted .. ' ' .. last"), std::to_string(n) + " " + std::to_string(n));
    }
    // Beyond the limit the caller gets an error and no thread starts. The error goes to the
    // calling script, so the console stays empty.
    EXPECT_TRUE(Contains(Run(*Gui, "gui:thread(Count, unpack(args, 1, 7990))"), "too many arguments for a thread"));
    EXPECT_EQ(Output(), "");
}

TEST_F(GuiImplTest, TheInstructionLimitStopsOneResumeNotTheWorkSplitByWaits)
{
    auto Gui = Make(Tree + R"(
        function root:OnInit()
            local n = 0
            for i = 1, 20000 do n = n + 1 end
            Log("unreachable")
        end
        gui:thread(function()
            local n = 0
            for k = 1, 4 do
                for i = 1, 1000 do n = n + 1 end
                waitFrame()
            end
            Log("split " .. n)
        end)
        gui:thread(function() while true do end end)
        gui:thread(function() while true do waitFrame() end end)
    )");

    // OnInit runs while Make() builds the GUI, so its error is there before any tick.
    EXPECT_TRUE(Contains(Output(), "Warning: Lua error in call to method OnInit() of window with name \"root\":\n"));
    EXPECT_TRUE(Contains(Output(), "Instruction count exceeds predefined limit (infinite loop error).\n"));
    EXPECT_EQ(Log(*Gui), "");

    // The counting thread does 1000 rounds in each of the first four ticks and logs 4000 in the
    // fifth, one tick is to spare. The endless thread beside it is stopped by the limit and must
    // not take the others with it.
    for (int i = 0; i < 6; i++) Gui->DistributeClockTickEvents(0.01f);
    EXPECT_EQ(Log(*Gui), "split 4000");
}

// Neither catching the instruction-count error nor nesting calls prolongs the call: every place
// where the engine runs script code ends with the error, and the GUI works on afterwards. Each
// nested coroutine or callback below runs within the bound, but together they would run for
// ages if each had a budget of its own.
TEST_F(GuiImplTest, ScriptsCannotCatchTheInstructionLimit)
{
    // The loops try different ways around the limit: catching the error, moving the work into
    // coroutines, or nesting callbacks. f(4) would start 1000 coroutines on each of four levels,
    // 10^12 at the lowest, and f(5) 100 on each of five, 10^10, so only a count shared by all of
    // them ends the call in time.
    const std::string Loops[] = {
        "while true do pcall(function() while true do end end) end",
        "while true do xpcall(function() while true do end end, function() while true do end end) end",
        "while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
        "local co = coroutine.wrap(function() while true do pcall(function() while true do end end) end end) "
        "while true do pcall(co) end",
        "local function f(d) if d == 0 then for i = 1, 9000 do end return end "
        "for i = 1, 1000 do coroutine.wrap(f)(d - 1) end end f(4)",
        // Each coroutine runs only a few hundred instructions of its own, a fraction of a count period.
        "local function f(d) if d > 0 then for i = 1, 100 do coroutine.wrap(f)(d - 1) end end end f(5)",
        "function a:OnMouseEnter() for i = 1, 1000 do gui:setMousePos(120, 120) gui:setMousePos(20, 20) end end "
        "function b:OnMouseEnter() for i = 1, 1000 do gui:setMousePos(20, 20) gui:setMousePos(120, 120) end end "
        "gui:setMousePos(20, 20)",
    };

    for (const auto& Place : ScriptPlaces)
        for (const std::string& Loop : Loops)
        {
            SCOPED_TRACE(std::string(Place.Place) + ": " + Loop);
            Env.Output.Clear();
            // Ok() is defined ahead of the loop, so it exists even where the loop runs in the main
            // chunk and ends it.
            auto Gui = Make(Tree + "function Ok() return 1 end " + Place.Before + Loop + Place.After);
            // The tick gives frame callbacks and threads their turn; for places that run at load
            // time it changes nothing.
            Gui->DistributeClockTickEvents(0.1f);

            EXPECT_TRUE(Contains(Output(), "Instruction count exceeds predefined limit (infinite loop error).")) << Output();
            int One = 0;
            // A new call from the engine starts with a fresh count, so the call before it leaves
            // no trace.
            EXPECT_TRUE(Gui->CallLuaFunc("Ok", ">i", &One));
            EXPECT_EQ(One, 1);
        }
}

// A script that doubles a string without end meets Lua's memory error at the state's budget,
// wherever the engine runs it, and the GUI works on with its memory back.
TEST_F(GuiImplTest, ScriptsCannotTakeTheEnginesMemory)
{
    // Forty doublings would make a string of 2^40 bytes, a terabyte, while the script itself runs
    // only a few instructions. The instruction limit cannot stop it.
    const std::string Doubling = "local s = 'x' for i = 1, 40 do s = s .. s end";

    for (const auto& Place : ScriptPlaces)
    {
        SCOPED_TRACE(Place.Place);
        Env.Output.Clear();
        auto Gui = Make(Tree + Place.Before + Doubling + Place.After);
        Gui->DistributeClockTickEvents(0.1f);

        EXPECT_TRUE(Contains(Output(), "not enough memory")) << Output();
        // A million bytes fit again only if the strings of the failed call have been collected.
        EXPECT_EQ(Eval(*Gui, "#string.rep('y', 1000000)"), "1000000");   // the memory came back
    }
}

// The guard's own xpcall gives the results of the standard one, in a call of the engine (under
// the guard) and outside of one.
TEST_F(GuiImplTest, XPCallGivesResultsOrWhatTheHandlerMakesOfTheError)
{
    auto Gui = Make(Tree);
    const struct { const char* Call; const char* Expected; } Cases[] = {
        { "xpcall(function() return 1, 2 end, print)",                            "true 1 2" },
        { "xpcall(function() error('x', 0) end, function(m) return m .. '!' end)", "false x!" },
        { "xpcall(function() error('x', 0) end, function(m) error('y') end)",      "false error in error handling" },
    };
    for (const auto& c : Cases)
    {
        // The call stands in the expression twice: once for the status, which needs tostring()
        // because table.concat() refuses booleans, and once for all values after it. "true 1 2" is
        // the status followed by the two results.
        const std::string Results = "table.concat({ tostring(select(1, " + std::string(c.Call) + ")), select(2, " + c.Call + ") }, ' ')";
        EXPECT_EQ(Eval(*Gui, Results), c.Expected) << c.Call;

        std::string Guarded;
        ASSERT_EQ(Run(*Gui, "function Results() return " + Results + " end"), "");
        // Eval() above ran the expression outside of a call by the engine; CallLuaFunc() runs the
        // same one under the guard.
        EXPECT_TRUE(Gui->CallLuaFunc("Results", ">S", &Guarded));
        EXPECT_EQ(Guarded, c.Expected) << c.Call;
    }
    EXPECT_TRUE(Contains(Run(*Gui, "xpcall(print)"), "bad argument #2 to 'xpcall'"));
}

// The guarded state's coroutine.resume and coroutine.wrap give what Lua's own give in a plain
// state, in a call of the engine (under the guard) and outside of one: results, yields, and
// errors with the caller's position.
TEST_F(GuiImplTest, CoroutinesGiveTheResultsOfLuasOwn)
{
    // S() replaces the chunk name at the start of a message. The two states load the code under
    // different names, which would make equal errors look different.
    const std::string Strip = "local function S(m) return (tostring(m):gsub('^%[string.-%]', 'S')) end ";
    const struct { const char* Case; const char* Code; } Cases[] = {
        { "yields",         "local f = coroutine.wrap(function(a, b) local c = coroutine.yield(a + b) return c * 2 end) return f(1, 2) .. ' ' .. f(5)" },
        { "error",          "local f = coroutine.wrap(function() error('boom') end) local ok, m = pcall(function() f() end) return tostring(ok) .. ' ' .. S(m)" },
        { "dead",           "local f = coroutine.wrap(function() end) f() local ok, m = pcall(function() f() end) return S(m)" },
        { "error object",   "local f = coroutine.wrap(function() error({}) end) local ok, m = pcall(f) return type(m)" },
        { "not a function", "local ok, m = pcall(function() coroutine.wrap(print) end) return S(m)" },
        { "not a coroutine", "local ok, m = pcall(function() coroutine.resume(1) end) return S(m)" },
        { "resume",         "local co = coroutine.create(function(a) return a, 2 end) return table.concat({ tostring(coroutine.resume(co, 1)), select(2, coroutine.resume(coroutine.create(function(a) return a, 2 end), 1)) }, ' ')" },
        { "resume itself",  "local co co = coroutine.create(function() return coroutine.resume(co) end) return table.concat({ tostring(select(2, coroutine.resume(co))), select(3, coroutine.resume(coroutine.create(function() return coroutine.resume(coroutine.running()) end))) }, ' ')" },
    };

    auto Gui = Make(Tree);
    // The plain state is the reference: its results are computed here rather than written down, so
    // the cases need no expected text of their own.
    lua_State* const Plain = luaL_newstate();
    luaL_openlibs(Plain);

    for (const auto& c : Cases)
    {
        SCOPED_TRACE(c.Case);
        const std::string Function = "function Case() " + Strip + c.Code + " end";
        ASSERT_EQ(luaL_dostring(Plain, (Function + " return Case()").c_str()), 0) << lua_tostring(Plain, -1);
        const std::string Expected = lua_tostring(Plain, -1);
        // Expected holds a copy by now; the pointer from lua_tostring() is good only while the
        // value is on the stack.
        lua_settop(Plain, 0);

        ASSERT_EQ(Run(*Gui, Function), "");
        EXPECT_EQ(Eval(*Gui, "Case()"), Expected);
        std::string Guarded;
        EXPECT_TRUE(Gui->CallLuaFunc("Case", ">S", &Guarded));
        EXPECT_EQ(Guarded, Expected);
    }
    lua_close(Plain);

    // The wrapped function yields 1 + 2, and the yielded value comes out as the result of the
    // call.
    EXPECT_EQ(Eval(*Gui, "Case and coroutine.wrap(function(a, b) coroutine.yield(a + b) end)(1, 2)"), "3");
}

TEST_F(GuiImplTest, MouseMovesClampAndTellWindowsWhenTheMouseEntersAndLeaves)
{
    auto Gui = Make(Tree + R"(
        function a:OnMouseEnter() Log("enter a") end
        function a:OnMouseLeave() Log("leave a") end
        function b:OnMouseEnter() Log("enter b") end
        function root:OnMouseEnter() Log("enter root") end
    )");

    Gui->SetMousePos(20, 20);
    Gui->ProcessDeviceEvent(MouseEventT{ MouseEventT::AXIS_X, 50 });   // (70, 20): still a
    Gui->ProcessDeviceEvent(MouseEventT{ MouseEventT::AXIS_Y, 50 });   // (70, 70): b is on top
    // The move is clamped to x = 0, which leaves both children, and only the root is under (0,
    // 70). The wheel event after it moves nothing, so it adds no entry to the log.
    Gui->ProcessDeviceEvent(MouseEventT{ MouseEventT::AXIS_X, -1000 });
    Gui->ProcessDeviceEvent(MouseEventT{ MouseEventT::WHEEL, 5 });
    EXPECT_EQ(Log(*Gui), "enter a leave a enter b enter root");
    EXPECT_EQ(Gui->GetMousePosX(), 0.0f);

    // The far edge belongs to the range: x may be 640 itself, not just 639.
    Gui->SetMousePos(9999, -5);
    EXPECT_EQ(Gui->GetMousePosX(), 640.0f);
    EXPECT_EQ(Gui->GetMousePosY(), 0.0f);

    // A position that is not finite is refused, so the mouse is never lost at NaN.
    Gui->SetMousePos(std::nanf(""), 10);
    Gui->SetMousePos(10, -INFINITY);
    EXPECT_EQ(Gui->GetMousePosX(), 640.0f);
    EXPECT_EQ(Gui->GetMousePosY(), 0.0f);
}

TEST_F(GuiImplTest, LeftClicksMoveTheFocusUnlessTheScriptHandlesThem)
{
    auto Gui = Make(Tree + R"(
        function a:OnMouseButtonDown(n) Log("down a " .. n) return handle end
        function a:OnFocusGain() Log("gain a") end
        function a:OnFocusLose() Log("lose a") end
        function b:OnFocusGain() Log("gain b") end
    )");

    Gui->SetMousePos(20, 20);
    // The global "handle" is still nil, so the script does not claim the click; the focus stays
    // away because this is not the left button.
    Gui->ProcessDeviceEvent(MouseEventT{ MouseEventT::BUTTON1, 1 });
    EXPECT_FALSE(Gui->GetFocusWindow());

    Run(*Gui, "handle = true");
    // A true result of the callback ends the event there, before the focus is touched.
    EXPECT_TRUE(Gui->ProcessDeviceEvent(MouseEventT{ MouseEventT::BUTTON0, 1 }));
    EXPECT_FALSE(Gui->GetFocusWindow());

    Run(*Gui, "handle = false");
    // The click moves the focus to "a" but still returns false: moving the focus does not count as
    // handling the event.
    EXPECT_FALSE(Gui->ProcessDeviceEvent(MouseEventT{ MouseEventT::BUTTON0, 1 }));
    EXPECT_FALSE(Gui->ProcessDeviceEvent(MouseEventT{ MouseEventT::BUTTON0, 0 }));   // a release moves nothing
    EXPECT_EQ(Gui->GetFocusWindow()->Name, "a");

    Gui->SetMousePos(120, 120);
    Gui->ProcessDeviceEvent(MouseEventT{ MouseEventT::BUTTON0, 1 });
    EXPECT_EQ(Gui->GetFocusWindow()->Name, "b");
    // The old window hears of its loss before the new one hears of its gain. "b" has no button
    // callback, so the last click adds only the two focus entries.
    EXPECT_EQ(Log(*Gui), "down a 1 down a 0 down a 0 gain a lose a gain b");
}

TEST_F(GuiImplTest, KeysGoFromTheFocusUpThroughTheParents)
{
    auto Gui = Make(Tree + R"(
        c = gui:new("WindowT", "c")
        b:AddChild(c)
        function c:OnKeyPress(k) Log("c " .. k) end
        function b:OnChar(k) Log("b char " .. k) return true end
        function root:OnKeyPress(k) Log("root " .. k) return k == 30 end
        function root:OnKeyRelease(k) Log("up " .. k) end
    )");

    const KeyboardEventT Press{ KeyboardEventT::KEY_DOWN, 30 };
    EXPECT_FALSE(Gui->ProcessDeviceEvent(Press));   // no focus

    Run(*Gui, "gui:setFocus(c)");
    // "c" returns nothing for the key and so passes it on, "b" has no OnKeyPress, and the root
    // takes it because it is 30. Key 31 goes the same way but is refused by the root, so the
    // result is false.
    EXPECT_TRUE(Gui->ProcessDeviceEvent(Press));
    EXPECT_FALSE(Gui->ProcessDeviceEvent(KeyboardEventT{ KeyboardEventT::KEY_DOWN, 31 }));
    // "c" has no OnChar, so its parent "b" gets the character and the root never sees it. The log
    // shows the code, 120 for "x".
    EXPECT_TRUE(Gui->ProcessDeviceEvent(KeyboardEventT{ KeyboardEventT::CHARACTER, 'x' }));
    EXPECT_FALSE(Gui->ProcessDeviceEvent(KeyboardEventT{ KeyboardEventT::KEY_UP, 30 }));
    EXPECT_EQ(Log(*Gui), "c 30 root 30 c 31 root 31 b char 120 up 30");
}

TEST_F(GuiImplTest, ActivateCallsItsCallbacksAndOnlyActiveGuisGetFrames)
{
    auto Gui = Make(Tree + R"(
        function a:OnActivate() Log("act") end
        function a:OnDeactivate() Log("deact") end
        function b:OnFrame() Log("frame") end
        a:interpolate("pos.x", 0, 100, 1000)
    )");

    Gui->Activate(false);
    Gui->DistributeClockTickEvents(0.5f);
    Gui->Activate(true);
    Gui->DistributeClockTickEvents(0.5f);
    EXPECT_EQ(Log(*Gui), "deact act frame");
    // Half of the 1000 ms gives 50. Had the tick of the inactive GUI counted, the interpolation
    // would have reached 100.
    EXPECT_EQ(Gui->GetRootWindow()->Find("a")->Rect[0], 50.0f);
}

TEST_F(GuiImplTest, RenderDrawsTheWindowsThenTheMouseCross)
{
    auto Gui = Make(Tree + "a:set('show', 0) b:set('show', 0)");
    Gui->SetMousePos(100, 200);

    Gui->Render();
    // Windows with "show" at 0 are not drawn, which leaves the root as the only window.
    ASSERT_EQ(Env.Renderer.Draws.size(), 2u);   // the root's background, then the cross
    const MatSys::MeshT& Cross = Env.Renderer.Draws[1].Mesh;
    EXPECT_EQ(Cross.Type, MatSys::MeshT::Lines);
    EXPECT_EQ(Env.Renderer.Draws[1].RenderMaterial, GuiMan.GetDefaultMaterial());

    ASSERT_EQ(Cross.Vertices.Size(), 4u);
    // Two lines, one across and one down, each reaching 10 units to both sides of the mouse at
    // (100, 200).
    const double Expected[4][2] = { { 90, 200 }, { 110, 200 }, { 100, 190 }, { 100, 210 } };
    for (unsigned i = 0; i < 4; i++)
    {
        EXPECT_EQ(Cross.Vertices[i].Origin[0], Expected[i][0]);
        EXPECT_EQ(Cross.Vertices[i].Origin[1], Expected[i][1]);
        EXPECT_EQ(Cross.Vertices[i].Color[0], 0.8f);
        EXPECT_EQ(Cross.Vertices[i].Color[1], 0.0f);
        EXPECT_EQ(Cross.Vertices[i].Color[3], 1.0f);
    }

    Env.Renderer.Draws.clear();
    Gui->SetShowMouse(false);
    Gui->Render();
    EXPECT_EQ(Env.Renderer.Draws.size(), 1u);
}

TEST_F(GuiImplTest, HostileScriptsDoNotBreakTheEngine)
{
    auto Gui = Make(Tree + R"(
        -- The mouse callbacks move the mouse again, back and forth without end.
        function a:OnMouseEnter() gui:setMousePos(120, 120) end
        function b:OnMouseEnter() gui:setMousePos(20, 20) end

        -- A frame callback takes a window out of the tree and drops it.
        function a:OnFrame() if b then root:RemoveChild(b) b = nil collectgarbage() end end
        setmetatable(_G, { __index = function() error("no globals here") end })
    )");

    // Each callback moves the mouse into the other window and so triggers the other callback
    // inside its own call. Without a bound on the nesting this would use up the C++ stack.
    Gui->SetMousePos(20, 20);
    EXPECT_TRUE(Contains(Output(), "Calls into the script are nested too deeply.\n"));

    // The callback of "a" removes its sibling in the middle of the tick and forces a collection,
    // so the walk over the windows must itself keep "b" alive until it is done.
    Gui->DistributeClockTickEvents(0.1f);
    lua_gc(Gui->GetLuaState(), LUA_GCCOLLECT, 0);
    // By now "b" is nil, so reading it in OnFrame runs the __index function of the globals and
    // raises its error inside the callback.
    Gui->DistributeClockTickEvents(0.1f);
    // Looking up the missing function must not run that __index function unprotected, as an error
    // outside of a protected call makes Lua end the program.
    EXPECT_FALSE(Gui->CallLuaFunc("Missing"));
    EXPECT_EQ(Gui->GetRootWindow()->Children.Size(), 1u);
}

TEST_F(GuiImplTest, LoadingFromFiles)
{
    zn::TempDirT Dir("zn_guiimpl");
    WriteFile(Dir / "Good.zgui", Tree);
    WriteFile(Dir / "NoRoot.zgui", "x = 1");

    // LoadFromFile() reports a failure as null where the constructor throws, and the caller owns
    // what it returns.
    std::unique_ptr<GuiI> Good(GuiImplT::LoadFromFile(Dir / "Good.zgui"));
    ASSERT_NE(Good, nullptr);
    EXPECT_EQ(Good->GetScriptName(), Dir / "Good.zgui");
    EXPECT_EQ(Eval(static_cast<GuiImplT&>(*Good), "gui"), "A gui generated from the script \"" + (Dir / "Good.zgui") + "\".");

    EXPECT_EQ(GuiImplT::LoadFromFile(Dir / "NoRoot.zgui"), nullptr);
    EXPECT_EQ(GuiImplT::LoadFromFile(Dir / "Missing.zgui"), nullptr);
    EXPECT_TRUE(Contains(Output(), "Lua script \"" + (Dir / "Missing.zgui") + "\" could not be loaded\n"));

    // The manager builds its GUIs with the same loader.
    WriteFile(Dir / "Default.zmat", "Gui/Default\n{\n    diffusemap White.png\n}\n");
    Env.MatMan.RegisterMaterialScript(Dir / "Default.zmat", Dir.Path().string() + "/");
    // Clearing the output here keeps the messages of the loads above out of the manager's check.
    Env.Output.Clear();
    GuiManImplT Manager;
    EXPECT_NE(Manager.LoadGui(Dir / "Good.zgui"), nullptr);
    // The manager turns the exception of a failed build into a message and a null result as well.
    EXPECT_EQ(Manager.LoadGui(Dir / "NoRoot.zgui"), nullptr);
    EXPECT_TRUE(Contains(Output(), "GUI \"" + (Dir / "NoRoot.zgui") + "\" not registered due to GuiImplT::InitErrorT exception.\n"));
}
