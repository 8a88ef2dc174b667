#include "ConsoleInterpreterImpl.hpp"

#include "Console.hpp"
#include "ConsoleHelp.hpp"
#include "ConsoleLuaLib.hpp"
#include "ConFunc.hpp"
#include "ConVar.hpp"
#include "ConVarLua.hpp"
#include "InstructionGuard.hpp"
#include "StandardLuaLibs.hpp"

#include <lua.hpp>

#include <new>

namespace
{
    // Registry keys: their addresses are unique light userdata.
    char ImplKey;
    char GlobalsKey;

    template<class RecordT> long IndexOf(const ArrayT<RecordT*>& List, const RecordT* Record)
    {
        for (unsigned long i = 0; i < List.Size(); i++)
            if (List[i] == Record) return long(i);
        return -1;
    }

    template<class RecordT> RecordT* FindByName(const ArrayT<RecordT*>& List, const std::string& Name)
    {
        for (unsigned long i = 0; i < List.Size(); i++)
            if (List[i]->GetName() == Name) return List[i];
        return nullptr;
    }

    void WarnDuplicate(const char* Kind, const std::string& Name)
    {
        zn::Console->Warning(std::string("Duplicate definition attempt:\n") + Kind + " with name \""
                             + Name + "\" already defined!\n");
    }

    // Whether Record may be appended: not yet there, and no other record of its name, of its own
    // kind or of the other one (which is reported; the first one stays). A function and a
    // variable of one name would cut each other off: the function's global hides the variable
    // from the mediator, and giving up the variable's name removes the function.
    template<class RecordT, class OtherT>
    bool IsNewName(const ArrayT<RecordT*>& List, const RecordT* Record, const char* Kind, const ArrayT<OtherT*>& Others)
    {
        for (unsigned long i = 0; i < List.Size(); i++)
        {
            if (List[i] == Record) return false;
            if (List[i]->GetName() == Record->GetName())
            {
                WarnDuplicate(Kind, Record->GetName());
                return false;
            }
        }
        if (FindByName(Others, Record->GetName()) != nullptr)
        {
            WarnDuplicate(Kind, Record->GetName());
            return false;
        }
        return true;
    }

    void SetRegistry(lua_State* L, const void* Key)   // sets registry[Key] to the value on top and pops it
    {
        lua_pushlightuserdata(L, const_cast<void*>(Key));
        lua_insert(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }

    void GetRegistry(lua_State* L, const void* Key)
    {
        lua_pushlightuserdata(L, const_cast<void*>(Key));
        lua_rawget(L, LUA_REGISTRYINDEX);
    }

    // __index(table, key): a console variable's value; any other name that is not in the table
    // is an error, so that a typo never reads as nil.
    int MediatorIndex(lua_State* L)
    {
        const char* Key = luaL_checklstring(L, 2, nullptr);
        const ConVarT* Var = ConsoleInterpreterImplT::FromState(L)->FindVar(Key);

        if (Var == nullptr) return luaL_error(L, "Unknown identifier \"%s\".\n", Key);
        zn::ConVarLua::PushValue(L, *Var);
        return 1;
    }

    // __newindex(table, key, value): sets a console variable, or stores a plain global raw.
    int MediatorNewIndex(lua_State* L)
    {
        luaL_checklstring(L, 2, nullptr);   // a number key is stored under its string form
        ConVarT* Var = ConsoleInterpreterImplT::FromState(L)->FindVar(lua_tostring(L, 2));

        if (Var == nullptr)
        {
            lua_settop(L, 3);
            lua_rawset(L, 1);
            return 0;
        }
        zn::ConVarLua::SetFromValue(L, 3, *Var);
        return 0;
    }

    // getmetatable(object), but code that runs on behalf of a guarded script gets nil for a
    // userdata (a file, a proxy): a "__gc" that it put into the metatable would run later where
    // no guard reaches it (Lua runs finalizers without hooks), at the latest when the
    // interpreter closes.
    int GetMetatable(lua_State* L)
    {
        luaL_checkany(L, 1);
        if (zn::InstructionGuardT::IsGuarding(L) && lua_type(L, 1) == LUA_TUSERDATA)
        {
            lua_pushnil(L);
            return 1;
        }
        lua_settop(L, 1);
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_call(L, 1, 1);
        return 1;
    }

    // Calls the compiled command on top of L, bounded when it runs on behalf of a guarded script.
    // It runs on the interpreter's own thread even then, so that Lua's limit of nested C calls
    // holds for commands that run commands.
    int CallCommand(lua_State* L)
    {
        if (!zn::InstructionGuardT::IsAnyRunning()) return lua_pcall(L, 0, 0, 0);

        const zn::InstructionGuardT Guard(L, zn::InstructionGuardT::OnBehalfBudget());
        return lua_pcall(L, 0, 0, 0);
    }

    ConFuncT ConFunc_help("help", zn::ConsoleHelp, 0x1, "Provides help on the given function or variable.");
    ConFuncT ConFunc_list("list", zn::ConsoleList, 0x1, "Lists all console functions and variables, or only those matching a given prefix.");
}

ConsoleInterpreterImplT::ConsoleInterpreterImplT()
    : LuaState(Memory.NewState())
{
    if (LuaState == nullptr) throw std::bad_alloc();
    lua_State* L = LuaState;
    Memory.SetState(L);

    zn::OpenStandardLuaLibs(L);
    zn::InstructionGuardT::RegisterLuaFunctions(L);
    lua_getglobal(L, "getmetatable");
    lua_pushcclosure(L, GetMetatable, 1);
    lua_setglobal(L, "getmetatable");
    RegisterConsoleLuaLib(L);

    lua_getglobal(L, "_G");
    if (!lua_istable(L, -1))
    {
        if (!lua_isnil(L, -1))
            zn::Console->Warning(FormatString("Global variable \"%s\" is not a table or nil, but a \"%s\" - overwriting with table.\n",
                                              "_G", luaL_typename(L, -1)));
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setglobal(L, "_G");
    }

    lua_pushlightuserdata(L, this);
    SetRegistry(L, &ImplKey);
    lua_pushvalue(L, -1);
    SetRegistry(L, &GlobalsKey);

    luaL_newmetatable(L, "ConVars_Mediator");
    lua_pushcfunction(L, MediatorIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, MediatorNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
    Memory.SetBaseline();
}

ConsoleInterpreterImplT::~ConsoleInterpreterImplT()
{
    lua_close(LuaState);

    // A way out of the program that skipped the start-up code's clean-up must not leave the
    // records' destructors a dangling interpreter.
    if (ConsoleInterpreter == this) ConsoleInterpreter = nullptr;
}

ConsoleInterpreterImplT* ConsoleInterpreterImplT::FromState(lua_State* L)
{
    GetRegistry(L, &ImplKey);
    ConsoleInterpreterImplT* Impl = static_cast<ConsoleInterpreterImplT*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return Impl;
}

void ConsoleInterpreterImplT::PushGlobalsTable(lua_State* L)
{
    GetRegistry(L, &GlobalsKey);
}

void ConsoleInterpreterImplT::Register(ConFuncT* Func)
{
    if (!IsNewName(RegisteredFuncs, Func, "Console function", RegisteredVars)) return;

    RegisteredFuncs.PushBack(Func);
    lua_State* L = LuaState;
    PushGlobalsTable(L);
    lua_pushstring(L, Func->GetName().c_str());
    lua_pushcfunction(L, Func->GetLuaCFunction());
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void ConsoleInterpreterImplT::Register(ConVarT* Var)
{
    if (!IsNewName(RegisteredVars, Var, "Console variable", RegisteredFuncs)) return;

    RegisteredVars.PushBack(Var);

    // A plain global of that name (assigned, for example, by "config.lua" before a module
    // registered the variable) becomes the variable's value.
    lua_State* L = LuaState;
    PushGlobalsTable(L);
    lua_pushstring(L, Var->GetName().c_str());
    lua_rawget(L, -2);
    if (!lua_isnil(L, -1))
    {
        if (!zn::ConVarLua::SetFromValue(L, -1, *Var))
            zn::Console->Warning("Cannot convert the default value for " + Var->GetName() + " to type \"string\".\n");

        lua_pushstring(L, Var->GetName().c_str());
        lua_pushnil(L);
        lua_rawset(L, -4);
    }
    lua_pop(L, 2);
}

// Only a record that was registered gives up its name: a refused duplicate must not cut the
// record that holds the name off from Lua.
void ConsoleInterpreterImplT::Unregister(ConFuncT* Func)
{
    const long i = IndexOf(RegisteredFuncs, Func);
    if (i < 0) return;

    RegisteredFuncs.RemoveAt(i);
    lua_State* L = LuaState;
    PushGlobalsTable(L);
    lua_pushstring(L, Func->GetName().c_str());
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// The value stays behind as a plain global, so that a variable of that name registered later
// (a game module loaded again) takes it over.
void ConsoleInterpreterImplT::Unregister(ConVarT* Var)
{
    const long i = IndexOf(RegisteredVars, Var);
    if (i < 0) return;

    RegisteredVars.RemoveAt(i);
    lua_State* L = LuaState;
    PushGlobalsTable(L);
    lua_pushstring(L, Var->GetName().c_str());
    zn::ConVarLua::PushValue(L, *Var);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

ConFuncT* ConsoleInterpreterImplT::FindFunc(const std::string& Name)
{
    return FindByName(RegisteredFuncs, Name);
}

ConVarT* ConsoleInterpreterImplT::FindVar(const std::string& Name)
{
    return FindByName(RegisteredVars, Name);
}

// A command that a guarded script runs (through "ci", or a console function that it called) is
// bounded as the script is: an endless loop in it, or more memory than ConsoleMemoryT allows,
// fails the command, and the script goes on under its own guard. So is a command that the engine
// issues itself (zn::RunEngineCommand). The user's own commands, config files and the remote
// console run unbounded.
bool ConsoleInterpreterImplT::RunCommand(const std::string& Input)
{
    lua_State* L = LuaState;
    const bool OnBehalfOfScript = zn::InstructionGuardT::IsAnyRunning();
    const bool Succeeded = luaL_loadstring(L, Input.c_str()) == 0 && CallCommand(L) == 0;

    if (!Succeeded)
    {
        const char* Message = lua_tostring(L, -1);
        zn::Console->Print(std::string(Message ? Message : "Unknown error.") + "\n");
        lua_pop(L, 1);
    }

    // What the user's own commands leave in the state counts as theirs.
    if (!OnBehalfOfScript) Memory.SetBaseline();
    return Succeeded;
}
