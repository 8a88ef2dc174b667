/*
 * Keeps a list of strings and an index into it, and shows the selected string as the window's
 * text. Keys and clicks work out a target index, select it through SetSelection and then tell the
 * script. Calls from Lua work on the same list and index but do not trigger "OnSelectionChanged".
 * The index can be out of step with the list, so code that needs the selection asks GetSelection
 * instead of reading the field.
 */
#include "GuiSys/Choice.hpp"

#include "GuiSys/SelectionKeys.hpp"
#include "GuiSys/WindowLua.hpp"

#include "Window/KeyboardEvent.hpp"
#include "Window/MouseEvent.hpp"

#include <lua.hpp>

using namespace zn::GuiSys;

// The last two entries have a Lua prefix in C++ because the plain names belong to the member
// functions that C++ code calls.
const luaL_Reg ChoiceT::MethodsList[] = {
    { "Clear",         ChoiceT::Clear },
    { "Append",        ChoiceT::Append },
    { "Insert",        ChoiceT::Insert },
    { "GetNumChoices", ChoiceT::GetNumChoices },
    { "GetChoice",     ChoiceT::GetChoice },
    { "SetChoice",     ChoiceT::SetChoice },
    { "GetSelection",  ChoiceT::LuaGetSelection },
    { "SetSelection",  ChoiceT::LuaSetSelection },
    { nullptr,         nullptr }   // "__gc" is WindowT's
};

const zn::TypeSys::TypeInfoT ChoiceT::TypeInfo(GetWindowTIM(), "ChoiceT", "WindowT", ChoiceT::CreateInstance, ChoiceT::MethodsList);

void* ChoiceT::CreateInstance(const TypeSys::CreateParamsT& Params)
{
    // The void* loses the type, so the pointer must become a WindowT* first: whoever casts it back
    // to WindowT* then gets the right address.
    return static_cast<WindowT*>(new ChoiceT(static_cast<const CreateParamsT&>(Params)));
}

ChoiceT::ChoiceT(const CreateParamsT& Params)
    : WindowT(Params)
{
    FillChoiceMemberVars();
}

ChoiceT::ChoiceT(const ChoiceT& Choice, bool Recursive)
    : WindowT(Choice, Recursive),
      Choices(Choice.Choices),
      SelectedChoice(Choice.SelectedChoice)
{
    // A clone registers its own SelectedChoice, just as a newly created window does.
    FillChoiceMemberVars();
}

ChoiceT* ChoiceT::Clone(bool Recursive) const
{
    return new ChoiceT(*this, Recursive);
}

const zn::TypeSys::TypeInfoT* ChoiceT::GetType() const
{
    return &TypeInfo;
}

void ChoiceT::FillChoiceMemberVars()
{
    MemberVars["selectedChoice"] = MemberVarT(SelectedChoice);
}

int ChoiceT::GetSelection() const
{
    return Selection::Valid(SelectedChoice, Choices.Size());
}

void ChoiceT::SetSelection(int Index)
{
    // The index is stored first so that GetSelection can judge it. With three choices, index 3 is
    // out of range, so the field goes back to -1 and the text is emptied.
    SelectedChoice = Index;
    if (GetSelection() < 0) { SelectedChoice = -1; Text = ""; return; }
    Text = Choices[Index];
}

void ChoiceT::ChangeSelection(int Index)
{
    // A key that leads to the choice already selected does not call the script.
    if (Index == GetSelection()) return;

    SetSelection(Index);
    // Called last, so that the script finds the new selection and text in place. The index counts
    // from 0.
    CallLuaMethod("OnSelectionChanged", "i", Index);
}

bool ChoiceT::OnInputEvent(const KeyboardEventT& KE)
{
    if (KE.Type != KeyboardEventT::KEY_DOWN) return WindowT::OnInputEvent(KE);

    // The choices form a ring.
    const std::optional<int> Target = Selection::ForKey(KE.Key, GetSelection(), int(Choices.Size()), true);
    // A key without a target is not for this window and goes on to the base class.
    if (!Target) return WindowT::OnInputEvent(KE);

    ChangeSelection(*Target);
    return true;
}

bool ChoiceT::OnInputEvent(const MouseEventT& ME, float PosX, float PosY)
{
    // A click selects the next choice when the button is released.
    if (ME.Type != MouseEventT::BUTTON0 || ME.Amount != 0 || Choices.Size() == 0) return WindowT::OnInputEvent(ME, PosX, PosY);

    // There is at least one choice here, as the check above passes clicks on an empty field to the
    // base class.
    const int Next = Selection::Next(GetSelection(), int(Choices.Size()), true);

    // Unlike ChangeSelection, this calls the script even when Next is the choice already selected.
    SetSelection(Next);
    CallLuaMethod("OnSelectionChanged", "i", Next);
    return true;
}

ChoiceT* ChoiceT::CheckChoice(lua_State* L)
{
    // static_cast checks nothing itself; it relies on CheckArg being given this class's TypeInfo.
    return static_cast<ChoiceT*>(WindowLua::CheckArg(L, 1, TypeInfo));
}

int ChoiceT::Clear(lua_State* L)
{
    ChoiceT* const Choice = CheckChoice(L);

    // List, text and index are reset together, or the window would go on showing a string that is
    // gone.
    Choice->Choices.Clear();
    Choice->Text           = "";
    Choice->SelectedChoice = -1;
    return 0;
}

int ChoiceT::Append(lua_State* L)
{
    ChoiceT* const Choice = CheckChoice(L);
    Choice->Choices.PushBack(luaL_checkstring(L, 2));
    return 0;
}

int ChoiceT::Insert(lua_State* L)
{
    ChoiceT* const      Choice = CheckChoice(L);
    const unsigned long Index  = WindowLua::CheckInsertIndex(L, 2, Choice->Choices.Size());
    const std::string   Text   = luaL_checkstring(L, 3);

    Choice->Choices.InsertAt(Index, Text);
    return 0;
}

int ChoiceT::GetNumChoices(lua_State* L)
{
    lua_pushinteger(L, lua_Integer(CheckChoice(L)->Choices.Size()));
    return 1;
}

int ChoiceT::GetChoice(lua_State* L)
{
    ChoiceT* const Choice = CheckChoice(L);
    lua_pushstring(L, Choice->Choices[WindowLua::CheckIndex(L, 2, Choice->Choices.Size())].c_str());
    return 1;
}

int ChoiceT::SetChoice(lua_State* L)
{
    ChoiceT* const      Choice = CheckChoice(L);
    const unsigned long Index  = WindowLua::CheckIndex(L, 2, Choice->Choices.Size());

    Choice->Choices[Index] = luaL_checkstring(L, 3);
    return 0;
}

int ChoiceT::LuaGetSelection(lua_State* L)
{
    lua_pushinteger(L, CheckChoice(L)->GetSelection());
    return 1;
}

int ChoiceT::LuaSetSelection(lua_State* L)
{
    ChoiceT* const    Choice = CheckChoice(L);
    const lua_Integer Index  = luaL_checkinteger(L, 2);

    // The range is checked as lua_Integer, before the cast to int: a large number such as
    // 4294967296 could otherwise be cut to 0 and select the first choice.
    Choice->SetSelection(Index >= 0 && Index < lua_Integer(Choice->Choices.Size()) ? int(Index) : -1);
    return 0;
}
