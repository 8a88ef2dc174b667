// A program of its own, because the pending lists are handed over only once per process.
#include "Console/Console.hpp"
#include "Console/ConsoleInterpreterImpl.hpp"
#include "Console/ConsoleStringBuffer.hpp"
#include "Console/ConFunc.hpp"
#include "Console/ConVar.hpp"

#include <gtest/gtest.h>

namespace
{
    int ReturnNothing(lua_State*) { return 0; }

    ConVarT  EarlyVar1("slEarly1", 1, 0x1, "", 1, -1);
    ConFuncT EarlyFunc("slEarlyFunc", ReturnNothing, 0x1, "");
    ConVarT  EarlyVar2("slEarly2", 2, 0x1, "", 1, -1);
}

TEST(StaticList, PendingRecordsAreHandedOverOnceInConstructionOrder)
{
    { ConVarT Gone("slGone", 3, 0x1, "", 1, -1); }   // must not be left behind as a dangling pointer

    zn::ConsoleStringBufferT Output;
    zn::ConsoleI* const PreviousConsole = zn::Console;
    zn::Console = &Output;

    ConsoleInterpreterImplT Interpreter;
    ConsoleInterpreter = &Interpreter;
    EXPECT_EQ(Interpreter.FindVar("slEarly1"), nullptr);

    ConFuncT::RegisterStaticList();
    ConVarT::RegisterStaticList();
    ASSERT_EQ(Interpreter.GetVars().Size(), 2u);
    EXPECT_EQ(Interpreter.GetVars()[0], &EarlyVar1);
    EXPECT_EQ(Interpreter.GetVars()[1], &EarlyVar2);
    EXPECT_EQ(Interpreter.FindFunc("slEarlyFunc"), &EarlyFunc);
    EXPECT_NE(Interpreter.FindFunc("help"), nullptr);
    EXPECT_NE(Interpreter.FindFunc("list"), nullptr);
    const unsigned long FuncCount = Interpreter.GetFuncs().Size();

    // From now on a new record registers at once, and a second hand-over registers nothing.
    const ConVarT Late("slLate", 4, 0x1, "", 1, -1);
    EXPECT_EQ(Interpreter.FindVar("slLate"), &Late);
    ConFuncT::RegisterStaticList();
    ConVarT::RegisterStaticList();
    EXPECT_EQ(Interpreter.GetVars().Size(), 3u);
    EXPECT_EQ(Interpreter.GetFuncs().Size(), FuncCount);
    EXPECT_EQ(Output.GetBuffer(), "");   // no duplicate warnings

    EXPECT_TRUE(Interpreter.RunCommand("assert(slEarly1 == 1 and slEarly2 == 2 and slLate == 4)"));
    ConsoleInterpreter = nullptr;
    zn::Console = PreviousConsole;
}
