/*
 * Sends typed characters, cursor keys, script calls and clock ticks to an edit window and checks
 * its text, its cursor and what it draws. The fixture builds a GUI from a script whose root is the
 * edit window, hands it input events directly instead of through the GUI, and counts the draws
 * that the test renderer records. Tests also write the window's fields between steps, so later
 * expectations build on earlier ones.
 */
#include "GuiSys/EditWindow.hpp"
#include "GuiSys/Tests/ScriptGuiTest.hpp"
#include "GuiSys/WindowKeys.hpp"

#include "Window/KeyboardEvent.hpp"

using namespace zn::GuiSys;
using namespace zn::GuiSys::Testing;

namespace
{
    // The edit window "e" at (10, 10) as the root and focus of its GUI.
    const std::string Script = R"(
        e = gui:new("EditWindowT", "e")
        e:set("rect", 10, 10, 200, 50)
        gui:SetRootWindow(e)
        gui:setFocus(e)
        gui:showMouse(false)
    )";

    class EditWindowTest : public ScriptGuiTest
    {
    protected:
        // Gui is declared ahead of Edit and so is built first; the cast needs its root window.
        EditWindowTest() : Gui(Make(Script)), Edit(static_cast<EditWindowT*>(Gui->GetRootWindow().Get())) {}

        bool Key(int Code) { return Edit->OnInputEvent(KeyboardEventT{ KeyboardEventT::KEY_DOWN, Code }); }
        bool Char(int c)   { return Edit->OnInputEvent(KeyboardEventT{ KeyboardEventT::CHARACTER, c }); }

        // The number of draws of one rendering of the GUI.
        std::size_t CountDraws()
        {
            // Rendering adds to Draws, so the old ones go first. The script hides the mouse, whose
            // cross would count as a draw too.
            Env.Renderer.Draws.clear();
            Gui->Render();
            return Env.Renderer.Draws.size();
        }

        std::unique_ptr<GuiImplT> Gui;
        EditWindowT* const        Edit;
    };
}

TEST_F(EditWindowTest, TypingInsertsAtTheCursor)
{
    // The test font has glyphs for "A" and "V" only.
    EXPECT_TRUE(Char('A'));
    EXPECT_TRUE(Char('A'));
    EXPECT_TRUE(Key(Keys::Left));
    EXPECT_TRUE(Char('V'));
    // The cursor is at 2 after "AA", Left takes it to 1, and the "V" goes in there and moves it on
    // to 2.
    EXPECT_EQ(Edit->Text, "AVA");
    EXPECT_EQ(Edit->TextCursorPos, 2);

    // Each case starts from the text and cursor that the one before left: Backspace takes the "V"
    // out of "AVA", then Delete the second "A". At either end a key changes nothing but still
    // counts as handled.
    const struct { const char* Case; int Key; const char* Text; int Pos; } Cases[] = {
        { "backspace",            Keys::Backspace, "AA", 1 },
        { "delete",               Keys::Delete,    "A",  1 },
        { "delete at the end",    Keys::Delete,    "A",  1 },
        { "right at the end",     Keys::Right,     "A",  1 },
        { "home",                 Keys::Home,      "A",  0 },
        { "backspace at the start", Keys::Backspace, "A", 0 },
        { "left at the start",    Keys::Left,      "A",  0 },
        { "end",                  Keys::End,       "A",  1 },
    };
    for (const auto& c : Cases)
    {
        EXPECT_TRUE(Key(c.Key)) << c.Case;
        EXPECT_EQ(Edit->Text, c.Text) << c.Case;
        EXPECT_EQ(Edit->TextCursorPos, c.Pos) << c.Case;
    }

    EXPECT_FALSE(Key(30));
    EXPECT_FALSE(Edit->OnInputEvent(KeyboardEventT{ KeyboardEventT::KEY_UP, Keys::Left }));
}

// Only characters that the font can show go in; a code above 255 is not cut to its low byte.
TEST_F(EditWindowTest, CharactersTheFontCannotShowAreIgnored)
{
    // 0x100 + 'A' is 0x141; cut to its low byte it would be 0x41, an "A" that the font does have.
    for (const int Code : { 0x100 + 'A', 0x2000 + 'V', int('C'), 1, 27, -1, 0 })
    {
        EXPECT_FALSE(Char(Code)) << Code;
        EXPECT_EQ(Edit->Text, "") << Code;
        EXPECT_EQ(Edit->TextCursorPos, 0) << Code;
    }
    EXPECT_TRUE(Char('V'));
    EXPECT_EQ(Edit->Text, "V");

    // Without a font, the printable codes of 32 to 255.
    Edit->Font = nullptr;
    for (const int Code : { int('C'), 0xE9, 0x100 + 'A', 127, 9 }) Char(Code);
    EXPECT_EQ(Edit->Text, "VC\xE9");
}

TEST_F(EditWindowTest, ScriptMethodsAndFields)
{
    EXPECT_EQ(Run(*Gui, "e:set('text', 'hello')"), "");
    EXPECT_EQ(Eval(*Gui, "e:GetTextCursorPos()"), "5");
    EXPECT_EQ(Run(*Gui, "e:SetTextCursorPos(2) e:SetTextCursorType('_x') e:SetTextCursorRate(0.5) e:SetTextCursorColor(1, 0, 1)"), "");
    EXPECT_EQ(Edit->TextCursorPos, 2);
    EXPECT_EQ(Edit->TextCursorType, 1);
    EXPECT_EQ(Edit->TextCursorRate, 0.5f);
    EXPECT_EQ(Edit->TextCursorColor[2], 1.0f);
    EXPECT_EQ(Edit->TextCursorColor[3], 1.0f);
    EXPECT_EQ(Run(*Gui, "e:SetTextCursorType('|') e:set('textCursorColor.a', 0.5) e:set('textCursorPos', 1)"), "");
    EXPECT_EQ(Edit->TextCursorType, 0);
    EXPECT_EQ(Edit->TextCursorColor[3], 0.5f);
    EXPECT_EQ(Eval(*Gui, "e:get('textCursorPos') .. e:get('text')"), "1hello");

    EXPECT_TRUE(Contains(Run(*Gui, "e.SetTextCursorPos(gui:new('WindowT'), 1)"), "EditWindowT expected"));
    EXPECT_TRUE(Contains(Run(*Gui, "e:set('nothing', 1)"), "unknown field 'nothing'"));
}

TEST_F(EditWindowTest, CursorPositionsOutsideTheTextAreClamped)
{
    Run(*Gui, "e:set('text', 'AV')");

    for (const int Pos : { -5, 99 })
    {
        // -5 acts as 0 and gives "VAV", 99 acts as the end and gives "VAVV". The rendering in
        // between meets the raw value and has to cope with it.
        Edit->TextCursorPos = Pos;
        CountDraws();
        EXPECT_TRUE(Char('V'));
    }
    EXPECT_EQ(Edit->Text, "VAVV");

    Edit->TextCursorPos = 1000;
    EXPECT_TRUE(Key(Keys::Backspace));
    EXPECT_EQ(Edit->Text, "VAV");
}

TEST_F(EditWindowTest, TheCursorBlinksInTheFirstHalfOfItsPeriod)
{
    Run(*Gui, "e:set('text', 'A') e:SetTextCursorRate(0.5)");

    // The background and the glyph of "A", then the cursor.
    const struct { float Tick; std::size_t Draws; } Steps[] = {
        { 0.0f, 3 }, { 0.2f, 3 }, { 0.1f, 2 }, { 0.15f, 2 }, { 0.05f, 3 }, { 0.3f, 2 },
    };
    // The ticks add up to 0, 0.2, 0.3, 0.45, 0.5 and 0.3: at 0.5 the time wraps to 0, and the
    // cursor shows while it is below 0.25.
    for (const auto& s : Steps)
    {
        Gui->DistributeClockTickEvents(s.Tick);
        EXPECT_EQ(CountDraws(), s.Draws) << Edit->TextCursorTime;
    }

    // A tiny rate and a long tick end at once.
    Edit->TextCursorRate = 1e-30f;
    // The tick spans about 1e33 periods, far too many to take off one by one.
    Edit->OnClockTickEvent(1000.0f);
    EXPECT_LT(Edit->TextCursorTime, 1e-30f);
}

TEST_F(EditWindowTest, TheCursorIsDrawnOnlyInTheFocusWindow)
{
    Run(*Gui, "e:set('text', 'AV') e:SetTextCursorPos(1)");

    ASSERT_EQ(CountDraws(), 4u);
    // The reference points into Draws and ends with the next CountDraws(), which clears them.
    const MatSys::MeshT& Cursor = Env.Renderer.Draws.back().Mesh;
    EXPECT_EQ(Cursor.Vertices[0].Origin[0], 10.0 + 10.0 - 2.5);   // after "A", less half of "|"
    EXPECT_EQ(Cursor.Vertices[0].Origin[1], 10.0 + 100.0);        // on the baseline

    // The line break counts as a position but has no draw. Position 4 is behind the last "A": 9 +
    // 10 along and one line spacing of 20 down.
    Run(*Gui, "e:SetTextCursorType('_') e:set('text', 'A\\nVA') e:SetTextCursorPos(4)");
    ASSERT_EQ(CountDraws(), 5u);
    EXPECT_EQ(Env.Renderer.Draws.back().Mesh.Vertices[0].Origin[0], 10.0 + 9.0 + 10.0);
    EXPECT_EQ(Env.Renderer.Draws.back().Mesh.Vertices[0].Origin[1], 10.0 + 100.0 + 20.0);

    // The new window is not in the tree, so the draw that is missing now is the cursor's.
    Run(*Gui, "gui:setFocus(gui:new('WindowT'))");
    EXPECT_EQ(CountDraws(), 4u);
}
