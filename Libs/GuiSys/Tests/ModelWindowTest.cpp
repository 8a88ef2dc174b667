/*
 * Drives a model window from script code and checks what it hands to the recording renderer. The
 * fixture makes a GUI with the window as its root; a test changes the window by Lua in that GUI's
 * state, then renders and reads the recorded draws, or reads the window's members directly. The
 * GUI is built before the model and material files are written, so a test loads the model itself,
 * by SetModel with a path in the temporary directory.
 */
#include "GuiSys/ModelWindow.hpp"
#include "GuiSys/Tests/ScriptGuiTest.hpp"

#include "Core/Testing/TempDir.hpp"
#include "Models/Tests/Md5Files.hpp"

#include <cstring>

using namespace zn::GuiSys;
using namespace zn::GuiSys::Testing;

namespace
{
    // The model window "m" as the root of its GUI, with a square md5 model in a file of its own.
    class ModelWindowTest : public ScriptGuiTest
    {
    protected:
        // Gui is declared before Window and so is made first, which lets its root window be read
        // here. The cast is unchecked: it holds because the script makes a ModelWindowT the root.
        ModelWindowTest()
            : Gui(Make("m = gui:new('ModelWindowT', 'm') gui:SetRootWindow(m) gui:showMouse(false)")),
              Window(static_cast<ModelWindowT*>(Gui->GetRootWindow().Get()))
        {
            WriteFile(Dir / "Square.md5mesh", Md5Text::Square);
            WriteFile(Dir / "Models.zmat", "Models/Crate { diffusemap Crate.png }\nmeta/model_replacement { diffusemap R.png }\n");
            Env.MatMan.RegisterMaterialScript(Dir / "Models.zmat", Dir.Path().string() + "/");
        }

        // The point p as the matrix moves it.
        static Vector3T<double> Apply(const MatrixT& M, double x, double y, double z)
        {
            // The fourth component of 1 makes the matrix's last column, the translation, count.
            const double p[4] = { x, y, z, 1.0 };
            double r[3] = {};
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 4; j++) r[i] += M.m[i][j] * p[j];
            return Vector3T<double>(r[0], r[1], r[2]);
        }

        static void ExpectNear(const Vector3T<double>& Got, double x, double y, double z)
        {
            EXPECT_NEAR(Got.x, x, 1e-3);
            EXPECT_NEAR(Got.y, y, 1e-3);
            EXPECT_NEAR(Got.z, z, 1e-3);
        }

        // Members go in reverse order: the GUI goes before this directory, and the base fixture's
        // GUI manager and renderer outlive both.
        zn::TempDirT              Dir{"zn_modelwindow"};
        std::unique_ptr<GuiImplT> Gui;
        ModelWindowT* const       Window;
    };
}

TEST_F(ModelWindowTest, AFreshWindowShowsTheDummyAndRestoresTheMatrices)
{
    EXPECT_EQ(Window->Model.GetFileName(), "");
    EXPECT_EQ(Eval(*Gui, "m:GetModelNrOfSqs()"), "1");

    const MatrixT Before = Env.Renderer.GetMatrix(MatSys::RendererI::Projection);
    Gui->Render();
    EXPECT_EQ(Env.Renderer.Draws.size(), 1u);   // the background: the dummy draws nothing
    // Compared byte by byte, so the old matrix has to come back exactly, not nearly.
    EXPECT_EQ(std::memcmp(&Env.Renderer.GetMatrix(MatSys::RendererI::Projection), &Before, sizeof(MatrixT)), 0);
}

TEST_F(ModelWindowTest, TheModelIsDrawnWithItsPlacementAndCamera)
{
    ASSERT_EQ(Run(*Gui, "m:SetModel('" + (Dir / "Square.md5mesh") + "') m:SetModelPos(1, 2, 3) m:SetModelScale(2)"), "");
    Gui->Render();
    ASSERT_EQ(Env.Renderer.Draws.size(), 2u);

    const MatSys::RecordedDrawT& D = Env.Renderer.Draws[1];
    EXPECT_EQ(D.Pass, MatSys::RendererI::Ambient);
    // The scale acts before the move: 10 * 2 + 1 = 21. The other way round it would be (10 + 1) *
    // 2 = 22.
    ExpectNear(Apply(D.ModelToWorld, 10, 0, 0), 21, 2, 3);
    ExpectNear(Apply(D.WorldToView, 0, 0, 0), 0, 0, -200);   // 200 units in front of the camera
    ExpectNear(Apply(D.WorldToView, 0, 0, 10), 0, 10, -200); // z is up
    const MatrixT Proj = MatrixT::GetProjPerspectiveMatrix(67.5f, 1.3333334f, 10.0f, 10000.0f);
    EXPECT_EQ(std::memcmp(&D.Projection, &Proj, sizeof(MatrixT)), 0);
    EXPECT_EQ(Env.Renderer.GetEyePosition()[1], -200.0f);

    // The rotations follow each other about x, then y, then z.
    Env.Renderer.Draws.clear();
    ASSERT_EQ(Run(*Gui, "m:SetModelPos(0, 0, 0) m:SetModelScale(1) m:SetModelAngles(90, 0, 90)"), "");
    Gui->Render();
    // A point meets the z turn first: (10, 0, 0) goes to (0, 10, 0), and the x turn takes that to
    // (0, 0, 10). With x first it would end at (0, 10, 0).
    ExpectNear(Apply(Env.Renderer.Draws[1].ModelToWorld, 10, 0, 0), 0, 0, 10);
}

TEST_F(ModelWindowTest, AHiddenWindowDrawsNothing)
{
    ASSERT_EQ(Run(*Gui, "m:SetModel('" + (Dir / "Square.md5mesh") + "') m:set('show', false)"), "");
    Gui->Render();
    EXPECT_TRUE(Env.Renderer.Draws.empty());

    ASSERT_EQ(Run(*Gui, "m:set('show', true)"), "");
    Gui->Render();
    EXPECT_EQ(Env.Renderer.Draws.size(), 2u);
}

TEST_F(ModelWindowTest, ScriptMethodsAndFields)
{
    ASSERT_EQ(Run(*Gui, "m:SetCameraPos(1, 'x', {}) m:SetModelAngles(5) m:SetModelSequNr(3) m:set('modelFrameNr', 2.5)"), "");
    EXPECT_EQ(Window->CameraPos[0], 1.0f);
    EXPECT_EQ(Window->CameraPos[1], 0.0f);   // a non-number counts as 0
    EXPECT_EQ(Window->ModelAngles[2], 0.0f);
    // Kept as given, although the dummy shown here has one sequence.
    EXPECT_EQ(Window->ModelSequNr, 3);
    EXPECT_EQ(Eval(*Gui, "m:get('modelFrameNr') .. ' ' .. m:get('cameraPos.x') .. ' ' .. m:get('modelSequNr')"), "2.5 1 3");
    EXPECT_TRUE(Contains(Run(*Gui, "m.SetModel(gui:new('WindowT'), 'x')"), "ModelWindowT expected"));

    // The dummy's frame stays 0; a missing file gives a dummy too.
    Gui->DistributeClockTickEvents(0.5f);
    EXPECT_EQ(Window->ModelFrameNr, 0.0f);
    ASSERT_EQ(Run(*Gui, "m:SetModel('" + (Dir / "Missing.md5mesh") + "')"), "");
    EXPECT_EQ(Eval(*Gui, "m:GetModelNrOfSqs()"), "1");
}

TEST_F(ModelWindowTest, ClonesShareTheLoadedModel)
{
    ASSERT_EQ(Run(*Gui, "m:SetModel('" + (Dir / "Square.md5mesh") + "') m:SetModelScale(3)"), "");

    std::unique_ptr<ModelWindowT> Copy(Window->Clone(false));
    EXPECT_EQ(Copy->Model.GetModel(), Window->Model.GetModel());
    EXPECT_EQ(Copy->ModelScale, 3.0f);
    // The field table holds addresses, so the clone needs its own: with the original's, setting
    // modelScale on the copy would change the window it came from.
    EXPECT_EQ(Copy->MemberVars.at("modelScale").Member, &Copy->ModelScale);

    ModelT* const Loaded = Window->Model.GetModel();
    ASSERT_EQ(Run(*Gui, "m:SetModel('')"), "");   // the window lets go of it
    EXPECT_EQ(Copy->Model.GetModel(), Loaded);
    EXPECT_EQ(Copy->Model.GetFileName(), Dir / "Square.md5mesh");
}
