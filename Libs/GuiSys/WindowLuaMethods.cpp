/*
 * Implements what scripts can do with a window's table: read and write fields by name, queue
 * interpolations, name windows, build the window tree and release windows. Apart from Destruct(),
 * which gets the userdata, the methods first turn argument 1 into a WindowT through CheckWindow(),
 * which raises a Lua error on a mismatch. The tree is kept twice, as C++ pointers and as
 * references between the Lua tables, and AddChild() and RemoveChild() must change both together.
 * Destruct() shares the window's RefCount and IsOrphaned with WindowPtrT to settle who deletes it.
 */
#include "GuiSys/WindowLuaMethods.hpp"

#include "GuiSys/GuiMan.hpp"
#include "GuiSys/Window.hpp"
#include "GuiSys/WindowLua.hpp"

#include <lua.hpp>

#include <string>

using namespace zn::GuiSys;

// The list is registered into a metatable that is its own "__index", so "__gc" and "__tostring"
// can also be called by scripts like ordinary methods.
const luaL_Reg WindowLuaMethodsT::MethodsList[] = {
    { "set",         WindowLuaMethodsT::Set },
    { "get",         WindowLuaMethodsT::Get },
    { "interpolate", WindowLuaMethodsT::Interpolate },
    { "SetName",     WindowLuaMethodsT::SetName },
    { "GetName",     WindowLuaMethodsT::GetName },
    { "AddChild",    WindowLuaMethodsT::AddChild },
    { "RemoveChild", WindowLuaMethodsT::RemoveChild },
    { "__gc",        WindowLuaMethodsT::Destruct },
    { "__tostring",  WindowLuaMethodsT::ToString },
    { nullptr,       nullptr }
};

namespace
{
    // These fields hold strong references, parent to child and child to parent, so a tree stays
    // reachable as long as one of its tables is. Lua's collector copes with the cycles.
    const char* const ChildrenName = "__children_zn";
    const char* const ParentName   = "__parent_zn";

    // At most this many interpolations of one field wait in the queue.
    constexpr unsigned MaxInterpolationsPerField = 11;

    WindowT* CheckWindow(lua_State* L, int ArgNr)
    {
        return WindowLua::CheckArg(L, ArgNr, WindowT::TypeInfo);
    }

    int UnknownField(lua_State* L, const std::string& Name)
    {
        return luaL_argerror(L, 2, ("unknown field '" + Name + "'").c_str());
    }

    // The field of that name, or NULL; never adds an entry to the map.
    const MemberVarT* FindField(WindowT& Window, const std::string& Name)
    {
        const auto It = Window.MemberVars.find(Name);
        return It == Window.MemberVars.end() ? nullptr : &It->second;
    }

    // Only for fields whose Type is one of the float kinds; the cast itself checks nothing.
    float* Floats(const MemberVarT& Var) { return static_cast<float*>(Var.Member); }
}

// The stack holds the window at 1, the field's name at 2 and the values from 3 on. MemberVars is
// searched first, so an entry there takes precedence over the special names below.
int WindowLuaMethodsT::Set(lua_State* L)
{
    WindowT* const    Window = CheckWindow(L, 1);
    const std::string Name   = luaL_checkstring(L, 2);

    if (const MemberVarT* Var = FindField(*Window, Name))
    {
        switch (Var->Type)
        {
            case MemberVarT::TYPE_FLOAT:  Floats(*Var)[0] = float(luaL_checknumber(L, 3)); break;
            case MemberVarT::TYPE_FLOAT2: for (int i = 0; i < 2; i++) Floats(*Var)[i] = float(luaL_checknumber(L, 3 + i)); break;
            case MemberVarT::TYPE_FLOAT4: for (int i = 0; i < 4; i++) Floats(*Var)[i] = float(luaL_checknumber(L, 3 + i)); break;
            case MemberVarT::TYPE_INT:    *static_cast<int*>(Var->Member) = int(luaL_checkinteger(L, 3)); break;

            // In Lua the number 0 counts as true, so numbers are compared with 0 instead: 0 and
            // the string "0" give false, 1 gives true. Other values follow Lua's own rule, where
            // only nil and false are false.
            case MemberVarT::TYPE_BOOL:
                *static_cast<bool*>(Var->Member) = lua_isnumber(L, 3) ? lua_tonumber(L, 3) != 0.0 : bool(lua_toboolean(L, 3));
                break;

            case MemberVarT::TYPE_STRING:
            {
                // Numbers are converted to text; for nil, a boolean or a table lua_tostring()
                // returns NULL, and the field becomes empty.
                const char* s = lua_tostring(L, 3);
                *static_cast<std::string*>(Var->Member) = s ? s : "";
                break;
            }
        }
        return 0;
    }

    if (Name == "backMaterial")
    {
        Window->SetBackMaterial(luaL_checkstring(L, 3));
        return 0;
    }

    if (Name == "font")
    {
        const char* FontName = luaL_checkstring(L, 3);
        // Without a GUI manager the font becomes NULL, and Render() then skips the text.
        Window->Font = GuiManager ? GuiManager->GetFontByName(FontName) : nullptr;
        return 0;
    }

    return UnknownField(L, Name);
}

// The return value tells Lua how many results were pushed, so a TYPE_FLOAT4 field arrives in the
// script as four separate numbers, not as a table.
int WindowLuaMethodsT::Get(lua_State* L)
{
    WindowT* const    Window = CheckWindow(L, 1);
    const std::string Name   = luaL_checkstring(L, 2);
    const MemberVarT* Var    = FindField(*Window, Name);

    if (Var == nullptr) return UnknownField(L, Name);

    switch (Var->Type)
    {
        case MemberVarT::TYPE_FLOAT:  lua_pushnumber(L, Floats(*Var)[0]); return 1;
        case MemberVarT::TYPE_FLOAT2: for (int i = 0; i < 2; i++) lua_pushnumber(L, Floats(*Var)[i]); return 2;
        case MemberVarT::TYPE_FLOAT4: for (int i = 0; i < 4; i++) lua_pushnumber(L, Floats(*Var)[i]); return 4;
        case MemberVarT::TYPE_INT:    lua_pushinteger(L, *static_cast<int*>(Var->Member)); return 1;
        case MemberVarT::TYPE_BOOL:   lua_pushboolean(L, *static_cast<bool*>(Var->Member)); return 1;
        case MemberVarT::TYPE_STRING: lua_pushstring(L, static_cast<std::string*>(Var->Member)->c_str()); return 1;
    }
    return 0;
}

int WindowLuaMethodsT::Interpolate(lua_State* L)
{
    WindowT* const    Window = CheckWindow(L, 1);
    const std::string Name   = luaL_checkstring(L, 2);
    const MemberVarT* Var    = FindField(*Window, Name);

    if (Var == nullptr) return UnknownField(L, Name);
    // An interpolation drives a single float through one pointer, so the vector kinds are refused
    // as well.
    if (Var->Type != MemberVarT::TYPE_FLOAT)
        return luaL_error(L, "Cannot interpolate over field '%s', it is not of type 'float'.", Name.c_str());

    InterpolationT IP;
    // The member's address also identifies the field in the queue, which the search below relies
    // on.
    IP.Value      = Floats(*Var);
    IP.StartValue = float(luaL_checknumber(L, 3));
    IP.EndValue   = float(luaL_checknumber(L, 4));
    // An argument of 250 is stored as 0.25.
    IP.TotalTime  = float(luaL_checknumber(L, 5) / 1000.0);

    // Make room for the new one: the oldest of a full queue of this field goes.
    unsigned Count = 0;
    // Runs from the newest entry to the oldest and counts only those of this field. With 11
    // waiting, the eleventh match is the oldest; it is removed, 10 remain, and the new one makes
    // 11 again. Entries of other fields keep their places.
    for (unsigned long i = Window->PendingInterp.Size(); i-- > 0;)
        if (Window->PendingInterp[i].Value == IP.Value && ++Count == MaxInterpolationsPerField)
        {
            Window->PendingInterp.RemoveAtAndKeepOrder(i);
            break;
        }

    Window->PendingInterp.PushBack(IP);
    return 0;
}

int WindowLuaMethodsT::SetName(lua_State* L)
{
    WindowT* const Window = CheckWindow(L, 1);
    Window->Name = luaL_checkstring(L, 2);
    return 0;
}

int WindowLuaMethodsT::GetName(lua_State* L)
{
    const WindowT* const Window = CheckWindow(L, 1);
    lua_pushstring(L, Window->Name.c_str());
    return 1;
}

// The checks come before any change, so a refused call leaves both windows as they were. If A
// holds B and B holds C, adding A to C walks C, B, A and finds the child there; as the walk starts
// at the parent itself, adding A to A fails too.
int WindowLuaMethodsT::AddChild(lua_State* L)
{
    WindowT* const Parent = CheckWindow(L, 1);
    WindowT* const Child  = CheckWindow(L, 2);

    if (Child->Parent) return luaL_argerror(L, 2, "child window already has a parent, use RemoveChild() first");

    // A window among its own descendants would make every walk of the tree endless.
    for (const WindowT* W = Parent; W; W = W->Parent)
        if (W == Child) return luaL_argerror(L, 2, "a window cannot become a child of itself or of its descendants");

    Parent->Children.PushBack(Child);
    Child->Parent = Parent;

    lua_pushstring(L, ChildrenName);
    lua_rawget(L, 1);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushstring(L, ChildrenName);
        lua_pushvalue(L, -2);
        lua_rawset(L, 1);
    }
    // Keyed by the child's address, so RemoveChild() can clear the entry without a search. The
    // value is the child's table, which keeps its userdata, and so the window, from being
    // collected.
    lua_pushlightuserdata(L, Child);
    lua_pushvalue(L, 2);
    lua_rawset(L, -3);
    lua_pop(L, 1);

    lua_pushstring(L, ParentName);
    lua_pushvalue(L, 1);
    lua_rawset(L, 2);
    return 0;
}

int WindowLuaMethodsT::RemoveChild(lua_State* L)
{
    WindowT* const Parent = CheckWindow(L, 1);
    WindowT* const Child  = CheckWindow(L, 2);

    if (Child->Parent != Parent) return luaL_argerror(L, 2, "window is the child of another parent");

    unsigned long Index = 0;
    while (Index < Parent->Children.Size() && Parent->Children[Index] != Child) Index++;
    if (Index == Parent->Children.Size()) return luaL_argerror(L, 2, "window not found among the children of its parent");

    // Order matters because Render() draws the children in array order.
    Parent->Children.RemoveAtAndKeepOrder(Index);
    Child->Parent = nullptr;

    lua_pushstring(L, ChildrenName);
    lua_rawget(L, 1);
    if (lua_istable(L, -1))
    {
        lua_pushlightuserdata(L, Child);
        lua_pushnil(L);
        // Storing nil drops the parent's reference. From here on the child lives only as long as a
        // script, a WindowPtrT or another table refers to it.
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);

    // Without this the removed child would keep its former parent's table reachable.
    lua_pushstring(L, ParentName);
    lua_pushnil(L);
    lua_rawset(L, 2);
    return 0;
}

int WindowLuaMethodsT::Destruct(lua_State* L)
{
    // Scripts can call the method too, with anything: only a window's own userdata is taken.
    WindowT** const UserData = WindowLua::ToUserData(L, 1, WindowT::TypeInfo);
    if (UserData == nullptr) return luaL_error(L, "NULL userdata in __gc handler.");

    // Once a script freed the window itself, the collector meets the empty userdata again; an
    // error from the collector would reach engine code outside of any protected call.
    if (*UserData == nullptr) return 0;

    // Engine code still holds the window (a script took the userdata out of its table, or
    // calls the method itself): the engine's last reference deletes it instead.
    if ((*UserData)->RefCount > 0)
    {
        (*UserData)->IsOrphaned = true;
        *UserData = nullptr;
        // If two WindowPtrT hold the window, RefCount is 2: the first release lowers it to 1, the
        // second to 0, and WindowPtrT::Release() then sees IsOrphaned and deletes it.
        return 0;
    }

    delete *UserData;
    *UserData = nullptr;
    return 0;
}

int WindowLuaMethodsT::ToString(lua_State* L)
{
    const WindowT* const Window = CheckWindow(L, 1);
    lua_pushfstring(L, "A gui window with name \"%s\".", Window->Name.c_str());
    return 1;
}
