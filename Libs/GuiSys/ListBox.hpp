#ifndef ZN_GUISYS_LISTBOX_HPP
#define ZN_GUISYS_LISTBOX_HPP

#include "GuiSys/Window.hpp"

namespace zn::GuiSys
{
    // A list box: rows of text, one plain window per row laid out from its top, with one
    // selected row that the cursor keys and left clicks move, telling the script through
    // "OnSelectionChanged". It owns its rows, which are not among its children and have no Lua
    // tables; like every window, it is owned by its own Lua table.
    class ListBoxT : public WindowT
    {
    public:
        explicit ListBoxT(const CreateParamsT& Params);
        ListBoxT(const ListBoxT& ListBox, bool Recursive);
        ~ListBoxT() override;

        ListBoxT* Clone(bool Recursive) const override;
        void Render() const override;
        bool OnInputEvent(const MouseEventT& ME, float PosX, float PosY) override;
        bool OnInputEvent(const KeyboardEventT& KE) override;
        const TypeSys::TypeInfoT* GetType() const override;

        // A new row with the text before index Index (0 to the number of rows).
        void InsertRow(unsigned long Index, const std::string& RowText);
        void ClearRows();

        // The selected row, or -1 when SelectedRow is no valid index.
        int GetSelection() const;

        // RowHeight = h, or -h line spacings of the font for a negative h; every row follows.
        void SetRowHeight(float h);

        static const TypeSys::TypeInfoT TypeInfo;
        static void* CreateInstance(const TypeSys::CreateParamsT& Params);   // returns a WindowT*

        ArrayT<WindowT*> Rows;   // owned, each with the list box as its Parent
        int              SelectedRow = -1;
        float            RowHeight = 20.0f;
        float            OddRowBgColor[4]  = { 0.3f, 0.3f, 0.3f, 0.3f };
        float            EvenRowBgColor[4] = { 0.4f, 0.4f, 0.4f, 0.4f };
        float            RowTextColor[4]   = { 0.0f, 1.0f, 0.0f, 1.0f };
        float            SelRowBgColor[4]  = { 0.8f, 0.8f, 0.8f, 0.8f };
        float            SelRowTextColor[4] = { 0.0f, 0.0f, 1.0f, 1.0f };

    private:
        void FillListBoxMemberVars();
        void LayOutRows();

        // Selects the row when it is not selected yet, and calls "OnSelectionChanged".
        void ChangeSelection(int Index);

        static ListBoxT* CheckListBox(lua_State* L);
        static int Clear(lua_State* L);
        static int Append(lua_State* L);
        static int Insert(lua_State* L);
        static int GetNumRows(lua_State* L);
        static int GetRowText(lua_State* L);
        static int SetRowText(lua_State* L);
        static int LuaGetSelection(lua_State* L);
        static int LuaSetSelection(lua_State* L);
        static int GetRowHeight(lua_State* L);
        static int LuaSetRowHeight(lua_State* L);
        static int SetOddRowBgColor(lua_State* L);
        static int SetEvenRowBgColor(lua_State* L);
        static int SetRowTextColor(lua_State* L);
        static int SetSelRowBgColor(lua_State* L);
        static int SetSelRowTextColor(lua_State* L);

        static const luaL_Reg MethodsList[];
    };
}

#endif
