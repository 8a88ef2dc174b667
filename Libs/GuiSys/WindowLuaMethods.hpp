#ifndef ZN_GUISYS_WINDOWLUAMETHODS_HPP
#define ZN_GUISYS_WINDOWLUAMETHODS_HPP

struct lua_State;
struct luaL_Reg;

namespace zn::GuiSys
{
    // The Lua methods of WindowT tables: fields by name, interpolations, names, children, and the
    // collection of the window. Bad arguments raise Lua errors; nothing here throws otherwise.
    class WindowLuaMethodsT
    {
    public:
        static const luaL_Reg MethodsList[];   // in registration order, ended by a NULL entry

        // "set", on which the "set" methods of window classes build.
        static int Set(lua_State* L);

    private:
        static int Get(lua_State* L);
        static int Interpolate(lua_State* L);
        static int SetName(lua_State* L);
        static int GetName(lua_State* L);
        static int AddChild(lua_State* L);
        static int RemoveChild(lua_State* L);
        static int Destruct(lua_State* L);
        static int ToString(lua_State* L);
    };
}

#endif
