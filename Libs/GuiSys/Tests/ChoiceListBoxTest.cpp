/*
 * Checks how choice fields and list boxes react to keys, clicks, script calls, drawing and
 * cloning. Each test gets a new GUI built from Script, acts on its two windows through C++ or Lua,
 * and compares the members with the log that the script's callbacks write. The log is what tells a
 * silent change of the selection from one that is reported. The choice field wraps around at its
 * ends and the list box does not, so the two have separate key tables.
 */
#include "GuiSys/Choice.hpp"
#include "GuiSys/ListBox.hpp"
#include "GuiSys/Tests/ScriptGuiTest.hpp"
#include "GuiSys/WindowKeys.hpp"

#include "Window/KeyboardEvent.hpp"
#include "Window/MouseEvent.hpp"

using namespace zn::GuiSys;
using namespace zn::GuiSys::Testing;

namespace
{
    // A root window with the choice field "c" of three choices and the list box "l" of three
    // rows at (100, 100); both log their selection changes.
    const std::string Script = R"(
        log = {}
        function Log(s) log[#log + 1] = s end

        root = gui:new("WindowT", "root")
        c = gui:new("ChoiceT", "c")
        c:Append("one") c:Append("two") c:Append("three")
        function c:OnSelectionChanged(i) Log("c" .. i) end

        l = gui:new("ListBoxT", "l")
        l:set("rect", 100, 100, 200, 300)
        l:Append("r0") l:Append("r1") l:Append("r2")
        function l:OnSelectionChanged(i) Log("l" .. i) end

        root:AddChild(c)
        root:AddChild(l)
        gui:SetRootWindow(root)
    )";

    // Run returns the error text of a piece of script, empty on success, Eval the text of an
    // expression's value, and Log the logged entries joined by spaces.
    class ChoiceListBoxTest : public ScriptGuiTest
    {
    protected:
        ChoiceListBoxTest()
            : Gui(Make(Script)),
              Choice(static_cast<ChoiceT*>(Gui->GetRootWindow()->Find("c"))),
              ListBox(static_cast<ListBoxT*>(Gui->GetRootWindow()->Find("l")))
        {
        }

        static KeyboardEventT Down(int Key) { return KeyboardEventT{ KeyboardEventT::KEY_DOWN, Key }; }

        // Declared first because members are initialised in this order, and the two pointers below
        // are looked up in it. They do not own their windows and are valid only as long as this
        // GUI.
        std::unique_ptr<GuiImplT> Gui;
        ChoiceT* const            Choice;
        ListBoxT* const           ListBox;
    };
}

TEST_F(ChoiceListBoxTest, ChoiceKeysCycleThroughTheChoices)
{
    // Start is the selection before the key. An empty Log means that the selection stayed and no
    // callback ran. Every case ends on a real choice, which the text comparison below relies on,
    // as it uses Selected as an index.
    const struct { const char* Case; int Start; int Key; int Selected; const char* Log; } Cases[] = {
        { "up from none",        -1, Keys::Up,       2,  "c2" },
        { "down from none",      -1, Keys::Down,     0,  "c0" },
        { "left from the first",  0, Keys::Left,     2,  "c2" },
        { "right from the last",  2, Keys::Right,    0,  "c0" },
        { "right",                0, Keys::Right,    1,  "c1" },
        { "home",                 2, Keys::Home,     0,  "c0" },
        { "page up at the first", 0, Keys::PageUp,   0,  "" },
        { "end from none",       -1, Keys::End,      2,  "c2" },
        { "page down at the last", 2, Keys::PageDown, 2, "" },
    };

    for (const auto& c : Cases)
    {
        Choice->SetSelection(c.Start);
        // The log is emptied for each case, so that it holds only what this key causes.
        Run(*Gui, "log = {}");

        // The key counts as handled even in the cases where the selection stays.
        EXPECT_TRUE(Choice->OnInputEvent(Down(c.Key))) << c.Case;
        EXPECT_EQ(Choice->GetSelection(), c.Selected) << c.Case;
        EXPECT_EQ(Choice->Text, Choice->Choices[c.Selected]) << c.Case;
        EXPECT_EQ(Log(*Gui), c.Log) << c.Case;
    }

    // A key that moves no selection and the release of a selection key are both left unhandled.
    EXPECT_FALSE(Choice->OnInputEvent(Down(30)));
    EXPECT_FALSE(Choice->OnInputEvent(KeyboardEventT{ KeyboardEventT::KEY_UP, Keys::Up }));

    Run(*Gui, "c:Clear()");
    EXPECT_TRUE(Choice->OnInputEvent(Down(Keys::Down)));   // handled with no choices
    EXPECT_EQ(Choice->GetSelection(), -1);
}

TEST_F(ChoiceListBoxTest, ChoiceCyclesOnTheReleaseOfALeftClick)
{
    // Amount 1 is the press and 0 the release: the press changes nothing, and neither does the
    // release of the other button.
    EXPECT_FALSE(Choice->OnInputEvent(MouseEventT{ MouseEventT::BUTTON0, 1 }, 0, 0));
    EXPECT_EQ(Choice->GetSelection(), -1);
    EXPECT_FALSE(Choice->OnInputEvent(MouseEventT{ MouseEventT::BUTTON1, 0 }, 0, 0));

    // From no selection, two releases lead to 0 and then to 1, which is "two". After the silent
    // jump to 2, the third release wraps round to 0, hence the log "c0 c1 c0".
    EXPECT_TRUE(Choice->OnInputEvent(MouseEventT{ MouseEventT::BUTTON0, 0 }, 0, 0));
    EXPECT_TRUE(Choice->OnInputEvent(MouseEventT{ MouseEventT::BUTTON0, 0 }, 0, 0));
    EXPECT_EQ(Choice->Text, "two");
    Choice->SetSelection(2);
    EXPECT_TRUE(Choice->OnInputEvent(MouseEventT{ MouseEventT::BUTTON0, 0 }, 0, 0));
    EXPECT_EQ(Log(*Gui), "c0 c1 c0");
}

TEST_F(ChoiceListBoxTest, ChoiceMethods)
{
    EXPECT_EQ(Run(*Gui, "c:SetSelection(1)"), "");
    EXPECT_EQ(Eval(*Gui, "c:GetSelection() .. c:get('text')"), "1two");
    // An index past the last choice deselects and empties the text, without an error.
    EXPECT_EQ(Run(*Gui, "c:SetSelection(5)"), "");
    EXPECT_EQ(Eval(*Gui, "c:GetSelection() .. '[' .. c:get('text') .. ']'"), "-1[]");
    EXPECT_EQ(Log(*Gui), "");   // no callbacks

    // After "zero" is in front there are four choices, so index 4 is the end and "four" is
    // appended. SetChoice then replaces "one", which has moved to index 1.
    EXPECT_EQ(Run(*Gui, "c:Insert(0, 'zero') c:Insert(4, 'four') c:SetChoice(1, 'ONE')"), "");
    EXPECT_EQ(Eval(*Gui, "c:GetNumChoices() .. c:GetChoice(0) .. c:GetChoice(1) .. c:GetChoice(4)"), "5zeroONEfour");

    // Writing the variable bypasses SetSelection, so 17 is stored although there are five choices;
    // reading the selection still gives -1.
    EXPECT_EQ(Run(*Gui, "c:set('selectedChoice', 17)"), "");
    EXPECT_EQ(Eval(*Gui, "c:GetSelection()"), "-1");

    // With five choices, 5 is still a valid place to insert but no valid index to read. The last
    // two entries pass another window as the first argument, which the type check refuses.
    const struct { const char* Code; const char* Error; } Errors[] = {
        { "c:Insert(6, 'x')",   "Insertion index too large." },
        { "c:Insert(-1, 'x')",  "Index out of range." },
        { "c:GetChoice(5)",     "Index out of range." },
        { "c:GetChoice(-1)",    "Index out of range." },
        { "c:SetChoice(9, 'x')", "Index out of range." },
        { "c.GetNumChoices(l)", "ChoiceT expected" },
        { "c.Append(root, 'x')", "ChoiceT expected" },
    };
    // The message after << is evaluated only on failure, so a passing case runs its code once.
    for (const auto& e : Errors) EXPECT_TRUE(Contains(Run(*Gui, e.Code), e.Error)) << e.Code << ": " << Run(*Gui, e.Code);

    EXPECT_EQ(Run(*Gui, "c:Clear()"), "");
    EXPECT_EQ(Eval(*Gui, "c:GetNumChoices() .. c:GetSelection()"), "0-1");
}

TEST_F(ChoiceListBoxTest, ListBoxKeysMoveWithoutWrapping)
{
    // From no selection, Up and Down have nothing to step from and do nothing, while Home and End
    // still select a row.
    const struct { const char* Case; int Start; int Key; int Selected; const char* Log; } Cases[] = {
        { "down from none",    -1, Keys::Down,     -1, "" },
        { "up from none",      -1, Keys::Up,       -1, "" },
        { "end from none",     -1, Keys::End,       2, "l2" },
        { "home from none",    -1, Keys::Home,      0, "l0" },
        { "up at the first",    0, Keys::Left,      0, "" },
        { "down at the last",   2, Keys::Right,     2, "" },
        { "down",               0, Keys::Down,      1, "l1" },
        { "up",                 2, Keys::Up,        1, "l1" },
        { "page down",          0, Keys::PageDown,  2, "l2" },
        { "page up",            1, Keys::PageUp,    0, "l0" },
    };

    for (const auto& c : Cases)
    {
        // Written directly, so that no callback runs for the starting position.
        ListBox->SelectedRow = c.Start;
        Run(*Gui, "log = {}");

        EXPECT_TRUE(ListBox->OnInputEvent(Down(c.Key))) << c.Case;
        EXPECT_EQ(ListBox->GetSelection(), c.Selected) << c.Case;
        EXPECT_EQ(Log(*Gui), c.Log) << c.Case;
    }

    EXPECT_FALSE(ListBox->OnInputEvent(Down(30)));
}

TEST_F(ChoiceListBoxTest, ListBoxRowsAreLaidOutFromTheTop)
{
    ASSERT_EQ(ListBox->Rows.Size(), 3u);
    for (unsigned long i = 0; i < 3; i++)
    {
        const WindowT& Row = *ListBox->Rows[i];
        EXPECT_EQ(Row.Parent, ListBox);
        EXPECT_EQ(Row.Rect[1], 20.0f * float(i));
        EXPECT_EQ(Row.Rect[2], 200.0f);
        EXPECT_EQ(Row.Rect[3], 20.0f);
        EXPECT_EQ(Row.TextAlignVer, WindowT::MIDDLE);
        // Row numbers count from 1 for the colours, so index 0 is an odd row with 0.3 and index 1
        // an even row with 0.4.
        EXPECT_EQ(Row.BackColor[0], i % 2 == 0 ? 0.3f : 0.4f);
        EXPECT_EQ(Row.TextColor[1], 1.0f);
    }

    // An insertion at the front shifts the old rows, whose colours stay.
    EXPECT_EQ(Run(*Gui, "l:Insert(0, 'new')"), "");
    ASSERT_EQ(ListBox->Rows.Size(), 4u);
    EXPECT_EQ(ListBox->Rows[0]->Text, "new");
    EXPECT_EQ(ListBox->Rows[0]->BackColor[0], 0.3f);
    EXPECT_EQ(ListBox->Rows[1]->Text, "r0");
    EXPECT_EQ(ListBox->Rows[1]->Rect[1], 20.0f);
    // "r0" is now at index 1 but keeps the odd colour it was given at index 0, so the first two
    // rows look alike.
    EXPECT_EQ(ListBox->Rows[1]->BackColor[0], 0.3f);

    // A negative height counts line spacings of the font: 20 at the scale 1, 16 at 0.8.
    EXPECT_EQ(Run(*Gui, "l:set('textScale', 0.8) l:SetRowHeight(-1.5)"), "");
    // 1.5 line spacings of 16 make 24, so row 3 starts at 3 * 24 = 72.
    EXPECT_FLOAT_EQ(ListBox->RowHeight, 24.0f);
    EXPECT_FLOAT_EQ(ListBox->Rows[3]->Rect[1], 72.0f);
    EXPECT_FLOAT_EQ(ListBox->Rows[3]->Rect[3], 24.0f);
    EXPECT_EQ(Eval(*Gui, "l:GetRowHeight()"), "24");
}

TEST_F(ChoiceListBoxTest, ListBoxClicksSelectTheRowUnderTheMouse)
{
    // Positions are relative to the list box, which itself lies at (100, 100). With rows 20 high,
    // y = 30 falls into row 1, from 20 to 40.
    EXPECT_TRUE(ListBox->OnInputEvent(MouseEventT{ MouseEventT::BUTTON0, 1 }, 5, 30));
    EXPECT_EQ(ListBox->GetSelection(), 1);
    EXPECT_FALSE(ListBox->OnInputEvent(MouseEventT{ MouseEventT::BUTTON0, 1 }, 5, 30));   // already selected
    // Row 1 ends and row 2 starts at 40. Row 1 is selected and passed over, so row 2 gets the
    // click.
    EXPECT_TRUE(ListBox->OnInputEvent(MouseEventT{ MouseEventT::BUTTON0, 1 }, 5, 40));    // the border belongs to both
    EXPECT_EQ(ListBox->GetSelection(), 2);
    EXPECT_FALSE(ListBox->OnInputEvent(MouseEventT{ MouseEventT::BUTTON0, 1 }, 5, 200));  // below every row
    EXPECT_FALSE(ListBox->OnInputEvent(MouseEventT{ MouseEventT::BUTTON0, 0 }, 5, 10));   // a release
    EXPECT_EQ(Log(*Gui), "l1 l2");
}

TEST_F(ChoiceListBoxTest, ListBoxMethods)
{
    EXPECT_EQ(Run(*Gui, "l:SetRowText(1, 'R1') l:SetSelection(2)"), "");
    // The expected text is three values in a row: "3" rows, the text "R1" and the selection "2".
    EXPECT_EQ(Eval(*Gui, "l:GetNumRows() .. l:GetRowText(1) .. l:GetSelection()"), "3R12");
    EXPECT_EQ(Run(*Gui, "l:SetSelection(3)"), "");
    EXPECT_EQ(Eval(*Gui, "l:GetSelection()"), "-1");
    EXPECT_EQ(Log(*Gui), "");

    EXPECT_EQ(Run(*Gui, "l:SetSelRowBgColor(0.1, 0.2, 0.3) l:SetOddRowBgColor(1, 0, 0, 0.5)"), "");
    // Three numbers set the alpha to 1, a fourth one replaces it.
    EXPECT_EQ(ListBox->SelRowBgColor[2], 0.3f);
    EXPECT_EQ(ListBox->SelRowBgColor[3], 1.0f);
    EXPECT_EQ(ListBox->OddRowBgColor[3], 0.5f);
    EXPECT_EQ(ListBox->Rows[0]->BackColor[0], 0.3f);   // the rows keep theirs
    // The member is a float, and 0.3 as a float differs slightly from Lua's 0.3, hence the
    // tolerance. The 0.25 below is exact in both and can be compared directly.
    EXPECT_EQ(Eval(*Gui, "math.abs(l:get('selectedRowBgColor.b') - 0.3) < 1e-6"), "true");
    EXPECT_EQ(Run(*Gui, "l:set('rowTextColor.g', 0.25)"), "");
    EXPECT_EQ(ListBox->RowTextColor[1], 0.25f);

    // With three rows, 3 is still a valid place to insert, so only 4 is too large. The single
    // number for the colour fails at the missing second one.
    const struct { const char* Code; const char* Error; } Errors[] = {
        { "l:Insert(4, 'x')",     "Insertion index too large." },
        { "l:GetRowText(3)",      "Index out of range." },
        { "l:SetRowText(-1, 'x')", "Index out of range." },
        { "l.GetNumRows(c)",      "ListBoxT expected" },
        { "l:SetRowTextColor(1)", "number expected" },
    };
    for (const auto& e : Errors) EXPECT_TRUE(Contains(Run(*Gui, e.Code), e.Error)) << e.Code << ": " << Run(*Gui, e.Code);

    EXPECT_EQ(Run(*Gui, "l:Clear()"), "");
    EXPECT_EQ(ListBox->Rows.Size(), 0u);
    EXPECT_EQ(ListBox->GetSelection(), -1);
}

TEST_F(ChoiceListBoxTest, ListBoxDrawsTheSelectedRowInItsColours)
{
    // The list box gets an empty text so that it adds no glyphs of its own.
    Run(*Gui, "c:set('show', false) root:set('show', true) l:SetSelection(1) l:set('text', '')");
    Env.Renderer.Draws.clear();
    ListBox->Render();

    // Each window draws its background and its text (an empty line prints nothing): the list
    // box, then the three rows, whose texts "r0", "r1", "r2" print two glyphs each.
    std::vector<float> Backs;
    // Drawings with the default material are taken as the backgrounds, and the red value of their
    // first vertex tells which colour was used.
    for (const auto& Draw : Env.Renderer.Draws)
        if (Draw.RenderMaterial == GuiMan.GetDefaultMaterial()) Backs.push_back(Draw.Mesh.Vertices[0].Color[0]);

    // The list box's own 0.5 comes first, then the rows: 0.3 for row 0, the selection's 0.8 in
    // place of 0.4 for row 1, and 0.3 for row 2.
    EXPECT_EQ(Backs, (std::vector<float>{ 0.5f, 0.3f, 0.8f, 0.3f }));
    EXPECT_EQ(ListBox->Rows[1]->BackColor[0], 0.4f);   // put back after drawing
    // The row's own text colour has no blue, while the selection's text colour is pure blue, so a
    // 0 here shows that the text colour was put back too.
    EXPECT_EQ(ListBox->Rows[1]->TextColor[2], 0.0f);
}

TEST_F(ChoiceListBoxTest, ClonesCopyChoicesAndRows)
{
    Choice->SetSelection(1);
    ListBox->SelectedRow = 2;

    // These copies belong to the test and are deleted at its end, before the GUI. The choices are
    // copied even though Recursive is false.
    std::unique_ptr<ChoiceT>  ChoiceCopy(Choice->Clone(false));
    std::unique_ptr<ListBoxT> ListCopy(ListBox->Clone(true));

    EXPECT_EQ(ChoiceCopy->Choices.Size(), 3u);
    EXPECT_EQ(ChoiceCopy->GetSelection(), 1);
    // The variable must point into the copy; otherwise a script that sets it would change the
    // original.
    EXPECT_EQ(ChoiceCopy->MemberVars.at("selectedChoice").Member, &ChoiceCopy->SelectedChoice);

    ASSERT_EQ(ListCopy->Rows.Size(), 3u);
    // Different row pointers matter because each list box deletes its own rows.
    EXPECT_NE(ListCopy->Rows[0], ListBox->Rows[0]);
    EXPECT_EQ(ListCopy->Rows[0]->Parent, ListCopy.get());
    EXPECT_EQ(ListCopy->Rows[2]->Text, "r2");
    EXPECT_EQ(ListCopy->GetSelection(), 2);
    EXPECT_EQ(ListCopy->MemberVars.at("rowHeight").Member, &ListCopy->RowHeight);
}
