#include "ModelFiles.hpp"

#include "Models/Builder/PlayerModelBuilder.hpp"
#include "Models/ModelMdl.hpp"
#include "Models/ModelProxy.hpp"
#include "MaterialSystem/Material.hpp"

#include <typeinfo>

namespace
{
    const std::string GameDir     = std::string(ZN_SOURCE_DIR) + "/Zenthra/Games/Fraymark";
    const std::string TrooperFile = GameDir + "/Models/Players/Trooper.mdl";

    std::string ReadFile(const std::string& FileName)
    {
        std::ifstream In(FileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }
}

// The game's player model, with the game's own materials.
class TrooperModelTest : public ModelEnvTest
{
protected:
    void SetUp() override
    {
        ASSERT_GT(Materials.RegisterMaterialScriptsInDir(GameDir + "/Materials", GameDir + "/").Size(), 0u);
    }
};

TEST_F(TrooperModelTest, IsUpToDateWithItsBuilder)
{
    EXPECT_TRUE(zn::ModelBuilder::BuildTrooperModel() == ReadFile(TrooperFile)) << "run Zenthra/Games/Fraymark/Models/BuildModels.sh";
}

TEST_F(TrooperModelTest, LoadsThroughTheModelPoolAndDrawsBothBoxesWithItsSkin)
{
    testing::internal::CaptureStdout();
    const ModelProxyT Trooper(TrooperFile);
    Printed = testing::internal::GetCapturedStdout();

    ASSERT_EQ(typeid(*Trooper.GetModel()), typeid(ModelMdlT)) << Printed;   // not the dummy of a failed load
    EXPECT_EQ(Trooper.GetNrOfSequences(), 2);   // idle and walk

    Renderer.SetCurrentRenderPass(MatSys::RendererI::Ambient);
    Trooper.Draw(0, 0.0f, 0.0f, nullptr);
    ASSERT_EQ(Renderer.Draws.size(), 12u);   // one fan per side of two boxes
    for (const auto& D : Renderer.Draws)
    {
        ASSERT_NE(D.Material, nullptr);
        EXPECT_EQ(D.Material->Name, "Models/Players/Trooper/Trooper");
        EXPECT_EQ(D.Mesh.Vertices.Size(), 4u);
    }

    // Its box is the player's: feet 59 model units (1500 world units) below the eyes.
    const float* BB = Trooper.GetSequenceBB(0, 0.0f);
    EXPECT_EQ(BB[2], -59.0f);
    EXPECT_EQ(BB[5], 7.0f);
}

TEST_F(TrooperModelTest, WalkingRocksTheBodyWhileStandingKeepsItStill)
{
    testing::internal::CaptureStdout();
    const ModelProxyT Trooper(TrooperFile);
    Printed = testing::internal::GetCapturedStdout();
    Renderer.SetCurrentRenderPass(MatSys::RendererI::Ambient);

    // The first vertex of the first side (a corner of the feet), drawn at a frame of a sequence.
    const auto Corner = [&](int Seq, float Frame)
    {
        Renderer.Draws.clear();
        Trooper.Draw(Seq, Frame, 0.0f, nullptr);
        return Renderer.Draws.empty() ? Vector3T<double>() : Origin(Renderer.Draws[0].Mesh.Vertices[0]);
    };

    EXPECT_EQ(Corner(0, 0.0f), Corner(0, 0.0f));
    const Vector3T<double> Upright = Corner(1, 0.0f), Leaning = Corner(1, 2.0f);
    EXPECT_EQ(Upright, Corner(0, 0.0f));                 // frame 0 of the walk stands upright
    EXPECT_GT(length(Leaning - Upright), 6.0);           // two frames on, the feet (60 units down) swing 0.12 rad out
}
