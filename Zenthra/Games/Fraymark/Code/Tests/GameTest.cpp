/*
 * Checks the game's factory and the player's handling of commands and names without loading a
 * world. The factory tests hold each entity in a pointer whose deleter gives it back to the game
 * that made it. The player tests build the entity directly or call MovePlayer on a bare state.
 * With a null world the player moves on an open plane, so the expected positions are plain sums.
 */
#include "Game.hpp"
#include "HumanPlayer.hpp"
#include "PlayerMove.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    using PropertiesT = std::map<std::string, std::string>;

    // Hands every entity back to the game that made it.
    struct FreeT
    {
        // The game must outlive the pointers that refer to it; the tests declare it first, so it
        // is destroyed last.
        Fraymark::GameT* Game;
        void operator()(zn::GameSys::GameEntityI* E) const { Game->FreeGameEntity(E); }
    };
    using EntityPtrT = std::unique_ptr<zn::GameSys::GameEntityI, FreeT>;
}

TEST(FraymarkGame, MakesPlayersAndPlayerStartsByClassWithTheHeadingOfTheirAngles)
{
    Fraymark::GameT Game;

    // Where Made is false the game must return null, and the type number and heading are not
    // looked at.
    struct CaseT { PropertiesT Properties; bool Made; uint32_t TypeNr; uint16_t Heading; };
    // Headings count 65536 to a full turn, so 90 degrees is 90 / 360 * 65536 = 16384. Angles
    // outside one turn wrap: -90 becomes 270 degrees, or 49152, and 450 becomes 90. Angles that
    // are missing or can't be read give 0.
    const CaseT Cases[] = {
        { { { "classname", "HumanPlayer" }, { "angles", "0 90 0" } },        true,  1, 16384 },
        { { { "classname", "info_player_start" }, { "angles", "0 45 0" } },  true,  2, 8192 },
        { { { "classname", "info_player_start" }, { "angles", "0 -90 0" } }, true,  2, 49152 },
        { { { "classname", "info_player_start" }, { "angles", "0 450 0" } }, true,  2, 16384 },
        { { { "classname", "info_player_start" }, { "angles", "junk" } },    true,  2, 0 },
        { { { "classname", "HumanPlayer" } },                               true,  1, 0 },
        { { { "classname", "speaker" }, { "soundshader", "Ambient/Wind" } }, true, 3, 0 },
        { { { "classname", "light" } },                                     false, 0, 0 },
        { { { "origin", "1 2 3" } },                                        false, 0, 0 },
    };
    for (const CaseT& C : Cases)
    {
        const EntityPtrT E(Game.CreateGameEntity(C.Properties, nullptr, nullptr, 5, 0xFFFFFFFF, 0xFFFFFFFF, nullptr,
                                                 Vector3T<double>(1, 2, 3)),
                           FreeT{ &Game });
        ASSERT_EQ(E != nullptr, C.Made) << C.Properties.begin()->second;
        if (!E) continue;
        EXPECT_EQ(E->GetTypeNr(), C.TypeNr);
        EXPECT_EQ(E->ID, 5u);
        EXPECT_EQ(E->State.Heading, C.Heading);
        EXPECT_EQ(E->State.Origin, Vector3T<double>(1, 2, 3));
    }
}

TEST(FraymarkGame, MakesTheEntitiesOfBaselinesByTypeNumber)
{
    Fraymark::GameT Game;
    for (const uint32_t TypeNr : { 1u, 2u, 3u })
    {
        // Empty properties must be enough here, even for the speaker, which then has no shader
        // name.
        const EntityPtrT E(Game.CreateGameEntityFromTypeNr(TypeNr, {}, nullptr, nullptr, 3, 0xFFFFFFFF, 0xFFFFFFFF, nullptr),
                           FreeT{ &Game });
        ASSERT_NE(E, nullptr);
        EXPECT_EQ(E->GetTypeNr(), TypeNr);
    }
    EXPECT_EQ(Game.CreateGameEntityFromTypeNr(0, {}, nullptr, nullptr, 3, 0, 0, nullptr), nullptr);
    EXPECT_EQ(Game.CreateGameEntityFromTypeNr(99, {}, nullptr, nullptr, 3, 0, 0, nullptr), nullptr);
}

TEST(FraymarkGame, APlayerTakesItsNamesAndIgnoresWhatItDoesNotKnow)
{
    Fraymark::HumanPlayerT Player(0, 0xFFFFFFFF, nullptr);
    Player.ApplyNamedValue("Ann", "PlayerName");
    Player.ApplyNamedValue("Trooper", "ModelName");
    Player.ApplyNamedValue("x", "Unknown");
    // A null value must leave the name as it was, which the check for "Ann" below shows.
    Player.ApplyNamedValue(nullptr, "PlayerName");

    EXPECT_STREQ(Player.State.PlayerName, "Ann");
    EXPECT_EQ(Player.GetModelName(), "Trooper");
    EXPECT_TRUE(Player.CanInterpolate());
}

TEST(FraymarkGame, APlayerTakesNoMoreWaitingCommandsThanItsLimit)
{
    // Without a world each command of 0.1 s moves it 400 units along +y.
    Fraymark::HumanPlayerT Player(0, 0xFFFFFFFF, nullptr);
    zn::GameSys::PlayerCommandT Cmd;
    Cmd.FrameTime = 0.1f;
    Cmd.Keys      = Fraymark::Key_Forward;
    for (size_t i = 0; i < Fraymark::HumanPlayerT::MaxPendingCommands + 50; i++) Player.ApplyNamedValue(&Cmd, "PlayerCommand");

    Player.Think(0.02f, 2);
    // The 256 commands kept give 256 * 400 = 102400 units; the 50 extra ones would have added
    // 20000. The tolerance leaves room for rounding the origin to floats after each command.
    EXPECT_NEAR(Player.State.Origin.y, 400.0 * Fraymark::HumanPlayerT::MaxPendingCommands, 0.5);
    EXPECT_NEAR(Player.State.Origin.x, 0.0, 1e-3);
}

TEST(FraymarkGame, TheViewTurnsUpAndDownNoFurtherThanAQuarterTurn)
{
    struct CaseT { uint16_t From; uint16_t Change; uint16_t Pitch; };
    // Adding 65536 - 1000 wraps around in 16 bits and so turns back by 1000. 16000 + 1000 = 17000
    // passes 16384 and is held there; 49500 - 1000 = 48500 falls below 49152 and is raised to it.
    const CaseT Cases[] = {
        { 0, 1000, 1000 },                          // looking down a little
        { 16000, 1000, 16384 },                     // stops at straight down
        { 0, uint16_t(65536 - 1000), 64536 },       // looking up a little
        { 49500, uint16_t(65536 - 1000), 49152 },   // stops at straight up
    };
    for (const CaseT& C : Cases)
    {
        zn::GameSys::EntityStateBlockT State;
        State.Pitch = C.From;
        zn::GameSys::PlayerCommandT Cmd;
        Cmd.Pitch = C.Change;
        Fraymark::MovePlayer(State, Cmd, nullptr);
        EXPECT_EQ(State.Pitch, C.Pitch) << C.From << " + " << C.Change;
    }
}
