// The in-game display: the material font's quads, the scrollers' lines and times, the graphs'
// columns, and the client window as GUI scripts create it; drawn with the recording renderer.
#include "Client/ClientWindow.hpp"
#include "Client/Graphs.hpp"
#include "Client/MaterialFont.hpp"
#include "Client/ScrollInfo.hpp"
#include "Client/Tests/TestWindow.hpp"

#include "Console/ConVar.hpp"
#include "GuiSys/GuiImpl.hpp"
#include "GuiSys/Tests/TestGui.hpp"

#include <gtest/gtest.h>

using zn::GraphsT;
using zn::MaterialFontT;
using zn::ScrollInfoT;
using MatSys::RecordedDrawT;

namespace
{
    // Env is constructed before Window and destroyed after it, as members go in declaration order.
    // The 800 by 600 of the window is what the expected projection and the graph columns below are
    // worked out from.
    class InGameDisplayTest : public testing::Test
    {
    protected:
        const MatSys::MeshT& OnlyMesh() const
        {
            EXPECT_EQ(Env.Renderer.Draws.size(), 1u);
            return Env.Renderer.Draws.back().Mesh;
        }

        zn::GuiSys::Testing::GuiTestEnvT Env;
        zn::Testing::TestWindowT         Window{ 800, 600 };
    };

    // The x and y of a vertex as the model-to-world matrix of its draw places it.
    float PlacedX(const RecordedDrawT& D, unsigned long v) { return float(D.Mesh.Vertices[v].Origin[0]) + D.ModelToWorld.m[0][3]; }
    // Adds only the translation column of the matrix, so the result is right for draws whose
    // matrix neither rotates nor scales.
    float PlacedY(const RecordedDrawT& D, unsigned long v) { return float(D.Mesh.Vertices[v].Origin[1]) + D.ModelToWorld.m[1][3]; }

    // Copies the lines in index order, oldest first, so that a test can compare the whole content
    // at once.
    std::vector<std::string> Lines(const ScrollInfoT& S)
    {
        std::vector<std::string> L;
        for (uint8_t i = 0; i < S.GetNrOfLines(); i++) L.push_back(S.GetLine(i));
        return L;
    }
}

TEST_F(InGameDisplayTest, MaterialFontDrawsOneQuadPerCharacterFromTheGlyphGrid)
{
    MaterialFontT Font("Fonts/Arial");
    Font.Print(100, 50, 0xFF8000, "AB");

    const RecordedDrawT& D = Env.Renderer.Draws.at(0);
    ASSERT_EQ(D.Mesh.Type, MatSys::MeshT::Quads);
    ASSERT_EQ(D.Mesh.Vertices.Size(), 8u);
    // Corners run top left, top right, bottom right, bottom left. A quad is 16 pixels wide but the
    // next character starts only 10 further on, so "A" covers 100 to 116 and "B" begins at 110.
    const float Expected[8][2] = { { 100, 50 }, { 116, 50 }, { 116, 66 }, { 100, 66 },
                                   { 110, 50 }, { 126, 50 }, { 126, 66 }, { 110, 66 } };
    for (unsigned long v = 0; v < 8; v++)
    {
        EXPECT_EQ(PlacedX(D, v), Expected[v][0]) << v;
        EXPECT_EQ(PlacedY(D, v), Expected[v][1]) << v;
    }
    // "A" (65): column 1, row 4 of the grid.
    EXPECT_EQ(D.Mesh.Vertices[0].TextureCoord[0], 1.0f / 16);
    EXPECT_EQ(D.Mesh.Vertices[0].TextureCoord[1], 4.0f / 16);
    // Vertex 2 is the corner opposite vertex 0, one grid cell further both ways: 65 = 4 * 16 + 1
    // gives (1, 4) for the first and (2, 5) for this one.
    EXPECT_EQ(D.Mesh.Vertices[2].TextureCoord[0], 2.0f / 16);
    EXPECT_EQ(D.Mesh.Vertices[2].TextureCoord[1], 5.0f / 16);

    // Window pixels, origin top left; the matrices are given back.
    const MatrixT Pixels = MatrixT::GetProjOrthoMatrix(0, 800, 600, 0, -1, 1);
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) EXPECT_EQ(D.Projection.m[r][c], Pixels.m[r][c]);
    // D holds the matrices as they were during the draw, GetMatrix the ones in force after Print
    // has returned. A projection left in place would equal Pixels here.
    EXPECT_NE(Env.Renderer.GetMatrix(MatSys::RendererI::Projection).m[0][0], Pixels.m[0][0]);
    EXPECT_EQ(Env.Renderer.GetMatrix(MatSys::RendererI::ModelToWorld).m[0][3], 0.0f);
}

TEST_F(InGameDisplayTest, MaterialFontTextsAreCutAndNeverFormattedTwice)
{
    MaterialFontT Font("Fonts/Arial");
    // A text is cut at 255 characters, so 300 give 255 quads of 4 vertices.
    Font.Print(0, 0, 0xFFFFFF, "%s", std::string(300, 'x').c_str());
    // The percent sign arrives as an argument. Were the finished text used as a format again, its
    // "%s" would ask for an argument that is not there. The 10 characters include the space, which
    // gets a quad too.
    Font.Print(0, 0, 0xFFFFFF, "%s", "100%s done");

    ASSERT_EQ(Env.Renderer.Draws.size(), 2u);
    EXPECT_EQ(Env.Renderer.Draws[0].Mesh.Vertices.Size(), 4u * 255);
    EXPECT_EQ(Env.Renderer.Draws[1].Mesh.Vertices.Size(), 4u * 10) << "the percent sign and the s are drawn";
}

TEST_F(InGameDisplayTest, ScrollersDropTheOldestLineWhenFullOrWhenItsTimeIsUp)
{
    // The steps below are built around a show time of 6 seconds, so a different default ends the
    // test here.
    ASSERT_EQ(zn::cl_MsgShowTime.GetValueDouble(), 6.0);
    ScrollInfoT S;
    for (int i = 0; i < 3; i++) S.Print("line %d", i);

    S.AdvanceTime(5.9f);
    EXPECT_EQ(S.GetNrOfLines(), 3u);
    // 5.9 + 0.2 passes the 6 seconds and drops one line, though all three were printed together:
    // the lines share one timer, and the next one gets a show time of its own.
    S.AdvanceTime(0.2f);
    EXPECT_EQ(Lines(S), (std::vector<std::string>{ "line 1", "line 2" }));
    S.AdvanceTime(5.9f);
    EXPECT_EQ(S.GetNrOfLines(), 2u);
    S.AdvanceTime(0.1f);
    S.AdvanceTime(6.0f);
    EXPECT_EQ(S.GetNrOfLines(), 0u);
    S.AdvanceTime(100.0f);   // nothing to drop

    ScrollInfoT Full;
    for (int i = 0; i < 8; i++) Full.Print("%d", i);
    Full.AdvanceTime(5.0f);
    // The ninth line pushes out "0". The 5 seconds before it and the 5 after it make 10, more than
    // the show time, so a timer that ran on would have dropped a line by the check below.
    Full.Print("%s", "ninth");
    EXPECT_EQ(Lines(Full), (std::vector<std::string>{ "1", "2", "3", "4", "5", "6", "7", "ninth" }));
    Full.AdvanceTime(5.0f);
    EXPECT_EQ(Full.GetNrOfLines(), 8u) << "the timer restarted";

    Full.Print("%s", std::string(300, 'y').c_str());
    EXPECT_EQ(Lines(Full).back().size(), 255u);
}

TEST_F(InGameDisplayTest, ScrollersDrawTheOldestLineAtTheTop)
{
    MaterialFontT Font("Fonts/Arial");
    ScrollInfoT   S;
    S.Draw(Font, 5, 15);
    EXPECT_TRUE(Env.Renderer.Draws.empty());

    S.Print("%s", "old");
    // The line keeps its "%s" as plain text through Print and Draw: 5 characters, hence the 20
    // vertices below.
    S.Print("%s", "new%s");
    S.Draw(Font, 5, 15);
    ASSERT_EQ(Env.Renderer.Draws.size(), 2u);
    EXPECT_EQ(PlacedY(Env.Renderer.Draws[0], 0), 15.0f);
    EXPECT_EQ(Env.Renderer.Draws[0].Mesh.Vertices.Size(), 12u);
    // Lines are 20 pixels apart: 15 + 20 = 35.
    EXPECT_EQ(PlacedY(Env.Renderer.Draws[1], 0), 35.0f);
    EXPECT_EQ(Env.Renderer.Draws[1].Mesh.Vertices.Size(), 20u);
}

TEST_F(InGameDisplayTest, GraphsShowTheNewestSampleAtTheRightEnd)
{
    GraphsT G;
    // The sample arrays are rings of 512 slots, indexed by the low 9 bits of the frame number.
    // Frame 1000 goes to slot 488; frame 489 = 1000 - 511, the oldest still held, goes to slot 489
    // right after it.
    G.FPS[1000 & 511]     = 60.0f;
    G.Heading[1000 & 511] = 7;
    G.FPS[489 & 511]      = 30.0f;
    G.PosZ[489 & 511]     = 9;
    G.Draw(1000);

    ASSERT_EQ(Env.Renderer.Draws.size(), 2u);
    const MatSys::MeshT& L = Env.Renderer.Draws[0].Mesh;
    const MatSys::MeshT& P = Env.Renderer.Draws[1].Mesh;
    ASSERT_EQ(L.Type, MatSys::MeshT::Lines);
    ASSERT_EQ(P.Type, MatSys::MeshT::Points);
    // Each of the 512 columns has one line of two vertices and three points.
    ASSERT_EQ(L.Vertices.Size(), 2u * 512);
    ASSERT_EQ(P.Vertices.Size(), 3u * 512);

    // Columns are drawn from the right: the first is frame 1000's at x = (800 - 512) / 2 + 511.
    EXPECT_EQ(L.Vertices[0].Origin[0], 144.0 + 511);
    // Values are measured upwards from y = 590: 60 FPS end at 530, a heading of 7 lies at 583.
    EXPECT_EQ(L.Vertices[0].Origin[1], 590.0);
    EXPECT_EQ(L.Vertices[1].Origin[1], 530.0);
    EXPECT_EQ(P.Vertices[0].Origin[1], 583.0);
    EXPECT_EQ(P.Vertices[0].Color[0], 1.0f);
    EXPECT_EQ(P.Vertices[0].Color[1], 0.0f);

    // The last column is frame 489's, at the left end.
    EXPECT_EQ(L.Vertices[2 * 511].Origin[0], 144.0);
    EXPECT_EQ(L.Vertices[2 * 511 + 1].Origin[1], 560.0);
    // The third point of a column is PosZ: 590 - 9 = 581.
    EXPECT_EQ(P.Vertices[3 * 511 + 2].Origin[1], 581.0);

    // Takes the frame number, not the slot, and zeroes the samples stored for that frame.
    G.ClearSample(1000);
    EXPECT_EQ(G.FPS[1000 & 511], 0.0f);
    EXPECT_EQ(G.Heading[1000 & 511], 0);
}

TEST_F(InGameDisplayTest, ScriptsCreateTheClientWindowByItsClassName)
{
    zn::GuiSys::GetWindowTIM().Init();
    zn::GuiSys::Testing::TestGuiManT GuiMan(Env.Renderer);
    // The first argument is the script itself, not a file name. It makes the window and sets it as
    // root, which is how GetRootWindow finds it.
    zn::GuiSys::GuiImplT Gui("Cl = gui:new('ClientWindowT', 'Client'); gui:SetRootWindow(Cl)", true);

    const zn::GuiSys::WindowPtrT Root = Gui.GetRootWindow();
    ASSERT_TRUE(Root);
    // Compares addresses: the window must report the very TypeInfo object of its class, not just
    // an equal name.
    EXPECT_EQ(Root->GetType(), &zn::ClientWindowT::TypeInfo);
    EXPECT_EQ(Root->GetType()->BaseClassName, std::string("WindowT"));
    // The rectangle stays 640 by 480 although the test window is 800 by 600, so it does not follow
    // the window's pixels.
    EXPECT_EQ(std::vector<float>(Root->Rect, Root->Rect + 4), (std::vector<float>{ 0, 0, 640, 480 }));

    // Without a client it draws nothing and uses no input.
    Root->Render();
    EXPECT_TRUE(Env.Renderer.Draws.empty());
    EXPECT_FALSE(Root->OnInputEvent(KeyboardEventT{ KeyboardEventT::KEY_DOWN, 0x01 }));
    EXPECT_FALSE(Root->OnInputEvent(MouseEventT{ MouseEventT::AXIS_X, 3 }, 0, 0));
}
