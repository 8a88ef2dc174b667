/*
 * Keeps a list of text rows, positions and draws them, and moves one selection over them by key,
 * click or script. The input handlers work out a row index and pass it to ChangeSelection, which
 * tells the script, while the Lua functions take the list box from argument 1 and work on the same
 * members. SelectedRow may hold an index that is not valid, so decisions rest on GetSelection. The
 * rows are not children of the window, so drawing, copying and deleting them is done here.
 */
#include "GuiSys/ListBox.hpp"

#include "GuiSys/GlyphFont.hpp"
#include "GuiSys/SelectionKeys.hpp"
#include "GuiSys/WindowLua.hpp"

#include "Window/KeyboardEvent.hpp"
#include "Window/MouseEvent.hpp"

#include <lua.hpp>

#include <algorithm>

using namespace zn::GuiSys;

const luaL_Reg ListBoxT::MethodsList[] = {
    { "Clear",              ListBoxT::Clear },
    { "Append",             ListBoxT::Append },
    { "Insert",             ListBoxT::Insert },
    { "GetNumRows",         ListBoxT::GetNumRows },
    { "GetRowText",         ListBoxT::GetRowText },
    { "SetRowText",         ListBoxT::SetRowText },
    { "GetSelection",       ListBoxT::LuaGetSelection },
    { "SetSelection",       ListBoxT::LuaSetSelection },
    { "GetRowHeight",       ListBoxT::GetRowHeight },
    { "SetRowHeight",       ListBoxT::LuaSetRowHeight },
    { "SetOddRowBgColor",   ListBoxT::SetOddRowBgColor },
    { "SetEvenRowBgColor",  ListBoxT::SetEvenRowBgColor },
    { "SetRowTextColor",    ListBoxT::SetRowTextColor },
    { "SetSelRowBgColor",   ListBoxT::SetSelRowBgColor },
    { "SetSelRowTextColor", ListBoxT::SetSelRowTextColor },
    { nullptr,              nullptr }   // "__gc" is WindowT's
};

const zn::TypeSys::TypeInfoT ListBoxT::TypeInfo(GetWindowTIM(), "ListBoxT", "WindowT", ListBoxT::CreateInstance, ListBoxT::MethodsList);

void* ListBoxT::CreateInstance(const TypeSys::CreateParamsT& Params)
{
    // The pointer travels as void*, so it has to become a WindowT* first: that is the type the
    // receiver takes it for.
    return static_cast<WindowT*>(new ListBoxT(static_cast<const CreateParamsT&>(Params)));
}

namespace
{
    void CopyColor(float To[4], const float From[4])
    {
        std::copy(From, From + 4, To);
    }
}

ListBoxT::ListBoxT(const CreateParamsT& Params)
    : WindowT(Params)
{
    FillListBoxMemberVars();
}

// Recursive goes to the base window only. The rows are part of the list box and are cloned either
// way, so the copy shares no row with its source and each can delete its own.
ListBoxT::ListBoxT(const ListBoxT& ListBox, bool Recursive)
    : WindowT(ListBox, Recursive),
      SelectedRow(ListBox.SelectedRow),
      RowHeight(ListBox.RowHeight)
{
    CopyColor(OddRowBgColor,   ListBox.OddRowBgColor);
    CopyColor(EvenRowBgColor,  ListBox.EvenRowBgColor);
    CopyColor(RowTextColor,    ListBox.RowTextColor);
    CopyColor(SelRowBgColor,   ListBox.SelRowBgColor);
    CopyColor(SelRowTextColor, ListBox.SelRowTextColor);

    for (unsigned long i = 0; i < ListBox.Rows.Size(); i++)
    {
        WindowT* const Row = ListBox.Rows[i]->Clone(true);
        Row->Parent = this;
        Rows.PushBack(Row);
    }

    // Binds the script variables to the members of this copy, not to those of its source.
    FillListBoxMemberVars();
}

ListBoxT::~ListBoxT()
{
    ClearRows();
}

ListBoxT* ListBoxT::Clone(bool Recursive) const
{
    return new ListBoxT(*this, Recursive);
}

const zn::TypeSys::TypeInfoT* ListBoxT::GetType() const
{
    return &TypeInfo;
}

void ListBoxT::FillListBoxMemberVars()
{
    // The entry refers to the member itself, so a script that sets "selectedRow" writes it with no
    // range check and no callback.
    MemberVars["selectedRow"] = MemberVarT(SelectedRow);
    MemberVars["rowHeight"]   = MemberVarT(RowHeight);

    AddColorMemberVars("oddRowBgColor", OddRowBgColor);
    AddColorMemberVars("evenRowBgColor", EvenRowBgColor);
    AddColorMemberVars("rowTextColor", RowTextColor);
    AddColorMemberVars("selectedRowBgColor", SelRowBgColor);
    AddColorMemberVars("selectedRowTextColor", SelRowTextColor);
}

// The row is filled in completely before Rows takes over the raw pointer. Its colours are copied
// at this moment, the background by Index alone: 0 and 2 get OddRowBgColor, 1 gets EvenRowBgColor.
// Later insertions or colour changes leave existing rows as they are.
void ListBoxT::InsertRow(unsigned long Index, const std::string& RowText)
{
    auto Row = std::make_unique<WindowT>(CreateParamsT(Gui));

    Row->Parent       = this;
    Row->Text         = RowText;
    Row->TextScale    = TextScale;
    Row->TextAlignVer = MIDDLE;
    Row->Rect[2]      = Rect[2];
    Row->Rect[3]      = RowHeight;
    CopyColor(Row->TextColor, RowTextColor);
    CopyColor(Row->BackColor, Index % 2 == 0 ? OddRowBgColor : EvenRowBgColor);   // the first row is odd

    Rows.InsertAt(Index, Row.release());
    // The rows behind the new one have moved up by one index, so their positions must be set
    // again.
    LayOutRows();
}

void ListBoxT::ClearRows()
{
    for (unsigned long i = 0; i < Rows.Size(); i++) delete Rows[i];
    Rows.Clear();
    // Without rows no index is valid; the script gets no callback for this.
    SelectedRow = -1;
}

void ListBoxT::LayOutRows()
{
    for (unsigned long i = 0; i < Rows.Size(); i++)
    {
        // Positions count from the top of the list box: at height 20, row 2 starts at 40.
        Rows[i]->Rect[1] = RowHeight * float(i);
        Rows[i]->Rect[3] = RowHeight;
    }
}

void ListBoxT::SetRowHeight(float h)
{
    RowHeight = h;
    // With a line spacing of 16, h = -1.5 gives 24; without a font, -h itself becomes the height.
    if (h < 0.0f) RowHeight = Font ? -h * Font->GetLineSpacing(TextScale) : -h;
    LayOutRows();
}

int ListBoxT::GetSelection() const
{
    return Selection::Valid(SelectedRow, Rows.Size());
}

void ListBoxT::ChangeSelection(int Index)
{
    // An invalid SelectedRow compares as -1, so a key that leads from no selection to no selection
    // causes no callback.
    if (Index == GetSelection()) return;

    // Set before the callback, so that a script asking for the selection in "OnSelectionChanged"
    // gets the new one.
    SelectedRow = Index;
    CallLuaMethod("OnSelectionChanged", "i", Index);
}

void ListBoxT::Render() const
{
    WindowT::Render();
    // The base window does not draw the rows, so hiding them takes a check of its own.
    if (!ShowWindow) return;

    const int Sel = GetSelection();
    for (unsigned long i = 0; i < Rows.Size(); i++)
    {
        WindowT& Row = *Rows[i];

        if (int(i) != Sel) { Row.Render(); continue; }

        // The selected row wears the selection colours for this one draw. Its own are kept here
        // and put back, because the row is the only place that holds them.
        float BackColor[4], TextColor[4];
        CopyColor(BackColor, Row.BackColor);
        CopyColor(TextColor, Row.TextColor);
        CopyColor(Row.BackColor, SelRowBgColor);
        CopyColor(Row.TextColor, SelRowTextColor);
        Row.Render();
        CopyColor(Row.BackColor, BackColor);
        CopyColor(Row.TextColor, TextColor);
    }
}

bool ListBoxT::OnInputEvent(const KeyboardEventT& KE)
{
    if (KE.Type != KeyboardEventT::KEY_DOWN) return WindowT::OnInputEvent(KE);

    // The rows stop at either end.
    const std::optional<int> Target = Selection::ForKey(KE.Key, GetSelection(), int(Rows.Size()), false);
    // Without a target the key goes to the base window. A selection key counts as handled even
    // when the selection stays, as with Down on the last row.
    if (!Target) return WindowT::OnInputEvent(KE);

    ChangeSelection(*Target);
    return true;
}

bool ListBoxT::OnInputEvent(const MouseEventT& ME, float PosX, float PosY)
{
    if (ME.Type == MouseEventT::BUTTON0 && ME.Amount > 0)
        for (unsigned long i = 0; i < Rows.Size(); i++)
        {
            const WindowT& Row = *Rows[i];

            // A click on the selected row goes on to the base window. On a border that two rows
            // share, skipping lets the neighbour win: at height 20 with row 1 selected, y = 40
            // selects row 2.
            if (int(i) == GetSelection()) continue;
            if (PosY < Row.Rect[1] || PosY > Row.Rect[1] + Row.Rect[3]) continue;

            // The callback may change Rows, for example through Clear, so Row must not be used
            // after this call.
            ChangeSelection(int(i));
            return true;
        }

    return WindowT::OnInputEvent(ME, PosX, PosY);
}

ListBoxT* ListBoxT::CheckListBox(lua_State* L)
{
    return static_cast<ListBoxT*>(WindowLua::CheckArg(L, 1, TypeInfo));
}

int ListBoxT::Clear(lua_State* L)
{
    CheckListBox(L)->ClearRows();
    return 0;
}

int ListBoxT::Append(lua_State* L)
{
    ListBoxT* const ListBox = CheckListBox(L);
    ListBox->InsertRow(ListBox->Rows.Size(), luaL_checkstring(L, 2));
    return 0;
}

int ListBoxT::Insert(lua_State* L)
{
    ListBoxT* const     ListBox = CheckListBox(L);
    const unsigned long Index   = WindowLua::CheckInsertIndex(L, 2, ListBox->Rows.Size());

    ListBox->InsertRow(Index, luaL_checkstring(L, 3));
    return 0;
}

int ListBoxT::GetNumRows(lua_State* L)
{
    lua_pushinteger(L, lua_Integer(CheckListBox(L)->Rows.Size()));
    return 1;
}

int ListBoxT::GetRowText(lua_State* L)
{
    ListBoxT* const ListBox = CheckListBox(L);
    lua_pushstring(L, ListBox->Rows[WindowLua::CheckIndex(L, 2, ListBox->Rows.Size())]->Text.c_str());
    return 1;
}

int ListBoxT::SetRowText(lua_State* L)
{
    ListBoxT* const     ListBox = CheckListBox(L);
    const unsigned long Index   = WindowLua::CheckIndex(L, 2, ListBox->Rows.Size());

    ListBox->Rows[Index]->Text = luaL_checkstring(L, 3);
    return 0;
}

int ListBoxT::LuaGetSelection(lua_State* L)
{
    lua_pushinteger(L, CheckListBox(L)->GetSelection());
    return 1;
}

int ListBoxT::LuaSetSelection(lua_State* L)
{
    ListBoxT* const   ListBox = CheckListBox(L);
    const lua_Integer Index   = luaL_checkinteger(L, 2);

    // The range is tested before the cast to int, which could turn 4294967296 into 0. An index
    // outside the rows, such as 3 with three rows, deselects. The script gets no callback for its
    // own call.
    ListBox->SelectedRow = Index >= 0 && Index < lua_Integer(ListBox->Rows.Size()) ? int(Index) : -1;
    return 0;
}

int ListBoxT::GetRowHeight(lua_State* L)
{
    lua_pushnumber(L, CheckListBox(L)->RowHeight);
    return 1;
}

int ListBoxT::LuaSetRowHeight(lua_State* L)
{
    ListBoxT* const ListBox = CheckListBox(L);
    ListBox->SetRowHeight(float(luaL_checknumber(L, 2)));
    return 0;
}

// The list box argument is checked before the colour. The odd, even and text colours are copied
// into a row on insertion, so a change reaches later rows only.
int ListBoxT::SetOddRowBgColor(lua_State* L)   { WindowLua::CheckColor(L, 2, CheckListBox(L)->OddRowBgColor);   return 0; }
int ListBoxT::SetEvenRowBgColor(lua_State* L)  { WindowLua::CheckColor(L, 2, CheckListBox(L)->EvenRowBgColor);  return 0; }
int ListBoxT::SetRowTextColor(lua_State* L)    { WindowLua::CheckColor(L, 2, CheckListBox(L)->RowTextColor);    return 0; }
// Render reads both selection colours at each draw, so a change shows the next time the list box
// is drawn.
int ListBoxT::SetSelRowBgColor(lua_State* L)   { WindowLua::CheckColor(L, 2, CheckListBox(L)->SelRowBgColor);   return 0; }
int ListBoxT::SetSelRowTextColor(lua_State* L) { WindowLua::CheckColor(L, 2, CheckListBox(L)->SelRowTextColor); return 0; }
