/*
 * Carries values between the Lua stack and console variables. Reading switches on the variable's
 * type and pushes the matching Lua value; writing converts the stack value to that type first and
 * leaves range and allowed-value checks to the variable's setters.
 */
#include "ConVarLua.hpp"

#include "ConVar.hpp"

#include <climits>
#include <cmath>

bool zn::ConVarLua::ToString(lua_State* L, int Index, std::string& Out)
{
    if (!lua_isstring(L, Index)) return false;

    lua_pushvalue(L, Index);   // converting a copy keeps a number key usable for lua_next
    size_t Len = 0;
    const char* s = lua_tolstring(L, -1, &Len);
    Out.assign(s, Len);
    lua_pop(L, 1);
    return true;
}

int zn::ConVarLua::ToInt(lua_State* L, int Index)
{
    const double d = lua_tonumber(L, Index);

    // The limits are tested before the cast, since casting NaN or an out-of-range double to int is
    // undefined. 1e10 gives INT_MAX, -2.9 gives -2.
    if (std::isnan(d)) return 0;
    if (d <= double(INT_MIN)) return INT_MIN;
    if (d >= double(INT_MAX)) return INT_MAX;
    return int(d);   // truncates toward zero, as lua_tointeger does
}

bool zn::ConVarLua::ToBool(lua_State* L, int Index)
{
    // Lua itself treats 0 as true, so numbers are tested first: 0, "0" and 0.5 (truncated to 0)
    // all give false.
    if (lua_isnumber(L, Index)) return ToInt(L, Index) != 0;
    return lua_toboolean(L, Index) != 0;
}

void zn::ConVarLua::PushValue(lua_State* L, const ConVarT& Var)
{
    switch (Var.GetType())
    {
        case ConVarT::STRING:  lua_pushlstring(L, Var.GetValueString().data(), Var.GetValueString().size()); break;
        case ConVarT::INTEGER: lua_pushinteger(L, Var.GetValueInt()); break;
        case ConVarT::BOOL:    lua_pushboolean(L, Var.GetValueBool()); break;
        case ConVarT::DOUBLE:  lua_pushnumber(L, Var.GetValueDouble()); break;
    }
}

bool zn::ConVarLua::SetFromValue(lua_State* L, int Index, ConVarT& Var)
{
    switch (Var.GetType())
    {
        case ConVarT::STRING:
        {
            std::string s;
            const bool HasString = ToString(L, Index, s);
            // Runs even without a string form, so "" still has to pass the allowed values.
            Var.SetValue(s);
            return HasString;
        }
        case ConVarT::INTEGER: Var.SetValue(ToInt(L, Index)); break;
        case ConVarT::BOOL:    Var.SetValue(ToBool(L, Index)); break;
        case ConVarT::DOUBLE:  Var.SetValue(double(lua_tonumber(L, Index))); break;
    }
    return true;
}
