/*
 * Checks how ServerWorldT fills a game world, brings players into it and runs its frames, using an
 * in-memory world and a test game. Each test opens a TestGameScopeT and sets the accepted classes
 * before it builds the world, because the constructor already asks the game for entities. The
 * scope's records of those requests are then compared with what the world reports.
 */
#include "Server/InMemoryGameWorld.hpp"
#include "Server/ServerWorld.hpp"

#include "Both/EntityManager.hpp"
#include "Both/Tests/TestGame.hpp"

#include <gtest/gtest.h>

using zn::InMemoryGameWorldT;
using zn::ServerWorldT;
using PropertiesT = std::map<std::string, std::string>;

namespace
{
    // Start i stands at x = i * 100, so that a test can tell from a position which start was used:
    // two headings give starts at x 0 and x 100.
    std::unique_ptr<InMemoryGameWorldT> MakeWorld(std::vector<uint16_t> Headings, std::vector<PropertiesT> Entities = {})
    {
        InMemoryGameWorldT::ContentT Content;
        for (size_t i = 0; i < Headings.size(); i++)
            Content.PlayerStarts.push_back({ Vector3T<double>(double(i) * 100.0, 0.0, 0.0), Headings[i] });
        Content.GameEntityProperties = std::move(Entities);
        return std::make_unique<InMemoryGameWorldT>(Content);
    }

    std::string Class(const PropertiesT& P) { return P.at("classname"); }
}

TEST(ServerWorld, FillsTheWorldWithMapEntitiesThenPlayerStartsInOrder)
{
    zn::Testing::TestGameScopeT Scope;
    Scope.Game.AcceptedClasses = { "TestEntity", "info_player_start" };

    {
        // World ends with this inner block, so the checks after it see what its destruction did:
        // five entities were asked for, one was refused, and the other four are freed.
        const ServerWorldT World("Games/G/Worlds/W.zw",
                                 MakeWorld({ 16384, 8192, 100 }, { { { "classname", "TestEntity" } }, { { "classname", "Refused" } } }));

        const std::vector<PropertiesT>& Created = Scope.Game.Created;
        ASSERT_EQ(Created.size(), 5u);
        EXPECT_EQ(Class(Created[0]), "TestEntity");
        EXPECT_EQ(Class(Created[1]), "Refused");   // skipped silently
        for (size_t i = 2; i < 5; i++) EXPECT_EQ(Class(Created[i]), "info_player_start");
        // A full turn is 65536 heading units: 16384 * 360 / 65536 = 90, and 8192 gives 45. Heading
        // 100 is about 0.55 degrees and comes out as 0, not rounded up to 1.
        EXPECT_EQ(Created[2].at("angles"), "0 90 0");
        EXPECT_EQ(Created[3].at("angles"), "0 45 0");
        EXPECT_EQ(Created[4].at("angles"), "0 0 0");
        EXPECT_EQ(World.GetServerFrameNr(), 1u);
        EXPECT_EQ(Scope.Game.WorldCalls, (std::vector<std::string>{ "begin Games/G/Worlds/W.zw", "ready Games/G/Worlds/W.zw" }));
    }

    // The entities go before the game hears that the world ended.
    EXPECT_EQ(Scope.Game.Freed.size(), 4u);
    EXPECT_EQ(Scope.Game.WorldCalls.back(), "end");
}

TEST(ServerWorld, PlayersEnterAboveTheFirstStartInTheNextFrame)
{
    zn::Testing::TestGameScopeT Scope;
    Scope.Game.AcceptedClasses = { "HumanPlayer" };

    std::unique_ptr<InMemoryGameWorldT> GameWorld = MakeWorld({ 8192, 0 });
    // Taken before the move below, which empties GameWorld but leaves the object itself where it
    // is.
    InMemoryGameWorldT&                 Game      = *GameWorld;
    ServerWorldT                        World("W.zw", std::move(GameWorld));

    const uint32_t ID = World.AddPlayerEntity("Kim", "Trooper", 1);
    ASSERT_NE(ID, ServerWorldT::NoEntity);

    const PropertiesT& P = Scope.Game.Created.back();
    // The last argument above, 1, becomes the name "Player2": the number in the name is one
    // higher. The angle is that of the first start, 8192.
    EXPECT_EQ(P, (PropertiesT{ { "classname", "HumanPlayer" }, { "name", "Player2" }, { "angles", "0 45 0" } }));

    auto& Entity = *static_cast<zn::Testing::TestEntityT*>(Game.GetGameEntity(ID));
    EXPECT_EQ(Entity.State.Origin, Vector3T<double>(0.0, 0.0, 1000.0));
    EXPECT_EQ(Entity.NamedValues, (std::vector<std::string>{ "PlayerName=Kim", "ModelName=Trooper" }));

    // Created for frame 2, it first thinks in frame 3; commands reach it when it thinks.
    World.Think(0.1f);
    EXPECT_TRUE(Entity.Thinks.empty());
    World.ProcessPlayerCommand(ID, zn::GameSys::PlayerCommandT{ 0.1f, 5, 0, 0, 0, 1 });
    World.Think(0.1f);
    ASSERT_EQ(Entity.Thinks.size(), 1u);
    EXPECT_EQ(Entity.Thinks[0].ServerFrameNr, 3u);
    EXPECT_EQ(Entity.State.Origin.x, 5.0);

    World.RemovePlayerEntity(ID);
    EXPECT_EQ(Game.GetGameEntity(ID), nullptr);
}

TEST(ServerWorld, AWorldWithoutPlayerStartsRefusesPlayers)
{
    zn::Testing::TestGameScopeT Scope;
    Scope.Game.AcceptedClasses = { "HumanPlayer" };

    ServerWorldT World("W.zw", MakeWorld({}));
    EXPECT_EQ(World.AddPlayerEntity("Kim", "Trooper", 0), ServerWorldT::NoEntity);
    // Not even a request reached the game: without a start the player is refused before any entity
    // is created.
    EXPECT_TRUE(Scope.Game.Created.empty());
}
