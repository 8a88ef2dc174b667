#ifndef ZN_CONSOLE_CONFUNC_HPP
#define ZN_CONSOLE_CONFUNC_HPP

#include <lua.hpp>

#include <string>

// A native Lua function with a help text that the console can call. Defined as a global (or
// function-local static) object; it registers itself with the console interpreter, or waits in
// a pending list until the interpreter exists. Shared with the game module: field order fixed.
class ConFuncT
{
public:
    ConFuncT(const std::string& Name, lua_CFunction Function, int Flags, const std::string& Description);
    ~ConFuncT();

    ConFuncT(const ConFuncT&) = delete;
    ConFuncT& operator=(const ConFuncT&) = delete;

    const std::string& GetName() const        { return Name; }
    const std::string& GetDescription() const { return Description; }
    int                GetFlags() const       { return Flags; }
    lua_CFunction      GetLuaCFunction() const { return Function; }

    // Registers the functions constructed so far with ConsoleInterpreter, in construction order;
    // later ones register at once. A second call does nothing.
    static void RegisterStaticList();

private:
    std::string   Name;
    std::string   Description;
    int           Flags;
    lua_CFunction Function;
};

#endif
