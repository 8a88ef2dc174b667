/*
 * Checks windows by what they draw, find and copy. The tests make windows through a test GUI and
 * set them up either by writing their fields or by running short Lua scripts, which address a
 * window by the name given to Gui.New and are expected to return an empty string. Render sends its
 * work to a recording renderer, whose list of draws grows until it is cleared, so a test that
 * counts draws again after another Render clears the list first. Background, border and glyphs are
 * then compared vertex by vertex in virtual screen coordinates.
 */
#include "GuiSys/Tests/TestGui.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace zn::GuiSys;
using namespace zn::GuiSys::Testing;

namespace
{
    class WindowTest : public testing::Test
    {
    protected:
        const std::vector<MatSys::RecordedDrawT>& Draws() const { return Env.Renderer.Draws; }

        // The order matters: GuiMan is built from Env's renderer, and members are destroyed in
        // reverse, so Gui goes first and Env last.
        GuiTestEnvT Env;
        TestGuiManT GuiMan{Env.Renderer};
        TestGuiT    Gui;
    };

    struct CornerT { double x, y; };

    // The four corners of the quad that starts at vertex First, top left clockwise.
    void ExpectQuad(const MatSys::MeshT& Mesh, unsigned long First, CornerT TopLeft, CornerT BottomRight, const float Color[4])
    {
        // From TopLeft (12, 12) and BottomRight (108, 58) this makes (12, 12), (108, 12), (108,
        // 58), (12, 58), the same order as the texture coordinates below.
        const CornerT Corners[4] = { TopLeft, { BottomRight.x, TopLeft.y }, BottomRight, { TopLeft.x, BottomRight.y } };
        const float   Coords[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };

        // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test
        // carries on with its next check.
        ASSERT_GE(Mesh.Vertices.Size(), First + 4);
        for (unsigned long v = 0; v < 4; v++)
        {
            const MatSys::MeshT::VertexT& V = Mesh.Vertices[First + v];
            SCOPED_TRACE(testing::Message() << "vertex " << First + v);

            EXPECT_DOUBLE_EQ(V.Origin[0], Corners[v].x);
            EXPECT_DOUBLE_EQ(V.Origin[1], Corners[v].y);
            EXPECT_EQ(V.Origin[2], 0.0);
            EXPECT_EQ(V.Origin[3], 1.0);
            EXPECT_EQ(V.TextureCoord[0], Coords[v][0]);
            EXPECT_EQ(V.TextureCoord[1], Coords[v][1]);
            for (int i = 0; i < 4; i++) EXPECT_EQ(V.Color[i], Color[i]);
        }
    }

    void SetRect(WindowT& W, float x, float y, float w, float h)
    {
        W.Rect[0] = x; W.Rect[1] = y; W.Rect[2] = w; W.Rect[3] = h;
    }
}

TEST_F(WindowTest, BackgroundInsideTheBorder)
{
    WindowT* W = Gui.New("w");
    SetRect(*W, 10, 10, 100, 50);
    W->BorderWidth = 2;
    const float Border[4] = { 1.0f, 0.0f, 0.0f, 1.0f };
    for (int i = 0; i < 4; i++) W->BorderColor[i] = Border[i];

    W->Render();

    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].Mesh.Type, MatSys::MeshT::Quads);
    EXPECT_EQ(Draws()[0].Mesh.Vertices.Size(), 4u);
    EXPECT_EQ(Draws()[0].RenderMaterial, GuiMan.GetDefaultMaterial());
    // The border takes its width off each side: x runs from 10 + 2 to 10 + 100 - 2 = 108, y from
    // 10 + 2 to 10 + 50 - 2 = 58.
    ExpectQuad(Draws()[0].Mesh, 0, { 12, 12 }, { 108, 58 }, W->BackColor);

    const MatSys::MeshT& B = Draws()[1].Mesh;
    EXPECT_EQ(B.Type, MatSys::MeshT::Quads);
    EXPECT_EQ(B.Vertices.Size(), 16u);
    EXPECT_EQ(Draws()[1].RenderMaterial, GuiMan.GetDefaultMaterial());
    // The left and right bars span the full height, and the top and bottom bars fit between them,
    // so no corner is covered twice.
    ExpectQuad(B, 0,  { 10, 10 },  { 12, 60 },  Border);    // left
    ExpectQuad(B, 4,  { 12, 10 },  { 108, 12 }, Border);    // top
    ExpectQuad(B, 8,  { 108, 10 }, { 110, 60 }, Border);    // right
    ExpectQuad(B, 12, { 12, 58 },  { 108, 60 }, Border);    // bottom

    // Without a border only the background is drawn; with a material of its own, with that.
    Env.Renderer.Draws.clear();
    W->BorderWidth = 0;
    ASSERT_EQ(Gui.Run("w:set('backMaterial', 'Test/Page')"), "");
    W->Render();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].Material, Env.MatMan.GetMaterial("Test/Page"));
    // With no border to leave room for, the background fills the whole rectangle, from 10 to 110
    // and from 10 to 60.
    ExpectQuad(Draws()[0].Mesh, 0, { 10, 10 }, { 110, 60 }, W->BackColor);
}

TEST_F(WindowTest, TextIsAlignedLineByLine)
{
    // The test font at scale 1: ascender 100, line spacing 20; "A" is 10 wide, "AV" 17, and
    // the first glyph of a line is drawn from (x + 1, y - 10).
    WindowT* W = Gui.New("w");
    SetRect(*W, 100, 50, 200, 100);
    W->BorderWidth = 4;
    W->Text = "A\nAV";

    // x0, y0 and x1, y1 are the baseline origins of the two lines. Right: the inner edge is 100 +
    // 200 - 4 = 296, so the lines start at 296 - 10 = 286 and 296 - 17 = 279. Centre: the middle
    // is 200, so 200 - 5 = 195 and 200 - 8.5 = 191.5. Top: 50 + 4 + 100 = 154. Bottom: the last
    // baseline is 150 - 4 = 146, the first 20 above it. Middle: two lines of 20 centred on 100
    // begin at 80, and the ascender brings the first baseline to 180.
    const struct { int Hor, Ver; float x0, y0, x1, y1; } Cases[] = {
        { WindowT::LEFT,   WindowT::TOP,    104, 154, 104,   174 },
        { WindowT::RIGHT,  WindowT::TOP,    286, 154, 279,   174 },
        { WindowT::CENTER, WindowT::TOP,    195, 154, 191.5, 174 },
        { WindowT::LEFT,   WindowT::BOTTOM, 104, 126, 104,   146 },   // the last baseline at y2 - b
        { WindowT::LEFT,   WindowT::MIDDLE, 104, 180, 104,   200 },
    };
    for (const auto& c : Cases)
    {
        SCOPED_TRACE(testing::Message() << "alignment " << c.Hor << ", " << c.Ver);
        Env.Renderer.Draws.clear();
        W->TextAlignHor = c.Hor;
        W->TextAlignVer = c.Ver;
        W->Render();

        ASSERT_EQ(Draws().size(), 2u + 3u);   // background, border, then "A", "A", "V"
        EXPECT_DOUBLE_EQ(Draws()[2].Mesh.Vertices[0].Origin[0], c.x0 + 1);
        EXPECT_DOUBLE_EQ(Draws()[2].Mesh.Vertices[0].Origin[1], c.y0 - 10);
        EXPECT_DOUBLE_EQ(Draws()[3].Mesh.Vertices[0].Origin[0], c.x1 + 1);
        EXPECT_DOUBLE_EQ(Draws()[3].Mesh.Vertices[0].Origin[1], c.y1 - 10);
    }

    // A newline at the end starts no line: one line, its baseline at y2 - b.
    Env.Renderer.Draws.clear();
    W->Text = "A\n";
    W->TextAlignVer = WindowT::BOTTOM;
    W->Render();
    ASSERT_EQ(Draws().size(), 3u);
    // If the newline counted as a second, empty line, "A" would move up by one line spacing, to a
    // baseline of 126.
    EXPECT_DOUBLE_EQ(Draws()[2].Mesh.Vertices[0].Origin[1], 146 - 10);
}

TEST_F(WindowTest, TextColourIsPackedWithinRange)
{
    WindowT* W = Gui.New("w");
    W->Text = "A";

    // Channels are cut down to whole steps of 255, not rounded: 0.5 * 255 = 127.5 gives 127, and
    // 0.999 * 255 = 254.7 gives 254. The alpha values are not checked.
    const struct { float Color[4]; float r, g, b; } Cases[] = {
        { { 0, 0, 1, 1 },       0, 0, 1 },
        { { 1, 0.5f, 0, 0 },    1, 127 / 255.0f, 0 },
        { { 2, -1, 0.999f, 1 }, 1, 0, 254 / 255.0f },   // script values beyond 0..1 are clamped
    };
    for (const auto& c : Cases)
    {
        for (int i = 0; i < 4; i++) W->TextColor[i] = c.Color[i];
        W->Render();

        // The text colour reaches the renderer as the ambient light colour, which is still set
        // after Render and can be read back here.
        const float* Ambient = Env.Renderer.GetAmbientLightColor();
        EXPECT_FLOAT_EQ(Ambient[0], c.r);
        EXPECT_FLOAT_EQ(Ambient[1], c.g);
        EXPECT_FLOAT_EQ(Ambient[2], c.b);
    }
}

TEST_F(WindowTest, ChildrenAreDrawnOnTopAndHiddenWindowsNotAtAll)
{
    WindowT* P = Gui.New("p");
    WindowT* A = Gui.New("a");
    WindowT* B = Gui.New("b");
    ASSERT_EQ(Gui.Run("p:AddChild(a); p:AddChild(b)"), "");
    SetRect(*P, 100, 100, 300, 200);
    SetRect(*A, 10, 20, 30, 40);
    SetRect(*B, 50, 60, 70, 80);

    P->Render();
    // One draw for each window, parent first: none has a border or a text, so only the backgrounds
    // are recorded.
    ASSERT_EQ(Draws().size(), 3u);
    EXPECT_DOUBLE_EQ(Draws()[1].Mesh.Vertices[0].Origin[0], 110);   // children at their absolute positions
    EXPECT_DOUBLE_EQ(Draws()[1].Mesh.Vertices[0].Origin[1], 120);
    // Vertex 2 is the bottom right corner: 100 + 50 + 70 = 220 and 100 + 60 + 80 = 240.
    EXPECT_DOUBLE_EQ(Draws()[2].Mesh.Vertices[2].Origin[0], 220);
    EXPECT_DOUBLE_EQ(Draws()[2].Mesh.Vertices[2].Origin[1], 240);

    Env.Renderer.Draws.clear();
    // Lua itself treats 0 as true, so this pins down that set turns the number 0 into false for a
    // bool field.
    ASSERT_EQ(Gui.Run("a:set('show', 0)"), "");
    P->Render();
    EXPECT_EQ(Draws().size(), 2u);

    Env.Renderer.Draws.clear();
    // The child is visible again, yet nothing may be drawn, because a hidden parent hides its
    // whole subtree.
    ASSERT_EQ(Gui.Run("a:set('show', true); p:set('show', false)"), "");
    P->Render();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(WindowTest, RotationTurnsAboutTheCentre)
{
    WindowT* W = Gui.New("w");
    SetRect(*W, 100, 100, 200, 100);
    W->RotAngle = 90;

    W->Render();

    ASSERT_EQ(Draws().size(), 1u);
    const MatrixT& M = Draws()[0].ModelToWorld;
    // 100 + 200 / 2 and 100 + 100 / 2. A rotation about any other point would move this one.
    const float    x = 200, y = 150;   // the centre stays where it is
    EXPECT_NEAR(M.m[0][0] * x + M.m[0][1] * y + M.m[0][3], x, 1e-3);
    EXPECT_NEAR(M.m[1][0] * x + M.m[1][1] * y + M.m[1][3], y, 1e-3);
    EXPECT_NEAR(M.m[0][0], 0.0f, 1e-6);
    // At 90 degrees the cosine is 0 and the sine has magnitude 1; fabs leaves the direction of the
    // turn open.
    EXPECT_NEAR(std::fabs(M.m[0][1]), 1.0f, 1e-6);

    // Render must leave the model-to-world matrix as it found it, here the identity, or later
    // draws would be turned as well.
    const MatrixT& After = Env.Renderer.GetMatrix(MatSys::RendererI::ModelToWorld);
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) EXPECT_EQ(After.m[r][c], r == c ? 1.0f : 0.0f);
}

TEST_F(WindowTest, FindByPointAndByName)
{
    WindowT* P = Gui.New("p");
    WindowT* A = Gui.New("a");
    WindowT* B = Gui.New("b");
    WindowT* G = Gui.New("g");
    ASSERT_EQ(Gui.Run("p:AddChild(a); p:AddChild(b); a:AddChild(g)"), "");
    SetRect(*P, 0, 0, 100, 100);
    SetRect(*A, 10, 10, 50, 50);
    SetRect(*B, 30, 30, 50, 50);
    SetRect(*G, 5, 5, 10, 10);   // at 15, 15 on the screen

    // On the screen A covers 10 to 60, B 30 to 80 and G 15 to 25 in both directions. So 40, 40
    // lies in A and B, 20, 20 in A and its child G, and 12, 12 in A but not yet in G.
    const struct { float x, y; bool OnlyVisible; WindowT* Found; } Cases[] = {
        { 40, 40, true, B },          // inside both children: the later one
        { 20, 20, true, G },
        { 12, 12, true, A },
        { 100, 100, true, P },        // borders belong to the window
        { 0, 0, true, P },
        { 100.5f, 50, true, nullptr },
        { -1, 50, true, nullptr },
    };
    for (const auto& c : Cases) EXPECT_EQ(P->Find(c.x, c.y, c.OnlyVisible), c.Found) << c.x << ", " << c.y;

    B->ShowWindow = false;
    EXPECT_EQ(P->Find(40, 40, true), A);
    EXPECT_EQ(P->Find(40, 40, false), B);
    // The search ends at the hidden parent, although its child A is visible and contains the
    // point.
    P->ShowWindow = false;
    EXPECT_EQ(P->Find(40, 40, true), nullptr);

    A->Name = "x";
    B->Name = "x";
    EXPECT_EQ(P->Find(std::string("x")), A);   // depth first, in child order
    EXPECT_EQ(P->Find(std::string("g")), G);
    EXPECT_EQ(P->Find(std::string("p")), P);
    EXPECT_EQ(P->Find(std::string("X")), nullptr);

    ArrayT<WindowT*> Direct, All;
    P->GetChildren(Direct, false);
    P->GetChildren(All, true);
    ASSERT_EQ(Direct.Size(), 2u);
    ASSERT_EQ(All.Size(), 3u);
    // Unlike the depth first search by name, the list holds both direct children before the
    // grandchild G.
    EXPECT_EQ(All[0], A);
    EXPECT_EQ(All[1], B);
    EXPECT_EQ(All[2], G);

    float x, y;
    G->GetAbsolutePos(x, y);
    EXPECT_EQ(x, 15.0f);
    EXPECT_EQ(y, 15.0f);
}

TEST_F(WindowTest, CloneCopiesTheWindowAndItsChildren)
{
    WindowT* W = Gui.New("w");
    WindowT* C = Gui.New("c");
    ASSERT_EQ(Gui.Run("w:AddChild(c); w:set('rect', 1, 2, 3, 4); w:set('text', 'hi'); w:set('backMaterial', 'Test/Page');"
                      "w:set('textColor', 0.1, 0.2, 0.3, 0.4); w:set('textAlignVer', 2); w:interpolate('pos.x', 0, 1, 100)"), "");
    W->Time = 7;
    // Counted after the script gave W its material, so the differences below come from the copies
    // alone.
    const std::size_t Live = Env.Renderer.GetLiveMaterialCount();

    WindowT* Copy = W->Clone(true);

    EXPECT_EQ(&Copy->Gui, &W->Gui);
    EXPECT_EQ(Copy->Name, "w");
    EXPECT_EQ(Copy->Time, 7.0f);
    EXPECT_EQ(Copy->Rect[3], 4.0f);
    EXPECT_EQ(Copy->Text, "hi");
    EXPECT_EQ(Copy->TextColor[3], 0.4f);
    EXPECT_EQ(Copy->TextAlignVer, 2);
    EXPECT_EQ(Copy->Font, W->Font);
    EXPECT_EQ(GuiMan.FontNames.size(), 4u);   // for both windows, then again for both copies
    EXPECT_EQ(GuiMan.FontNames.back(), W->Font->GetName());
    EXPECT_EQ(Copy->BackRenderMatName, "Test/Page");
    EXPECT_NE(Copy->BackRenderMat, W->BackRenderMat);          // a render material of its own
    // Only one more, since the child has no background material to register.
    EXPECT_EQ(Env.Renderer.GetLiveMaterialCount(), Live + 1);
    // The map must point into the copy; an entry taken over from W would let scripts on the copy
    // change the original.
    EXPECT_EQ(Copy->MemberVars.at("pos.x").Member, &Copy->Rect[0]);
    EXPECT_EQ(Copy->PendingInterp.Size(), 0u);
    EXPECT_EQ(Copy->Parent, nullptr);
    EXPECT_EQ(Copy->RefCount, 0);

    lua_State* L = Gui.GetLuaState();
    // PushTable leaves a value on the stack even when it returns false, hence the pop.
    EXPECT_FALSE(WindowLua::PushTable(L, Copy));   // no Lua table until a script gives it one
    lua_pop(L, 1);

    ASSERT_EQ(Copy->Children.Size(), 1u);
    WindowT* ChildCopy = Copy->Children[0];
    EXPECT_NE(ChildCopy, C);
    EXPECT_EQ(ChildCopy->Name, "c");
    EXPECT_EQ(ChildCopy->Parent, Copy);

    WindowT* Flat = W->Clone(false);
    EXPECT_EQ(Flat->Children.Size(), 0u);

    // The copies have no Lua table that would own and collect them, so the test deletes them
    // itself. Deleting a window does not delete its children, which is why ChildCopy needs its own
    // delete; going first, it takes itself out of Copy's child list.
    delete Flat;
    delete ChildCopy;
    delete Copy;
    EXPECT_EQ(Env.Renderer.GetLiveMaterialCount(), Live);
}
