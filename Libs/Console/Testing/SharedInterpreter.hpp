#ifndef ZN_CONSOLE_TESTING_SHARED_INTERPRETER_HPP
#define ZN_CONSOLE_TESTING_SHARED_INTERPRETER_HPP

// One console interpreter for a whole test program: the console records waiting at its first use
// are handed to it, once, as the engine hands them to its own interpreter at start-up.
#include "Console/ConFunc.hpp"
#include "Console/ConVar.hpp"
#include "Console/ConsoleInterpreterImpl.hpp"
#include "Core/Testing/ScopedOverride.hpp"

namespace zn::Testing
{
    inline ConsoleInterpreterI& SharedInterpreter()
    {
        static ConsoleInterpreterImplT Interpreter;
        static const bool Registered = [] {
            const zn::ScopedOverrideT<ConsoleInterpreterI*> Install(ConsoleInterpreter, &Interpreter);
            ConFuncT::RegisterStaticList();
            ConVarT::RegisterStaticList();
            return true;
        }();
        (void)Registered;
        return Interpreter;
    }
}

#endif
