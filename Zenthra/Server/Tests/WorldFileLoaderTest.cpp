/*
 * Loads a real world file through WorldFileLoaderT and runs a ServerWorldT on it, then checks that
 * a file of another kind is reported as a load error. The fixture registers the game's materials
 * and installs their manager globally before either test loads anything.
 */
#include "Server/ServerWorld.hpp"
#include "Server/WorldFileLoader.hpp"

#include "Both/EntityManager.hpp"
#include "Both/Tests/TestGame.hpp"
#include "Core/Testing/ScopedOverride.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"

#include <gtest/gtest.h>

namespace
{
    const std::string GameDir = std::string(ZN_SOURCE_DIR) + "/Zenthra/Games/Fraymark";

    class WorldFileLoaderTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Requiring at least one material makes a wrong directory fail here and not later in
            // the middle of a load.
            ASSERT_GT(Materials.RegisterMaterialScriptsInDir(GameDir + "/Materials", GameDir + "/").Size(), 0u);
        }

        MaterialManagerImplT                   Materials;
        // Declared after Materials, so it is destroyed first and Materials outlives the override
        // that points to it.
        zn::ScopedOverrideT<MaterialManagerI*> Global{ MaterialManager, &Materials };
        zn::Testing::TestGameScopeT            Scope;
        zn::WorldFileLoaderT                   Loader;
    };
}

TEST_F(WorldFileLoaderTest, TheServerWorldOfTheDemoWorldHasItsPlayerStartAndTakesAPlayerAboveIt)
{
    Scope.Game.AcceptedClasses = { "info_player_start", "HumanPlayer" };
    const std::string FileName = GameDir + "/Worlds/Showpiece.zw";

    std::unique_ptr<zn::ServerGameWorldI> GameWorld = Loader.LoadWorld(FileName);
    ASSERT_EQ(GameWorld->GetPlayerStarts().size(), 2u);
    EXPECT_EQ(GameWorld->GetGameEntities().size(), 1u);   // the sound's speaker; lights become lightmaps, not entities
    EXPECT_NE(GameWorld->GetCollisionModel(), nullptr);
    // Copied by value, since GameWorld is null once it has been moved into World below.
    const Vector3T<double> Start = GameWorld->GetPlayerStarts()[0].Origin;

    zn::ServerWorldT World(FileName.c_str(), std::move(GameWorld));
    ASSERT_EQ(Scope.Game.Created.size(), 3u);   // the speaker of the sound, then both starts
    EXPECT_EQ(Scope.Game.Created[0].at("classname"), "speaker");
    EXPECT_EQ(Scope.Game.Created[1].at("classname"), "info_player_start");
    EXPECT_EQ(Scope.Game.Created[1].at("angles"), "0 90 0");

    const uint32_t ID = World.AddPlayerEntity("Ann", "Trooper", 0);
    ASSERT_EQ(ID, 2u);   // after the two starts; the speaker was the game's to refuse
    EXPECT_EQ(World.GetGameEntity(ID)->State.Origin, Start + Vector3T<double>(0, 0, 1000));
}

TEST_F(WorldFileLoaderTest, AFileThatIsNoWorldIsALoadErrorWithTheWorldsMessage)
{
    // Caught by hand because the message is checked too. An exception of another type is not
    // caught here and fails the test.
    try
    {
        Loader.LoadWorld(GameDir + "/Worlds/Showpiece.zmap");
        FAIL() << "loaded a map source file as a world";
    }
    catch (const zn::ServerGameWorldLoaderI::LoadErrorT& E)
    {
        EXPECT_STRNE(E.what(), "");
    }
}
