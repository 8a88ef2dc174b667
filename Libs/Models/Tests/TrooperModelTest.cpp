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
    EXPECT_EQ(Trooper.GetNrOfSequences(), 1);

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
