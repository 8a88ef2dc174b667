#ifndef ZN_CONSOLE_CONSOLE_INTERPRETER_IMPL_HPP
#define ZN_CONSOLE_CONSOLE_INTERPRETER_IMPL_HPP

#include "ConsoleInterpreter.hpp"
#include "ConsoleMemory.hpp"

struct lua_State;

// The console interpreter on one Lua 5.1 state, which it owns. Console functions are plain Lua
// globals; console variables are never stored in the globals table: its metatable
// "ConVars_Mediator" sends every read and assignment of their names to the ConVarT. The globals
// table stays on the state's stack as its only element, but is always reached through its
// registry reference: while a console function runs, stack slot 1 is that call's first argument.
// Records are not owned, and are neither told nor unregistered when the interpreter ends.
class ConsoleInterpreterImplT : public ConsoleInterpreterI
{
public:
    ConsoleInterpreterImplT();
    ~ConsoleInterpreterImplT() override;

    ConsoleInterpreterImplT(const ConsoleInterpreterImplT&) = delete;
    ConsoleInterpreterImplT& operator=(const ConsoleInterpreterImplT&) = delete;

    void Register(ConFuncT* Func) override;
    void Register(ConVarT* Var) override;
    void Unregister(ConFuncT* Func) override;
    void Unregister(ConVarT* Var) override;
    ConFuncT* FindFunc(const std::string& Name) override;
    ConVarT* FindVar(const std::string& Name) override;
    std::string LineCompletion(const std::string& LineBegin, ArrayT<std::string>& Completions) override;
    bool RunCommand(const std::string& Input) override;

    // In registration order, for help() and list().
    const ArrayT<ConVarT*>&  GetVars() const  { return RegisteredVars; }
    const ArrayT<ConFuncT*>& GetFuncs() const { return RegisteredFuncs; }

    // The interpreter that owns L (or a thread of it), and pushing its globals table onto L.
    static ConsoleInterpreterImplT* FromState(lua_State* L);
    static void PushGlobalsTable(lua_State* L);

private:
    zn::ConsoleMemoryT Memory;   // outlives the state
    lua_State*        LuaState;
    ArrayT<ConVarT*>  RegisteredVars;
    ArrayT<ConFuncT*> RegisteredFuncs;
};

#endif
