#ifndef ZN_CONSOLE_CONSOLE_INTERPRETER_HPP
#define ZN_CONSOLE_CONSOLE_INTERPRETER_HPP

#include "Core/Templates/Array.hpp"

#include <string>

class ConFuncT;
class ConVarT;

// The Lua interpreter that holds every console variable and console function as a global.
// The game module calls it through this interface, so the slot order is fixed. It keeps plain
// pointers to the registered records and never owns them.
class ConsoleInterpreterI
{
public:
    virtual ~ConsoleInterpreterI() = default;

    virtual void Register(ConFuncT* Func) = 0;
    virtual void Register(ConVarT* Var) = 0;
    virtual void Unregister(ConFuncT* Func) = 0;
    virtual void Unregister(ConVarT* Var) = 0;
    virtual ConFuncT* FindFunc(const std::string& Name) = 0;
    virtual ConVarT* FindVar(const std::string& Name) = 0;

    // Appends every name that completes the last word of LineBegin to Completions and returns
    // the text on which all of them agree beyond that word.
    virtual std::string LineCompletion(const std::string& LineBegin, ArrayT<std::string>& Completions) = 0;

    // Runs Input as Lua; errors are printed and give false.
    virtual bool RunCommand(const std::string& Input) = 0;
};

// The one interpreter of the process, set and cleared by the start-up code.
extern ConsoleInterpreterI* ConsoleInterpreter;

namespace zn
{
    // Runs a console command that the engine issues by itself, such as "StartLevelIntroMusic()"
    // at each level start, through the global interpreter. GUI scripts' commands may have
    // replaced the function that it calls, so it is bounded as their commands are: an endless
    // loop or a flood of memory fails it, printed as any failed command, and the engine goes
    // on. The user's own commands (typed, config files, the remote console) do not come here.
    // False when it failed or there is no interpreter.
    bool RunEngineCommand(const std::string& Command);
}

#endif
