/*
 * Lets the user edit the window's text at a cursor, and draws that cursor blinking while the
 * window has the focus. Scripts may set the cursor position to any number, so input and drawing
 * start from GetCursorPos, which brings it into the text's range, and the edits write a valid
 * position back. Clock ticks advance the blink time, Render shows the cursor in the first half of
 * each period, and most keys restart the period so that the cursor is visible at once.
 */
#include "GuiSys/EditWindow.hpp"

#include "GuiSys/GlyphFont.hpp"
#include "GuiSys/WindowHost.hpp"
#include "GuiSys/WindowKeys.hpp"
#include "GuiSys/WindowLua.hpp"
#include "GuiSys/WindowLuaMethods.hpp"

#include "MaterialSystem/Renderer.hpp"
#include "Window/KeyboardEvent.hpp"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace zn::GuiSys;

const luaL_Reg EditWindowT::MethodsList[] = {
    { "set",                EditWindowT::Set },
    { "GetTextCursorPos",   EditWindowT::GetTextCursorPos },
    { "SetTextCursorPos",   EditWindowT::SetTextCursorPos },
    { "SetTextCursorType",  EditWindowT::SetTextCursorType },
    { "SetTextCursorRate",  EditWindowT::SetTextCursorRate },
    { "SetTextCursorColor", EditWindowT::SetTextCursorColor },
    { nullptr,              nullptr }   // "__gc" is WindowT's
};

const zn::TypeSys::TypeInfoT EditWindowT::TypeInfo(GetWindowTIM(), "EditWindowT", "WindowT", EditWindowT::CreateInstance,
                                                   EditWindowT::MethodsList);

void* EditWindowT::CreateInstance(const TypeSys::CreateParamsT& Params)
{
    return static_cast<WindowT*>(new EditWindowT(static_cast<const CreateParamsT&>(Params)));
}

// The base class is built first, so Text can be read here; the cursor starts behind its last
// character.
EditWindowT::EditWindowT(const CreateParamsT& Params)
    : WindowT(Params),
      TextCursorPos(int(Text.size()))
{
    FillEditMemberVars();
}

EditWindowT::EditWindowT(const EditWindowT& Window, bool Recursive)
    : WindowT(Window, Recursive),
      TextCursorPos(Window.TextCursorPos),
      TextCursorType(Window.TextCursorType),
      TextCursorRate(Window.TextCursorRate),
      TextCursorTime(Window.TextCursorTime)
{
    std::copy(Window.TextCursorColor, Window.TextCursorColor + 4, TextCursorColor);
    FillEditMemberVars();
}

EditWindowT* EditWindowT::Clone(bool Recursive) const
{
    return new EditWindowT(*this, Recursive);
}

const zn::TypeSys::TypeInfoT* EditWindowT::GetType() const
{
    return &TypeInfo;
}

void EditWindowT::FillEditMemberVars()
{
    MemberVars["textCursorPos"]  = MemberVarT(TextCursorPos);
    MemberVars["textCursorType"] = MemberVarT(TextCursorType);
    MemberVars["textCursorRate"] = MemberVarT(TextCursorRate);
    AddColorMemberVars("textCursorColor", TextCursorColor);
}

unsigned long EditWindowT::GetCursorPos() const
{
    // For the text "abc", -5 gives 0 and 99 gives 3, while the field itself stays as it is. The
    // sign is tested before the cast, since a negative number would become a huge unsigned one and
    // put the cursor at the end.
    return TextCursorPos < 0 ? 0 : std::min(static_cast<unsigned long>(TextCursorPos), static_cast<unsigned long>(Text.size()));
}

bool EditWindowT::CanInsert(int CharCode) const
{
    // With a font its glyphs alone decide; the fixed range counts only without one.
    if (Font) return Font->HasGlyph(CharCode);
    return CharCode >= 32 && CharCode <= 255 && CharCode != 127;
}

bool EditWindowT::OnInputEvent(const KeyboardEventT& KE)
{
    // Taken once, before any change to the text: the branches below compute the new position from
    // this value, not from the field.
    const unsigned long Pos = GetCursorPos();

    if (KE.Type == KeyboardEventT::CHARACTER)
    {
        // Only what can be shown goes in: a code above 255 cut to its low byte would be another
        // character, and control codes would be invisible parts of the text.
        if (!CanInsert(KE.Key)) return WindowT::OnInputEvent(KE);
        // With "ac" and the cursor at 1, typing b gives "abc" and moves the cursor to 2, behind
        // the new character.
        Text.insert(Pos, 1, char(KE.Key));
        TextCursorPos  = int(Pos + 1);
        // Time 0 starts a new blink period, whose first half shows the cursor.
        TextCursorTime = 0.0f;
        return true;
    }

    if (KE.Type != KeyboardEventT::KEY_DOWN) return WindowT::OnInputEvent(KE);

    switch (KE.Key)
    {
        case Keys::Backspace:
            // There is nothing to erase, but the key still counts as handled, and a negative
            // position is set to 0.
            if (Pos == 0) { TextCursorPos = 0; return true; }
            Text.erase(Pos - 1, 1);
            TextCursorPos  = int(Pos - 1);
            TextCursorTime = 0.0f;
            return true;

        case Keys::Home:
            TextCursorPos  = 0;
            TextCursorTime = 0.0f;
            return true;

        case Keys::Left:
            // The position in range is stored first: in "abc" a field of 99 becomes 3, and the
            // step to the left then makes it 2. At the start of the text the cursor just stays.
            TextCursorPos = int(Pos);
            if (Pos > 0) { TextCursorPos = int(Pos - 1); TextCursorTime = 0.0f; }
            return true;

        case Keys::Right:
            TextCursorPos = int(Pos);
            if (Pos < Text.size()) { TextCursorPos = int(Pos + 1); TextCursorTime = 0.0f; }
            return true;

        case Keys::End:
            TextCursorPos  = int(Text.size());
            TextCursorTime = 0.0f;
            return true;

        case Keys::Delete:
            TextCursorPos = int(Pos);
            // The cursor keeps its place, as the characters behind it move up. At the end of the
            // text nothing is erased.
            if (Pos < Text.size()) Text.erase(Pos, 1);
            return true;

        default:
            return WindowT::OnInputEvent(KE);
    }
}

bool EditWindowT::OnClockTickEvent(float t)
{
    // With a rate of 1.0, a time of 0.9 and a tick of 0.25 give 1.15, which is wrapped to 0.15. A
    // rate of 0 or less is left out below, because fmod by 0 gives no number.
    TextCursorTime += t;

    // The remainder, not a loop of subtractions: a tiny rate must not take forever.
    if (TextCursorRate > 0.0f && TextCursorTime >= TextCursorRate)
        TextCursorTime = std::fmod(TextCursorTime, TextCursorRate);

    return WindowT::OnClockTickEvent(t);
}

void EditWindowT::Render() const
{
    // The base class draws first, so that the cursor comes out on top of the window and its text.
    WindowT::Render();

    if (!ShowWindow || Font == nullptr || MatSys::Renderer == nullptr) return;
    if (Gui.GetFocusWindow() != this) return;
    // A rate of 1.0 shows the cursor while the time is below 0.5. With a rate of 0 the comparison
    // fails for any time from 0 up, so no cursor is drawn.
    if (!(TextCursorTime < TextCursorRate / 2.0f)) return;

    // All early returns stand before this line, so each push has its pop.
    PushRotation();
    RenderCursor();
    PopRotation();
}

void EditWindowT::RenderCursor() const
{
    const unsigned long Pos       = GetCursorPos();
    const int           NrOfLines = GetNrOfTextLines();

    // The first line whose character positions, its end included, hold the cursor.
    std::string::size_type LineStart = 0;
    int                    LineNr    = 0;
    while (true)
    {
        // Without a further line break find returns npos, which min turns into the end of the
        // text.
        const std::string::size_type LineEnd = std::min(Text.find('\n', LineStart), Text.size());
        // In "ab\ncd" position 2 is still the end of the first line, and position 3 is the start
        // of the second. The last line ends the loop in any case.
        if (Pos <= LineEnd || LineEnd == Text.size())
        {
            const std::string Line = Text.substr(LineStart, LineEnd - LineStart);

            float x, y;
            // The origin is worked out from the width of the whole line; only then is the width of
            // the characters before the cursor added.
            GetTextLineOrigin(LineNr, NrOfLines, Font->GetWidth(Line, TextScale), x, y);
            x += Font->GetWidth(Line.substr(0, Pos - LineStart), TextScale);

            const uint32_t Color = PackColor(TextCursorColor);
            // The underscore starts where the next character does. The bar is moved left by half
            // its width, so that it stands centred between two characters.
            if (TextCursorType == 1) Font->Print(x, y, TextScale, Color, "_");
            else Font->Print(x - Font->GetWidth("|", TextScale) / 2.0f, y, TextScale, Color, "|");
            return;
        }

        // Skips the line break itself, which belongs to the line before it.
        LineStart = LineEnd + 1;
        LineNr++;
    }
}

EditWindowT* EditWindowT::CheckEdit(lua_State* L)
{
    return static_cast<EditWindowT*>(WindowLua::CheckArg(L, 1, TypeInfo));
}

int EditWindowT::Set(lua_State* L)
{
    // Checked before the general Set runs, so a wrong object raises the error before anything is
    // changed.
    EditWindowT* const Edit = CheckEdit(L);
    WindowLuaMethodsT::Set(L);

    const char* const Name = lua_tostring(L, 2);
    // This must follow the general Set, because the cursor goes to the end of the new text.
    // Setting any other member leaves it alone.
    if (Name && std::strcmp(Name, "text") == 0) Edit->TextCursorPos = int(Edit->Text.size());
    return 0;
}

int EditWindowT::GetTextCursorPos(lua_State* L)
{
    // Returns the field as it was set, which may lie outside the text; GetCursorPos is what limits
    // it.
    lua_pushinteger(L, CheckEdit(L)->TextCursorPos);
    return 1;
}

int EditWindowT::SetTextCursorPos(lua_State* L)
{
    EditWindowT* const Edit = CheckEdit(L);
    Edit->TextCursorPos = int(luaL_checkinteger(L, 2));
    return 0;
}

int EditWindowT::SetTextCursorType(lua_State* L)
{
    EditWindowT* const Edit = CheckEdit(L);
    // An empty string is fine here: its first character is the terminator, which selects the bar
    // like any other text not starting with "_".
    Edit->TextCursorType = luaL_checkstring(L, 2)[0] == '_' ? 1 : 0;
    return 0;
}

int EditWindowT::SetTextCursorRate(lua_State* L)
{
    EditWindowT* const Edit = CheckEdit(L);
    // Any number is taken. Ticks do not wrap the time for 0 or less, and Render then shows no
    // cursor once the time is 0 or more.
    Edit->TextCursorRate = float(luaL_checknumber(L, 2));
    return 0;
}

int EditWindowT::SetTextCursorColor(lua_State* L)
{
    WindowLua::CheckColor(L, 2, CheckEdit(L)->TextCursorColor);
    return 0;
}
