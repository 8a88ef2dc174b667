#include "Both/EngineEntity.hpp"
#include "Both/Network/NetData.hpp"
#include "Console/Console.hpp"
#include "MaterialSystem/RecordingRenderer/RecordingRenderer.hpp"
#include "Both/Tests/TestGame.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using zn::EngineEntityT;
using zn::EntityFieldBlockT;
using zn::GameSys::EntityStateBlockT;
using zn::GameSys::PlayerCommandT;
using zn::Testing::TestEntityT;
using zn::Testing::TestGameScopeT;

namespace
{
    std::vector<std::string> DrainDiagnostics()
    {
        std::vector<std::string> Lines;
        while (const char* s = DequeueString()) Lines.push_back(s);
        return Lines;
    }

    // The bytes of a state's transported fields, to compare two states as the wire sees them.
    std::vector<char> WireImage(const EntityStateBlockT& State)
    {
        EntityStateBlockT Copy = State;
        Copy.SetPlayerName("");
        NetDataT Msg;
        EntityFieldBlockT::NonZero(Copy).Write(Msg);
        return std::vector<char>(&Msg.Data[0], &Msg.Data[0] + Msg.Data.Size());
    }

    // A client entity made from the baseline that the server entity writes.
    std::unique_ptr<EngineEntityT> MakeClientEntity(const EngineEntityT& Server, TestEntityT*& ClientEntity)
    {
        ArrayT<ArrayT<char>> Msgs;
        Server.WriteBaseLine(0, Msgs);
        NetDataT In;
        In.Data = Msgs[0];
        EXPECT_EQ(In.ReadByte(), 2);
        const uint32_t ID = In.ReadLong();
        const uint32_t TypeNr = In.ReadLong();
        const uint32_t WorldFileIndex = In.ReadLong();
        ClientEntity = new TestEntityT(ID, WorldFileIndex, nullptr, TypeNr);
        auto Client = std::make_unique<EngineEntityT>(ClientEntity, In);
        EXPECT_FALSE(In.ReadOfl);
        EXPECT_EQ(In.ReadPos, In.Data.Size());
        return Client;
    }

    // A client entity with the given state as its baseline.
    std::unique_ptr<EngineEntityT> MakeClientEntity(const EntityStateBlockT& State, TestEntityT*& ClientEntity)
    {
        TestEntityT* ServerEntity = new TestEntityT(1, 0xFFFFFFFF, nullptr);
        ServerEntity->State = State;
        const EngineEntityT Server(ServerEntity, 1);
        return MakeClientEntity(Server, ClientEntity);
    }

    // Reads one SC1_EntityDelta record that the server wrote and applies it.
    bool ApplyRecord(EngineEntityT& Client, NetDataT& Record, uint32_t DeltaFrameNr, uint32_t ServerFrameNr)
    {
        EXPECT_EQ(Record.ReadByte(), 4);
        Record.ReadLong();
        const uint32_t Mask = Record.ReadLong();
        const bool     Ok = Client.ReadDeltaUpdate(DeltaFrameNr, ServerFrameNr, Mask, Record);
        EXPECT_EQ(Record.ReadPos, Record.Data.Size());
        return Ok;
    }
}

TEST(EngineEntity, BaseLineTravelsOnceAndArrivesWhole)
{
    TestGameScopeT Scope;
    TestEntityT*   ServerEntity = new TestEntityT(12, 3, nullptr, 42);
    ServerEntity->State.Origin = Vector3T<double>(1, -2, 3);
    ServerEntity->State.SetPlayerName("Player");
    ServerEntity->State.StateWords[2] = 9;
    ServerEntity->State.Events = 1;
    const EngineEntityT Server(ServerEntity, 5);

    ArrayT<ArrayT<char>> Msgs;
    Server.WriteBaseLine(5, Msgs);
    EXPECT_EQ(Msgs.Size(), 0u) << "the client has every baseline up to frame 5";
    Server.WriteBaseLine(4, Msgs);
    ASSERT_EQ(Msgs.Size(), 1u);
    ASSERT_GE(Msgs[0].Size(), 13u);
    const unsigned char* const       First = reinterpret_cast<const unsigned char*>(&Msgs[0][0]);
    const std::vector<unsigned char> Head(First, First + 13);
    EXPECT_EQ(Head, (std::vector<unsigned char>{2, 0, 0, 0, 12, 0, 0, 0, 42, 0, 0, 0, 3}));

    TestEntityT*  ClientEntity = nullptr;
    const auto    Client = MakeClientEntity(Server, ClientEntity);
    EXPECT_EQ(ClientEntity->ID, 12u);
    EXPECT_EQ(ClientEntity->GetTypeNr(), 42u);
    EXPECT_EQ(WireImage(ClientEntity->State), WireImage(ServerEntity->State));
    EXPECT_STREQ(ClientEntity->State.PlayerName, "") << "the name goes to the entity, not into its state";
    EXPECT_EQ(ClientEntity->NamedValues, std::vector<std::string>{"PlayerName=Player"});
    EXPECT_EQ(ClientEntity->StateChangedCount, 1u);
    EXPECT_EQ(WireImage(*Client->GetPredictedState()), WireImage(ServerEntity->State));
}

TEST(EngineEntity, EntitiesThinkFromTheFrameAfterTheirCreation)
{
    TestGameScopeT Scope;
    TestEntityT*   E = new TestEntityT(0, 0xFFFFFFFF, nullptr);
    EngineEntityT  Server(E, 7);
    Server.SaveStateHistory(7);
    Server.Think(0.1f, 7);
    EXPECT_TRUE(E->Thinks.empty());
    Server.SaveStateHistory(8);
    Server.Think(0.1f, 8);
    ASSERT_EQ(E->Thinks.size(), 1u);
    EXPECT_EQ(E->Thinks[0].ServerFrameNr, 8u);
    EXPECT_EQ(Server.GetEntityStateFrameNr(), 8u);
}

// The server runs 150 frames; the client loses every seventh packet and a run of 20, and its
// acknowledgements reach the server four frames late. Every delta the server writes, against the
// acknowledged frame or against the baseline, must rebuild the server's state on the client,
// while both rings of past states wrap around many times.
TEST(EngineEntity, DeltasRebuildTheServerStateAcrossHistoryWrapAround)
{
    TestGameScopeT Scope;
    TestEntityT*   ServerEntity = new TestEntityT(3, 0xFFFFFFFF, nullptr);
    ServerEntity->State.Origin = Vector3T<double>(500, 0, 0);
    ServerEntity->OnThink = [](TestEntityT& E, uint32_t Frame) {
        E.State.Origin.y = Frame % 5 == 0 ? E.State.Origin.y : double(Frame);   // sometimes unchanged
        E.State.StateLong1 = Frame / 3;
        E.State.StateWords[Frame % 16] = uint16_t(Frame);
        E.State.StateBytes[Frame % 32] ^= 1;
        if (Frame % 4 == 0) E.State.Events ^= 2;
    };
    EngineEntityT Server(ServerEntity, 1);
    TestEntityT*  ClientEntity = nullptr;
    const auto    Client = MakeClientEntity(Server, ClientEntity);

    std::map<uint32_t, uint32_t> LastDecodedAfter;   // frame -> the client's newest decoded frame then
    uint32_t                     LastDecoded = 0;
    unsigned                     Decoded = 0, FromBaseLine = 0;
    for (uint32_t Frame = 2; Frame <= 150; Frame++)
    {
        Server.SaveStateHistory(Frame);
        Server.Think(0.05f, Frame);

        const uint32_t Ack = Frame > 5 ? LastDecodedAfter[Frame - 5] : 0;
        const bool     UseAck = Ack != 0 && Frame - Ack <= EngineEntityT::ServerHistorySize;
        NetDataT       Record;
        ASSERT_TRUE(Server.WriteDeltaUpdate(!UseAck, UseAck ? Ack : 0, Record, !UseAck)) << "frame " << Frame;

        const bool Lost = Frame % 7 == 0 || (Frame >= 60 && Frame < 80);
        if (!Lost && Record.Data.Size() > 0)
        {
            ASSERT_TRUE(ApplyRecord(*Client, Record, UseAck ? Ack : 0, Frame)) << "frame " << Frame;
            EXPECT_EQ(WireImage(ClientEntity->State), WireImage(ServerEntity->State)) << "frame " << Frame;
            LastDecoded = Frame;
            Decoded++;
            FromBaseLine += UseAck ? 0 : 1;
        }
        LastDecodedAfter[Frame] = LastDecoded;
    }
    EXPECT_GT(Decoded, 100u);
    EXPECT_GT(FromBaseLine, 5u) << "the run of lost packets forces full updates";
    EXPECT_TRUE(DrainDiagnostics().empty());

    // The server's own limits at frame 150: 16 frames back is the oldest base.
    NetDataT Out;
    EXPECT_TRUE(Server.WriteDeltaUpdate(false, 134, Out, false));
    EXPECT_FALSE(Server.WriteDeltaUpdate(false, 133, Out, false)) << "17 frames back";
    EXPECT_FALSE(Server.WriteDeltaUpdate(false, 150, Out, false)) << "the current frame";
    EXPECT_FALSE(Server.WriteDeltaUpdate(false, 151, Out, false)) << "a frame from the future";
}

TEST(EngineEntity, DeltasThatChangeNothingWriteNothingUnlessForced)
{
    TestGameScopeT Scope;
    TestEntityT*   E = new TestEntityT(12, 0xFFFFFFFF, nullptr);
    EngineEntityT  Server(E, 1);
    E->State.Dimensions.Min.x = -16;   // never travels

    NetDataT Out;
    EXPECT_TRUE(Server.WriteDeltaUpdate(true, 0, Out, false));
    EXPECT_EQ(Out.Data.Size(), 0u);
    EXPECT_TRUE(Server.WriteDeltaUpdate(true, 0, Out, true));
    ASSERT_EQ(Out.Data.Size(), 9u);
    EXPECT_EQ(Out.Data[0], 4);
    EXPECT_EQ(Out.Data[4], 12);
    EXPECT_EQ(Out.Data[8], 0) << "FieldMask 0";
}

TEST(EngineEntity, ClientRefusesDeltasItCannotPlace)
{
    struct CaseT
    {
        const char* Name;
        uint32_t    DeltaFrameNr;
        uint32_t    ServerFrameNr;
        const char* Diagnostic;   // its beginning
    };
    // The client entity holds the state of frame 40 below.
    const CaseT Cases[] = {
        {"base newer than the entity's state", 41, 42, "CLIENT INFO: Both/EngineEntity, L "},
        {"frame not newer than the entity's state", 40, 40, "CLIENT WARNING: Both/EngineEntity, L "},
        {"base more than 32 frames back", 7, 41, "CLIENT WARNING: Both/EngineEntity, L "},
    };
    TestGameScopeT Scope;
    TestEntityT*   ClientEntity = nullptr;
    EntityStateBlockT Start;
    Start.Origin.x = 1;
    const auto Client = MakeClientEntity(Start, ClientEntity);
    EntityFieldBlockT Move;
    Move.FieldMask = 0x2;
    Move.Values.Origin.y = 2;
    ASSERT_TRUE(Client->ApplyDeltaUpdate(0, 40, Move));
    DrainDiagnostics();

    for (const CaseT& C : Cases)
    {
        const unsigned Changes = ClientEntity->StateChangedCount;
        EntityFieldBlockT Block;
        Block.FieldMask = 0x1;
        Block.Values.Origin.x = 99;
        EXPECT_FALSE(Client->ApplyDeltaUpdate(C.DeltaFrameNr, C.ServerFrameNr, Block)) << C.Name;
        const std::vector<std::string> Lines = DrainDiagnostics();
        ASSERT_EQ(Lines.size(), 1u) << C.Name;
        EXPECT_EQ(Lines[0].rfind(C.Diagnostic, 0), 0u) << C.Name << ": " << Lines[0];
        EXPECT_EQ(ClientEntity->State.Origin.x, 1.0) << C.Name;
        EXPECT_EQ(ClientEntity->StateChangedCount, Changes) << C.Name;
        EXPECT_EQ(Client->GetEntityStateFrameNr(), 40u) << C.Name;
    }

    // 32 frames back is still in the ring; a short record is read to its end and not applied.
    EXPECT_TRUE(Client->ApplyDeltaUpdate(8, 41, EntityFieldBlockT()));
    NetDataT Short;
    Short.WriteByte(0x3F);
    EXPECT_FALSE(Client->ReadDeltaUpdate(41, 42, 0x1, Short));
    EXPECT_TRUE(Short.ReadOfl);
    EXPECT_EQ(Client->GetEntityStateFrameNr(), 41u);
}

TEST(EngineEntity, PredictionAppliesCommandsAndReplaysTheUnacknowledged)
{
    TestGameScopeT Scope;
    TestEntityT*   Own = nullptr;
    const auto     Client = MakeClientEntity(EntityStateBlockT(), Own);

    for (uint32_t Nr = 1; Nr <= 3; Nr++)
    {
        PlayerCommandT Cmd;
        Cmd.Keys = 1u << (Nr - 1);   // moves 1, 2, 4
        Cmd.Nr = Nr;
        Client->PredictCommand(Cmd, Nr);
    }
    EXPECT_EQ(Client->GetPredictedState()->Origin.x, 7.0);
    EXPECT_EQ(Own->State.Origin.x, 0.0) << "the server's state stays in the entity";
    ASSERT_EQ(Own->Thinks.size(), 3u);
    EXPECT_EQ(Own->Thinks[2].FrameTime, -1.0f);
    EXPECT_EQ(Own->Thinks[2].ServerFrameNr, 0u);

    // The server has applied command 1 and moved the entity a little on its own.
    Own->State.Origin.x = 1.5;
    EXPECT_TRUE(Client->ReplayCommands(1, 3));
    EXPECT_EQ(Client->GetPredictedState()->Origin.x, 7.5) << "1.5 + 2 + 4";
    EXPECT_EQ(Own->State.Origin.x, 1.5);
    EXPECT_EQ(Own->Thinks.back().FrameTime, -2.0f);
    EXPECT_EQ(Own->Thinks.size(), 4u) << "one think runs all replayed commands";

    // The whole ring: 128 commands replay, 129 are too many.
    for (uint32_t Nr = 11; Nr <= 138; Nr++)
    {
        PlayerCommandT Cmd;
        Cmd.Keys = 1;
        Client->PredictCommand(Cmd, Nr);
    }
    Own->State.Origin.x = 0;
    EXPECT_TRUE(Client->ReplayCommands(10, 138));
    EXPECT_EQ(Client->GetPredictedState()->Origin.x, 128.0);
    DrainDiagnostics();
    EXPECT_FALSE(Client->ReplayCommands(10, 139));
    EXPECT_EQ(Client->GetPredictedState()->Origin.x, 128.0);
    EXPECT_EQ(DrainDiagnostics(),
              std::vector<std::string>{"WARNING - Prediction impossible: Last ack'ed PlayerCommand is too old (10, 139)!\n"});
    EXPECT_FALSE(Client->ReplayCommands(200, 199)) << "an acknowledgement ahead of the newest command";
    DrainDiagnostics();
}

TEST(EngineEntity, EachToggledEventBitFiresOnce)
{
    TestGameScopeT Scope;
    TestEntityT*   E = nullptr;
    const auto     Client = MakeClientEntity(EntityStateBlockT(), E);

    E->State.Events ^= 4;
    Client->AfterDraw(0.01f, false, false);
    EXPECT_EQ(E->Events, std::vector<uint32_t>{2});

    E->State.Events ^= 4;
    E->State.Events ^= 4;   // two toggles between two frames cancel out
    Client->AfterDraw(0.01f, false, false);
    EXPECT_EQ(E->Events, std::vector<uint32_t>{2});

    E->State.Events ^= 0x80000009;
    Client->AfterDraw(0.01f, false, false);
    EXPECT_EQ(E->Events, (std::vector<uint32_t>{2, 0, 3, 31})) << "from bit 0 upwards";
}

TEST(EngineEntity, OtherEntitiesDrawBetweenTheirLastTwoUpdates)
{
    MatSys::RecordingRendererT Recorder;
    MatSys::RendererI* const   PrevRenderer = MatSys::Renderer;
    MatSys::Renderer = &Recorder;
    TestGameScopeT Scope;
    Scope.SetTime(10.0);
    TestEntityT* E = nullptr;
    const auto   Client = MakeClientEntity(EntityStateBlockT(), E);

    EntityFieldBlockT Move;
    Move.FieldMask = 0x1;
    Move.Values.Origin.x = 100;
    Scope.SetTime(10.1);
    ASSERT_TRUE(Client->ApplyDeltaUpdate(0, 1, Move));

    Scope.SetTime(10.15);
    Recorder.SetLightPosition(0, 25.4f, 0);
    const Vector3T<double> Viewer(0, 0, 0);
    Client->Draw(false, false, Viewer);
    zn::InterpolateNPCs.SetValue(false);
    Client->Draw(false, false, Viewer);
    zn::InterpolateNPCs.SetValue(true);

    ASSERT_EQ(E->Draws.size(), 2u);
    EXPECT_NEAR(E->Draws[0].Origin.x, 50.0, 1e-6) << "half way through the update interval";
    EXPECT_NEAR(E->Draws[0].LodDistance, 50.0f, 1e-3f);
    EXPECT_EQ(E->Draws[1].Origin.x, 100.0) << "interpolateNPCs false: the newest origin";
    EXPECT_EQ(E->State.Origin.x, 100.0) << "restored after drawing";

    // A teleport (50 km in 0.1 s) is not smeared across the map.
    Move.Values.Origin.x = 50100;
    Scope.SetTime(10.2);
    ASSERT_TRUE(Client->ApplyDeltaUpdate(1, 2, Move));
    Scope.SetTime(10.25);
    Client->Draw(false, false, Viewer);
    EXPECT_EQ(E->Draws.back().Origin.x, 50100.0);

    MatSys::Renderer = PrevRenderer;
}

TEST(EngineEntity, OwnEntityDrawsFromItsPredictionWithTheLightInModelSpace)
{
    MatSys::RecordingRendererT Recorder;
    MatSys::RendererI* const   PrevRenderer = MatSys::Renderer;
    MatSys::Renderer = &Recorder;
    TestGameScopeT Scope;
    TestEntityT*   E = nullptr;
    const auto     Client = MakeClientEntity(EntityStateBlockT(), E);

    PlayerCommandT Cmd;
    Cmd.Keys = 254;   // to x = 254 = ten model units
    Client->PredictCommand(Cmd, 1);

    Recorder.SetLightPosition(254, 25.4f, 0);   // one model unit ahead of the entity's x axis
    Client->Draw(true, true, Vector3T<double>(254, 0, 0));
    ASSERT_EQ(E->Draws.size(), 1u);
    EXPECT_TRUE(E->Draws[0].FirstPersonView);
    EXPECT_EQ(E->Draws[0].Origin.x, 254.0);
    EXPECT_NEAR(E->Draws[0].Light.x, 1.0f, 1e-5f);
    EXPECT_NEAR(E->Draws[0].Light.y, 0.0f, 1e-5f);
    EXPECT_EQ(E->State.Origin.x, 0.0);
    EXPECT_EQ(Recorder.GetLightPosition()[1], 25.4f) << "the light state is popped";

    uint32_t         Diffuse = 0, Specular = 0;
    Vector3T<double> Position;
    float            Radius = 0;
    bool             Shadows = true;
    EXPECT_TRUE(Client->GetLightSourceInfo(true, Diffuse, Specular, Position, Radius, Shadows));
    EXPECT_EQ(Position.x, 254.0) << "the own entity's light is where it is predicted";

    MatSys::Renderer = PrevRenderer;
}
