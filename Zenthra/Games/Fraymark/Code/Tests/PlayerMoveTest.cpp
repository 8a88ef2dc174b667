#include "Game.hpp"
#include "HumanPlayer.hpp"
#include "PlayerMove.hpp"

#include "Both/EntityManager.hpp"
#include "Both/Network/NetData.hpp"
#include "Both/ZenthraWorld.hpp"
#include "ClipSys/CollisionModel.hpp"
#include "Core/Testing/ScopedOverride.hpp"
#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

using zn::GameSys::PlayerCommandT;

namespace
{
    const std::string GameDir = std::string(ZN_SOURCE_DIR) + "/Zenthra/Games/Fraymark";

    // The room of the demo world spans x 0 .. 12192, y 0 .. 9753.6, z 0 .. 4064 (its floor top).
    constexpr double EastWall = 12192.0;

    PlayerCommandT Command(uint32_t Keys, float FrameTime = 0.02f, uint16_t Heading = 0, uint16_t Pitch = 0)
    {
        PlayerCommandT Cmd;
        Cmd.FrameTime = FrameTime;
        Cmd.Keys      = Keys;
        Cmd.Heading   = Heading;
        Cmd.Pitch     = Pitch;
        return Cmd;
    }

    // Frames of falling, running, turning, jumping, strafing into walls and walking, in an order
    // that hits the floor and two walls of the room.
    std::vector<PlayerCommandT> Walkabout()
    {
        std::vector<PlayerCommandT> Cmds;
        for (int i = 0; i < 40; i++)  Cmds.push_back(Command(0));                                           // falls
        for (int i = 0; i < 100; i++) Cmds.push_back(Command(Fraymark::Key_Forward, 0.016f + 0.001f * (i % 7)));
        Cmds.push_back(Command(Fraymark::Key_Jump | Fraymark::Key_Forward));
        for (int i = 0; i < 60; i++)  Cmds.push_back(Command(Fraymark::Key_Forward | Fraymark::Key_StrafeLeft, 0.03f, 97, 11));
        for (int i = 0; i < 50; i++)  Cmds.push_back(Command(Fraymark::Key_TurnRight | Fraymark::Key_Backward | Fraymark::Key_Walk));
        for (int i = 0; i < 80; i++)  Cmds.push_back(Command(Fraymark::Key_StrafeRight, 0.05f, uint16_t(65536 - 300)));
        return Cmds;
    }

    // The demo world as the server runs it, with the game's own player entity in it.
    class PlayerMoveTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_GT(Materials.RegisterMaterialScriptsInDir(GameDir + "/Materials", GameDir + "/").Size(), 0u);
            World = std::make_unique<zn::ZenthraWorldT>((GameDir + "/Worlds/Showpiece.zw").c_str(), false, nullptr);
        }

        // A player above the start, as the server inserts one, facing east (a quarter turn).
        Fraymark::HumanPlayerT& NewPlayer()
        {
            const Vector3T<double> Origin = World->GetPlayerStarts()[0].Origin + Vector3T<double>(0, 0, 1000);
            const uint32_t ID = World->CreateEntity({ { "classname", "HumanPlayer" }, { "angles", "0 90 0" } }, 1, Origin);
            return *static_cast<Fraymark::HumanPlayerT*>(World->GetGameEntity(ID));
        }

        // The server's way: one command per think.
        static void RunOneByOne(Fraymark::HumanPlayerT& Player, const std::vector<PlayerCommandT>& Cmds, float ThinkTime)
        {
            for (const PlayerCommandT& Cmd : Cmds)
            {
                Player.ApplyNamedValue(&Cmd, "PlayerCommand");
                Player.Think(ThinkTime, 0);
            }
        }

        MaterialManagerImplT                   Materials;
        zn::ScopedOverrideT<MaterialManagerI*> GlobalMaterials{ MaterialManager, &Materials };
        Fraymark::GameT                        Game;
        zn::ScopedOverrideT<zn::GameSys::GameI*> GlobalGame{ zn::GameSys::Game, &Game };
        std::unique_ptr<zn::ZenthraWorldT>     World;
    };

    void ExpectSameMotion(const zn::GameSys::EntityStateBlockT& A, const zn::GameSys::EntityStateBlockT& B, const char* What)
    {
        EXPECT_EQ(A.Origin, B.Origin) << What;
        EXPECT_EQ(A.Velocity, B.Velocity) << What;
        EXPECT_EQ(A.Heading, B.Heading) << What;
        EXPECT_EQ(A.Pitch, B.Pitch) << What;
    }
}

TEST_F(PlayerMoveTest, TheSameCommandsMoveThePlayerAlikeOnTheServerAndInPrediction)
{
    const std::vector<PlayerCommandT> Cmds = Walkabout();

    Fraymark::HumanPlayerT& Server  = NewPlayer();
    Fraymark::HumanPlayerT& Again   = NewPlayer();
    Fraymark::HumanPlayerT& Predict = NewPlayer();
    Fraymark::HumanPlayerT& Replay  = NewPlayer();
    const Vector3T<double>  Start   = Server.State.Origin;

    RunOneByOne(Server, Cmds, 0.02f);
    RunOneByOne(Again, Cmds, 0.05f);      // the server's own frame time does not matter
    RunOneByOne(Predict, Cmds, -1.0f);    // the client predicts each command as it is made

    // The client replays what the server has not acknowledged (at most 128), all in one think.
    const size_t Acked = Cmds.size() - 120;
    RunOneByOne(Replay, std::vector<PlayerCommandT>(Cmds.begin(), Cmds.begin() + Acked), 0.02f);
    for (size_t i = Acked; i < Cmds.size(); i++) Replay.ApplyNamedValue(&Cmds[i], "PlayerCommand");
    Replay.Think(-2.0f, 0);

    EXPECT_GT(length(Server.State.Origin - Start), 1000.0);   // it did get somewhere
    ExpectSameMotion(Server.State, Again.State, "second server run");
    ExpectSameMotion(Server.State, Predict.State, "prediction");
    ExpectSameMotion(Server.State, Replay.State, "replay");
}

TEST_F(PlayerMoveTest, PredictionFromTheStateThatCameOverTheWireMatchesTheServer)
{
    const std::vector<PlayerCommandT> Cmds = Walkabout();
    Fraymark::HumanPlayerT& Server = NewPlayer();
    Fraymark::HumanPlayerT& Client = NewPlayer();

    // The first half on the server; the client gets that state as the wire carries it (floats).
    const std::vector<PlayerCommandT> First(Cmds.begin(), Cmds.begin() + Cmds.size() / 2);
    const std::vector<PlayerCommandT> Rest(Cmds.begin() + Cmds.size() / 2, Cmds.end());
    RunOneByOne(Server, First, 0.02f);

    Client.State = Server.State;
    for (double* V : { &Client.State.Origin.x, &Client.State.Origin.y, &Client.State.Origin.z, &Client.State.Velocity.x,
                       &Client.State.Velocity.y, &Client.State.Velocity.z })
        *V = double(float(*V));
    ExpectSameMotion(Server.State, Client.State, "the state is float-exact already");

    RunOneByOne(Server, Rest, 0.02f);
    RunOneByOne(Client, Rest, -1.0f);
    ExpectSameMotion(Server.State, Client.State, "prediction after the wire");
}

TEST_F(PlayerMoveTest, ThePlayerFallsOntoTheFloorAndStopsAtTheEastWall)
{
    Fraymark::HumanPlayerT& Player = NewPlayer();
    const double FeetBelowEyes = -Fraymark::PlayerDimensions().Min.z;
    const double HalfWidth     = Fraymark::PlayerDimensions().Max.x;

    RunOneByOne(Player, std::vector<PlayerCommandT>(100, Command(0)), 0.02f);
    EXPECT_NEAR(Player.State.Origin.z - FeetBelowEyes, 0.0, 0.1);   // standing on the floor
    EXPECT_EQ(Player.State.Velocity.z, 0.0);

    // Six seconds east at run speed would carry it 24 m; the room is 12 m wide.
    const double y = Player.State.Origin.y;
    RunOneByOne(Player, std::vector<PlayerCommandT>(300, Command(Fraymark::Key_Forward)), 0.02f);
    EXPECT_LE(Player.State.Origin.x + HalfWidth, EastWall);
    EXPECT_GT(Player.State.Origin.x + HalfWidth, EastWall - 0.1);
    EXPECT_NEAR(Player.State.Origin.y, y, 1e-6);
    EXPECT_NEAR(Player.State.Origin.z - FeetBelowEyes, 0.0, 0.1);

    // Pushing on, it stays at the wall, still in the open.
    const Vector3T<double> AtWall = Player.State.Origin;
    RunOneByOne(Player, std::vector<PlayerCommandT>(50, Command(Fraymark::Key_Forward, 0.25f)), 0.02f);
    EXPECT_EQ(Player.State.Origin, AtWall);
    EXPECT_EQ(World->GetCollisionModel()->ContentsAt(Player.State.Origin, 0, MaterialT::Clip_Players), 0u);
}

TEST_F(PlayerMoveTest, HostileFrameTimesMoveNoFurtherThanAQuarterSecond)
{
    struct CaseT { const char* Name; float FrameTime; double MaxDistance; };
    const CaseT Cases[] = {
        { "huge", 1e30f, 4000.0 * 0.25 + 1e-6 },
        { "negative", -5.0f, 0.0 },
        { "not a number", std::numeric_limits<float>::quiet_NaN(), 0.0 },
    };
    for (const CaseT& C : Cases)
    {
        Fraymark::HumanPlayerT& Player = NewPlayer();
        RunOneByOne(Player, std::vector<PlayerCommandT>(100, Command(0)), 0.02f);   // onto the floor
        const Vector3T<double> Before = Player.State.Origin;

        RunOneByOne(Player, { Command(Fraymark::Key_StrafeLeft, C.FrameTime) }, 0.02f);   // north, away from walls
        EXPECT_LE(length(Player.State.Origin - Before), C.MaxDistance) << C.Name;
        EXPECT_TRUE(std::isfinite(Player.State.Origin.x)) << C.Name;
    }
}

// The engine's own road: the server writes the player's baseline and its frames, the client
// reads them into an entity of its own, predicts each command as it is made and replays those
// the server has not yet applied. With the server two commands behind and two of every three
// frames lost, the prediction is the server's state bit for bit.
TEST_F(PlayerMoveTest, TheClientsPredictionThroughTheWireIsTheServersState)
{
    zn::ZenthraWorldT   ClientWorld((GameDir + "/Worlds/Showpiece.zw").c_str(), false, nullptr);
    zn::EntityManagerT& ServerEntities = World->GetEntityManager();
    zn::EntityManagerT& ClientEntities = ClientWorld.GetEntityManager();

    Fraymark::HumanPlayerT& Player = NewPlayer();   // created in frame 1
    const uint32_t          ID     = Player.ID;

    ArrayT<ArrayT<char>> BaseLines;
    ServerEntities.WriteBaseLines(0, BaseLines);
    ASSERT_EQ(BaseLines.Size(), 1u);
    NetDataT BaseLine;
    BaseLine.Data = BaseLines[0];
    ASSERT_EQ(BaseLine.ReadByte(), 2);
    ASSERT_TRUE(ClientEntities.CreateEntityFromBaseLine(BaseLine));

    const std::vector<PlayerCommandT> Cmds = Walkabout();
    constexpr uint32_t                Lag  = 2;   // commands the server has not seen yet
    ArrayT<ArrayT<uint32_t>>          PVSLists;
    uint32_t                          CurrentPVS = 0, ServerFrameNr = 1, AckedFrameNr = 0;
    std::map<uint32_t, zn::GameSys::EntityStateBlockT> Predicted, ServerStates;   // by the newest command in them

    for (uint32_t Nr = 1; Nr <= Cmds.size() + Lag; Nr++)
    {
        if (Nr <= Cmds.size()) { ASSERT_TRUE(ClientEntities.PredictCommand(ID, Cmds[Nr - 1], Nr)); }

        const uint32_t Applied = Nr > Lag ? Nr - Lag : 0;   // the newest command the server applies now
        if (Applied) ServerEntities.ApplyNamedValue(ID, &Cmds[Applied - 1], "PlayerCommand");
        ServerEntities.Think(0.02f, ++ServerFrameNr);
        ServerStates[Applied] = Player.State;

        NetDataT Frame;
        ServerEntities.WriteFrameUpdate(ID, ServerFrameNr, AckedFrameNr, PVSLists, CurrentPVS, Frame);
        if (Nr % 3 != 0 && Nr <= Cmds.size()) continue;   // lost on the way

        ASSERT_EQ(Frame.ReadByte(), 3);
        const uint32_t FrameNr = Frame.ReadLong(), DeltaFrameNr = Frame.ReadLong();
        bool Updated = false;
        while (Frame.ReadPos < Frame.Data.Size())
        {
            ASSERT_EQ(Frame.ReadByte(), 4);
            const uint32_t EntityID = Frame.ReadLong(), FieldMask = Frame.ReadLong();
            ASSERT_TRUE(ClientEntities.ParseEntityUpdate(EntityID, DeltaFrameNr, FrameNr, FieldMask, Frame));
            Updated = true;
        }
        if (!Updated)   // unchanged since the frame the client acknowledged: carried forward, as the client world does
        {
            NetDataT Nothing;
            ASSERT_TRUE(ClientEntities.ParseEntityUpdate(ID, DeltaFrameNr, FrameNr, 0, Nothing));
        }
        ASSERT_FALSE(Frame.ReadOfl);
        AckedFrameNr = FrameNr;

        // The prediction from the state received, through the commands the server has yet to apply.
        const uint32_t Newest = std::min<uint32_t>(Nr, uint32_t(Cmds.size()));
        ASSERT_TRUE(ClientEntities.ReplayCommands(ID, Applied, Newest));
        Predicted[Newest] = *ClientEntities.GetPredictedState(ID);
        ExpectSameMotion(ClientEntities.GetGameEntity(ID)->State, Player.State, "the state received");
    }

    // Each prediction is what the server reached when it had applied the same commands.
    ASSERT_GT(Predicted.size(), 50u);
    for (const auto& [Nr, State] : Predicted)
    {
        ASSERT_NE(ServerStates.count(Nr), 0u);
        ExpectSameMotion(State, ServerStates.at(Nr), ("predicted through command " + std::to_string(Nr)).c_str());
    }
}
