// The waiting threads of a GUI share one budget per frame: a GUI that floods itself with threads
// cannot stretch a frame, and honest threads run as they always did.
#include "GuiSys/GuiImpl.hpp"
#include "GuiSys/GuiManImpl.hpp"
#include "GuiSys/Tests/ScriptGuiTest.hpp"
#include "GuiSys/Tests/TestFont.hpp"

#include "Console/InstructionGuard.hpp"
#include "Console/Testing/SharedInterpreter.hpp"
#include "Core/Testing/ScopedOverride.hpp"
#include "Core/Testing/TempDir.hpp"

#include <gtest/gtest.h>

using namespace zn::GuiSys;
using namespace zn::GuiSys::Testing;

namespace
{
    const std::string Root = R"(
        log = {}
        function Log(s) log[#log + 1] = tostring(s) end
        root = gui:new("WindowT", "root")
        gui:SetRootWindow(root)
    )";

    // Floods of threads that count their runs in "done": ones that double every frame, and a
    // chain in which each thread queues the next, which the same frame would resume for ever.
    const struct { const char* Case; const char* Code; } Floods[] = {
        { "doubling", R"(
            function Spawn()
                waitFrame()
                local n = 0
                for i = 1, 2000 do n = n + 1 end
                done = done + 1
                gui:thread(Spawn)
                gui:thread(Spawn)
            end
            gui:thread(Spawn)
        )" },
        { "chain", R"(
            function Next() done = done + 1 gui:thread(Next) end
            gui:thread(Next)
        )" },
    };

    // Another GUI of the engine, with a frame callback and a thread of its own.
    const std::string Neighbour = Root + R"(
        frames, resumes = 0, 0
        function root:OnFrame() frames = frames + 1 end
        gui:thread(function() while true do resumes = resumes + 1 waitFrame() end end)
    )";

    class ThreadFrameBudgetTest : public ScriptGuiTest
    {
    protected:
        // A GUI loaded by the manager from a script file with this code.
        GuiImplT& Load(const std::string& Name, const std::string& Code)
        {
            WriteFile(Dir / Name, Code);
            GuiI* const Gui = Manager->LoadGui(Dir / Name);
            EXPECT_NE(Gui, nullptr) << Output();
            return static_cast<GuiImplT&>(*Gui);
        }

        // The instructions that the guards let run in one frame of the manager.
        long long Frame()
        {
            const long long Before = zn::InstructionGuardT::CountedInstructions();
            Manager->AdvanceGuiTime(0.02f);
            return zn::InstructionGuardT::CountedInstructions() - Before;
        }

        void SetUp() override
        {
            WriteFile(Dir / "Default.zmat", "Gui/Default\n{\n    diffusemap White.png\n}\n");
            Env.MatMan.RegisterMaterialScript(Dir / "Default.zmat", Dir.Path().string() + "/");
            Manager = std::make_unique<GuiManImplT>();
        }

        void TearDown() override { Manager.reset(); }

        zn::TempDirT                 Dir{"zn_threadbudget"};
        std::unique_ptr<GuiManImplT> Manager;   // made once "Gui/Default" exists
    };

    constexpr long long PerFrame  = GuiImplT::MaxInstructionsPerFrame;
    constexpr long long PerResume = GuiImplT::MaxInstructionsPerResume;
}

// Unbounded, the doubling threads would run some seventeen million instructions in the last
// frame, and the chain would never let its first frame end.
TEST_F(ThreadFrameBudgetTest, FloodsOfThreadsStayWithinTheFrameBudget)
{
    for (const auto& c : Floods)
    {
        SCOPED_TRACE(c.Case);
        GuiImplT& Flood = Load(std::string(c.Case) + ".zgui", Root + "frames, done = 0, 0 function root:OnFrame() frames = frames + 1 end" + c.Code);
        GuiImplT& Other = Load(std::string(c.Case) + "Other.zgui", Neighbour);

        constexpr int Frames = 14;
        std::string   DoneBefore;
        for (int f = 1; f <= Frames; f++)
        {
            DoneBefore = Eval(Flood, "done");
            // The flood's threads, and the two frame callbacks and the one thread of the others.
            EXPECT_LE(Frame(), PerFrame + 3 * PerResume) << "frame " << f;
        }

        // Every GUI ran each frame, and the flood's threads went on at the budget's pace.
        EXPECT_EQ(Eval(Flood, "frames"), std::to_string(Frames));
        EXPECT_EQ(Eval(Other, "frames .. ' ' .. resumes"), std::to_string(Frames) + " " + std::to_string(Frames));
        const long long Done = std::stoll(Eval(Flood, "done")) - std::stoll(DoneBefore);
        EXPECT_GT(Done, 0);
        EXPECT_LE(Done, GuiImplT::MaxResumesPerFrame);
        EXPECT_EQ(Output(), "");

        Manager->DeleteGui(&Flood);
        Manager->DeleteGui(&Other);
    }
}

// When the budget runs out, the threads not resumed yet are the first of the next frame: none
// waits for ever behind busy ones, and each resume still has its full bound.
TEST_F(ThreadFrameBudgetTest, ThreadsLeftOverRunFirstInTheNextFrame)
{
    GuiImplT& Gui = Load("Busy.zgui", Root + R"(
        function Busy()
            while true do
                local n = 0
                for i = 1, 4500 do n = n + 1 end   -- about nine thousand instructions
                waitFrame()
            end
        end
        for i = 1, 300 do gui:thread(Busy) end
        gui:thread(function() Log("last one ran") end)
    )");

    for (int f = 0; f < 5; f++) Frame();

    EXPECT_EQ(Log(Gui), "last one ran");
    EXPECT_EQ(Output(), "");   // no busy resume met the instruction-count error
}

// Console commands that threads run share one frame's budget for commands as well: each thread
// could otherwise run millions of instructions in the console every frame.
TEST_F(ThreadFrameBudgetTest, ConsoleCommandsOfThreadsShareTheFrame)
{
    ConsoleInterpreterI&                          Interpreter = zn::Testing::SharedInterpreter();
    const zn::ScopedOverrideT<ConsoleInterpreterI*> Install{ConsoleInterpreter, &Interpreter};

    Load("Commands.zgui", Root + R"(
        for i = 1, 40 do
            gui:thread(function()
                while true do
                    ci.RunCommand("local n = 0 for i = 1, 2000000 do n = n + 1 end")
                    waitFrame()
                end
            end)
        end
    )");

    for (int f = 0; f < 3; f++)
        EXPECT_LE(Frame(), PerFrame + zn::InstructionGuardT::MaxOnBehalfInstructions) << "frame " << f;
}

// Threads of an honest GUI run in the order they were queued, each once per frame when its wait
// is over, and a thread queued by a thread runs at the end of the same frame.
TEST_F(ThreadFrameBudgetTest, HonestThreadsKeepTheirOrderAndResults)
{
    GuiImplT& Gui = Load("Honest.zgui", Root + R"(
        gui:thread(function(x) Log("a" .. x) waitFrame() Log("a2") wait(0.03) Log("a3") end, 1)
        gui:thread(function() Log("b1") gui:thread(function() Log("c1") waitFrame() Log("c2") end) waitFrame() Log("b2") end)
        gui:thread(function() for k = 1, 3 do local n = 0 for i = 1, 4000 do n = n + 1 end Log("d" .. n) waitFrame() end end)
    )");

    const char* const Expected[] = {
        "a1 b1 d4000 c1",
        "a1 b1 d4000 c1 a2 b2 d4000 c2",
        "a1 b1 d4000 c1 a2 b2 d4000 c2 d4000",
        "a1 b1 d4000 c1 a2 b2 d4000 c2 d4000 a3",
    };
    for (const char* Logged : Expected)
    {
        Frame();
        EXPECT_EQ(Log(Gui), Logged);
    }
    EXPECT_EQ(Output(), "");
}
