#ifndef ZN_GUISYS_WINDOWLUA_HPP
#define ZN_GUISYS_WINDOWLUA_HPP

struct lua_State;
namespace zn::TypeSys { class TypeInfoT; }

namespace zn::GuiSys
{
    class WindowT;

    // How windows live in a GUI's Lua state. Each window is a table whose field "__userdata_zn"
    // is a full userdata holding the WindowT pointer; the metatable of its class (a registry
    // entry under the class name) is set on both. The registry table "__windows_list_zn", with
    // weak values, maps each window's address to its table. The userdata owns the window: its
    // "__gc" deletes it.
    namespace WindowLua
    {
        // Creates the metatable of every registered window class, a base before its derived
        // classes: "__index" is the metatable itself, the class's methods are in it, and the
        // base class's metatable is its metatable. Metamethods, which Lua never looks up through
        // "__index", are copied down from the base when a class has none of its own.
        void CreateClassMetatables(lua_State* L);

        // Pushes the new table of a window that has none yet; the table now owns the window.
        void PushNewTable(lua_State* L, WindowT* Window);

        // Pushes the window's table, or nil when it has none (any more); true when pushed.
        bool PushTable(lua_State* L, const WindowT* Window);

        // The pointer slot of the userdata at Index when the userdata carries the metatable of
        // class Type or of a class derived from it, else NULL.
        WindowT** ToUserData(lua_State* L, int Index, const TypeSys::TypeInfoT& Type);

        // The window of the table at ArgNr, which must be of class Type or derived from it;
        // raises the Lua error of the mismatch otherwise.
        WindowT* CheckArg(lua_State* L, int ArgNr, const TypeSys::TypeInfoT& Type);

        // The index at ArgNr, which must be below Count; raises "Index out of range." otherwise.
        unsigned long CheckIndex(lua_State* L, int ArgNr, unsigned long Count);

        // The index at ArgNr for an insertion before it, 0 to Count; raises "Insertion index
        // too large." for an index above Count and "Index out of range." for a negative one.
        unsigned long CheckInsertIndex(lua_State* L, int ArgNr, unsigned long Count);

        // Reads the colour r, g, b [, a] from the arguments that start at FirstArgNr; a missing
        // alpha is 1.
        void CheckColor(lua_State* L, int FirstArgNr, float Color[4]);
    }
}

#endif
