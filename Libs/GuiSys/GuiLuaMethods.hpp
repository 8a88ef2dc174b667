#ifndef ZN_GUISYS_GUILUAMETHODS_HPP
#define ZN_GUISYS_GUILUAMETHODS_HPP

struct lua_State;
struct luaL_Reg;

namespace zn::GuiSys
{
    class GuiImplT;

    // The "gui" object of a GUI's Lua state: a table whose field "__userdata_zn" is a full
    // userdata holding the GuiImplT pointer, with the metatable "zn::GuiSys::GuiT" on both, and
    // the methods scripts call on it. Bad arguments raise Lua errors; nothing here throws
    // otherwise, and the object owns nothing.
    class GuiLuaMethodsT
    {
    public:
        static constexpr const char* MetatableName = "zn::GuiSys::GuiT";

        // Creates the metatable with the methods in the registry.
        static void CreateMetatable(lua_State* L);

        // Pushes a new "gui" object for the GUI.
        static void PushGuiObject(lua_State* L, GuiImplT* Gui);

        static const luaL_Reg MethodsList[];   // in registration order, ended by a NULL entry

    private:
        static GuiImplT& CheckGui(lua_State* L);

        static int Activate(lua_State* L);
        static int Close(lua_State* L);
        static int SetInteractive(lua_State* L);
        static int SetFullCover(lua_State* L);
        static int SetMousePos(lua_State* L);
        static int SetMouseMat(lua_State* L);
        static int ShowMouse(lua_State* L);
        static int SetFocus(lua_State* L);
        static int HasValidEntity(lua_State* L);
        static int GetEntityName(lua_State* L);
        static int SetRootWindow(lua_State* L);
        static int CreateNewWindow(lua_State* L);
        static int FindWindow(lua_State* L);
        static int RegisterThread(lua_State* L);
        static int ToString(lua_State* L);
    };
}

#endif
