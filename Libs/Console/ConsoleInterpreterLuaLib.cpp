#include "ConsoleInterpreterLuaLib.hpp"

#include "ConsoleInterpreter.hpp"
#include "ConVar.hpp"
#include "ConVarLua.hpp"

#include <lua.hpp>

namespace
{
    ConVarT* FindVar(lua_State* L)
    {
        const char* Name = luaL_checkstring(L, 1);
        return ConsoleInterpreter ? ConsoleInterpreter->FindVar(Name) : nullptr;
    }

    // ci.GetValue(name): the variable's value, or nothing for an unknown name.
    int GetValue(lua_State* L)
    {
        const ConVarT* Var = FindVar(L);
        if (Var == nullptr) return 0;
        zn::ConVarLua::PushValue(L, *Var);
        return 1;
    }

    // ci.SetValue(name, value). Unlike an assignment in the console, a value without a string
    // form gives a string variable the text "NULL", and only a boolean is taken by its truth
    // for a bool variable: anything else goes by its integer value.
    int SetValue(lua_State* L)
    {
        ConVarT* Var = FindVar(L);
        if (Var == nullptr) return 0;

        switch (Var->GetType())
        {
            case ConVarT::STRING:
            {
                std::string s;
                if (zn::ConVarLua::ToString(L, 2, s)) Var->SetValue(s);
                else Var->SetValue(static_cast<const char*>(nullptr));
                break;
            }
            case ConVarT::BOOL:
                Var->SetValue(lua_isboolean(L, 2) ? lua_toboolean(L, 2) != 0 : zn::ConVarLua::ToInt(L, 2) != 0);
                break;
            default:
                zn::ConVarLua::SetFromValue(L, 2, *Var);
                break;
        }
        return 0;
    }

    // ci.LineCompletion(line): the completion text and a table of all candidate names.
    int LineCompletion(lua_State* L)
    {
        const char* LineBegin = luaL_checkstring(L, 1);
        ArrayT<std::string> Completions;
        const std::string Completion = ConsoleInterpreter ? ConsoleInterpreter->LineCompletion(LineBegin, Completions) : "";

        lua_pushlstring(L, Completion.data(), Completion.size());
        lua_newtable(L);
        for (unsigned long i = 0; i < Completions.Size(); i++)
        {
            lua_pushlstring(L, Completions[i].data(), Completions[i].size());
            lua_rawseti(L, -2, int(i + 1));
        }
        return 2;
    }

    // ci.RunCommand(command): true if the command ran without error.
    int RunCommand(lua_State* L)
    {
        const char* Command = luaL_checkstring(L, 1);
        lua_pushboolean(L, ConsoleInterpreter != nullptr && ConsoleInterpreter->RunCommand(Command));
        return 1;
    }
}

void RegisterConsoleInterpreterLuaLib(lua_State* L)
{
    static const luaL_Reg Functions[] =
    {
        { "GetValue",       GetValue },
        { "SetValue",       SetValue },
        { "LineCompletion", LineCompletion },
        { "RunCommand",     RunCommand },
        { nullptr,          nullptr }
    };

    luaL_register(L, "ci", Functions);
    lua_pop(L, 1);
}
