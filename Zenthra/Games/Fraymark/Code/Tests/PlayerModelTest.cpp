/*
 * Checks what of a player is drawn, how its animation follows its movement, and which file a model
 * name leads to. The fixture puts its own material manager and recording renderer in the place of
 * the globals that the drawing code uses, so draws can be counted. Draw and AfterDraw are called
 * on a real player entity, and the results are read back from the renderer and the player model.
 */
#include "HumanPlayer.hpp"
#include "PlayerModel.hpp"

#include "Core/Testing/ScopedOverride.hpp"
#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"
#include "MaterialSystem/RecordingRenderer/RecordingRenderer.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
    // The game's materials and a recording renderer, from the game's run directory, where the
    // player models' file names start.
    class PlayerModelTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            std::filesystem::current_path(std::string(ZN_SOURCE_DIR) + "/Zenthra");
            ASSERT_GT(Materials.RegisterMaterialScriptsInDir("Games/Fraymark/Materials", "Games/Fraymark/").Size(), 0u);
        }

        // The working directory belongs to the whole process, so it is put back for the tests that
        // follow.
        void TearDown() override { std::filesystem::current_path(Previous); }

        unsigned DrawsOf(Fraymark::HumanPlayerT& Player, bool FirstPersonView)
        {
            // Cleared first, so the count covers this one draw.
            Renderer.Draws.clear();
            Player.Draw(FirstPersonView, 1000.0f);
            return unsigned(Renderer.Draws.size());
        }

        // Taken when the fixture is constructed, before SetUp changes the directory.
        const std::filesystem::path               Previous = std::filesystem::current_path();
        MaterialManagerImplT                      Materials;
        MatSys::RecordingRendererT                Renderer;
        // Declared after the objects they point to, so the overrides are destroyed before them.
        zn::ScopedOverrideT<MaterialManagerI*>    InstallMaterials{ MaterialManager, &Materials };
        zn::ScopedOverrideT<MatSys::RendererI*>   InstallRenderer{ MatSys::Renderer, &Renderer };
    };
}

TEST_F(PlayerModelTest, OthersSeeTheTrooperAndTheOwnPlayerSeesNothingOfItself)
{
    Fraymark::HumanPlayerT Player(1, 0, nullptr);
    Renderer.SetCurrentRenderPass(MatSys::RendererI::Ambient);

    EXPECT_EQ(DrawsOf(Player, true), 0u);
    ASSERT_EQ(DrawsOf(Player, false), 12u);   // the trooper's two boxes, one fan per side
    ASSERT_NE(Renderer.Draws[0].Material, nullptr);
    EXPECT_EQ(Renderer.Draws[0].Material->Name, "Models/Players/Trooper/Trooper");
}

TEST_F(PlayerModelTest, ThePlayerWalksWhileItMovesAndStandsStillOtherwise)
{
    Fraymark::HumanPlayerT Player(1, 0, nullptr);
    // Drawn once to load the model; without it the walk would start but its frame number would
    // stay at 0.
    Player.Draw(false, 0.0f);
    const Fraymark::PlayerModelT& Model = Player.GetPlayerModel();

    Player.AfterDraw(0.01f, false);
    EXPECT_EQ(Model.GetSequence(), Fraymark::PlayerModelT::IdleSequence);

    // A few frames of walking east: the walk runs and its frames advance with the time.
    for (int i = 0; i < 5; i++)
    {
        // A step of 50 units is well over the 1 unit that a call must see to count as a move.
        Player.State.Origin.x += 50.0;
        Player.AfterDraw(0.05f, false);
    }
    EXPECT_EQ(Model.GetSequence(), Fraymark::PlayerModelT::WalkSequence);
    // The switch to walking and the first advance happen in the same call, so all five count: 5 *
    // 0.05 s * 8 frames per second = 2 frames.
    EXPECT_NEAR(Model.GetFrameNr(), 5 * 0.05f * 8.0f, 1e-4);

    // The own player's view does not animate it; standing still ends the walk after a moment.
    Player.AfterDraw(0.05f, true);
    EXPECT_NEAR(Model.GetFrameNr(), 5 * 0.05f * 8.0f, 1e-4);
    // Ten calls add 0.5 s without a move, past the 0.3 s of WalkHold; the change to idle sets the
    // frame number back to 0.
    for (int i = 0; i < 10; i++) Player.AfterDraw(0.05f, false);
    EXPECT_EQ(Model.GetSequence(), Fraymark::PlayerModelT::IdleSequence);
    EXPECT_EQ(Model.GetFrameNr(), 0.0f);
}

TEST(PlayerModelFileTest, NamesThatAreNoPlainWordBecomeTheTrooper)
{
    using Fraymark::PlayerModelT;
    EXPECT_EQ(PlayerModelT::GetModelFileName("Zed_2"), "Games/Fraymark/Models/Players/Zed_2.mdl");
    // Each name is empty or has a character other than a letter, digit or underscore, and one such
    // character is enough to refuse the whole name.
    for (const char* Name : { "", "../../../etc/x", "a/b", "a.b", "C:x", "a b" })
        EXPECT_EQ(PlayerModelT::GetModelFileName(Name), "Games/Fraymark/Models/Players/Trooper.mdl") << Name;
}
