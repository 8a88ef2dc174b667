#ifndef ZN_CONSOLE_TESTS_INTERPRETER_FIXTURE_HPP
#define ZN_CONSOLE_TESTS_INTERPRETER_FIXTURE_HPP

#include "Console/Console.hpp"
#include "Console/ConsoleInterpreterImpl.hpp"
#include "Console/ConsoleStringBuffer.hpp"
#include "Console/ConFunc.hpp"
#include "Console/ConVar.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

// A console variable's value in its printed form, whatever the type.
inline std::string ValueText(const ConVarT& Var)
{
    std::ostringstream Out;
    switch (Var.GetType())
    {
        case ConVarT::STRING:  Out << Var.GetValueString(); break;
        case ConVarT::INTEGER: Out << Var.GetValueInt(); break;
        case ConVarT::BOOL:    Out << (Var.GetValueBool() ? "true" : "false"); break;
        case ConVarT::DOUBLE:  Out << Var.GetValueDouble(); break;
    }
    return Out.str();
}

// One interpreter for the whole test program, set up as the start-up code does: set as the
// global ConsoleInterpreter, then the pending functions and variables handed over. Records made
// in a test register at once and unregister when the test ends, so tests use names of their own.
// Console output is captured for each test.
class InterpreterTest : public testing::Test
{
protected:
    static ConsoleInterpreterImplT& Interpreter()
    {
        struct HolderT
        {
            ConsoleInterpreterImplT Impl;

            HolderT()
            {
                ConsoleInterpreter = &Impl;
                ConFuncT::RegisterStaticList();
                ConVarT::RegisterStaticList();
            }
            ~HolderT() { ConsoleInterpreter = nullptr; }   // global records must not unregister at exit
        };
        static HolderT Holder;
        return Holder.Impl;
    }

    void SetUp() override
    {
        Interpreter();
        PreviousConsole = zn::Console;
        zn::Console     = Output.get();
    }

    void TearDown() override { zn::Console = PreviousConsole; }

    bool Run(const std::string& Command) { return Interpreter().RunCommand(Command); }
    // What was printed since the last call.
    std::string TakeOutput()
    {
        const std::string Text = Output->GetBuffer();
        Output      = std::make_unique<zn::ConsoleStringBufferT>();
        zn::Console = Output.get();
        return Text;
    }

private:
    std::unique_ptr<zn::ConsoleStringBufferT> Output = std::make_unique<zn::ConsoleStringBufferT>();
    zn::ConsoleI*                             PreviousConsole = nullptr;
};

#endif
