/*
 * Runs EntityManagerT as a server, as a client and as both at once, on a test world and a test
 * game that record what is asked of them. On the server side entities are created, think, and are
 * written out as baselines and frame updates; on the client side baselines create the entities and
 * the records of a frame update them. The helpers turn a frame message into short strings, keep
 * the lists that the server needs for one client between frames, or feed a frame to a client
 * manager. Console lines are drained from a shared queue to check which complaints were made.
 */
#include "Both/EntityManager.hpp"
#include "Both/Network/Messages.hpp"
#include "Both/Network/NetData.hpp"
#include "Both/Tests/TestGame.hpp"
#include "Console/Console.hpp"
#include "MaterialSystem/RecordingRenderer/RecordingRenderer.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using zn::EntityFieldBlockT;
using zn::EntityManagerT;
using zn::Testing::TestEntityT;
using zn::Testing::TestEntityWorldT;
using zn::Testing::TestGameScopeT;
namespace Msg = zn::Msg;

namespace
{
    // A stand-in for a collision model: only its address is used.
    const int                             ModelTag = 0;
    // Must not be dereferenced, as there is no model behind it. It serves as the key for
    // World.References.
    const zn::ClipSys::CollisionModelT* const Model = reinterpret_cast<const zn::ClipSys::CollisionModelT*>(&ModelTag);

    // Lives as long as the program, so a world entry may keep a pointer to it.
    const std::map<std::string, std::string> TestEntityProps = {{"classname", "TestEntity"}};

    // Places the entity on the x axis. The sign of x matters in the view tests: entities at 10 and
    // 20 see each other, one at -20 is out of their sight.
    uint32_t Create(EntityManagerT& M, double x, uint32_t CreationFrameNr = 1)
    {
        return M.CreateEntity(TestEntityProps, nullptr, nullptr, 0xFFFFFFFF, 0xFFFFFFFF, CreationFrameNr, Vector3T<double>(x, 0, 0),
                              nullptr, nullptr);
    }

    // The ID must belong to a living entity, since the result of GetGameEntity is dereferenced
    // without a check.
    TestEntityT& Entity(const EntityManagerT& M, uint32_t ID) { return *static_cast<TestEntityT*>(M.GetGameEntity(ID)); }

    std::vector<uint32_t> IDs(const EntityManagerT& M)
    {
        ArrayT<uint32_t> A;
        M.ListEntityIDs(A);
        // An empty array has no element 0 whose address could be taken, hence the null range for
        // that case.
        return std::vector<uint32_t>(A.Size() ? &A[0] : nullptr, A.Size() ? &A[0] + A.Size() : nullptr);
    }

    // Takes the lines out of the queue, so a second call returns only what was printed in between.
    std::vector<std::string> DrainDiagnostics()
    {
        std::vector<std::string> Lines;
        while (const char* s = DequeueString()) Lines.push_back(s);
        return Lines;
    }

    // What one SC1_ServerFrame says: its delta frame and its records as "id", "id removed" or
    // "id mask".
    struct FrameT
    {
        // Differs from the frame numbers that the tests expect, so a frame that was never read
        // cannot pass for a full update with 0.
        uint32_t                 DeltaFrameNr = 0xDEAD;
        std::vector<std::string> Records;
    };

    // Out is a copy, so moving ReadPos leaves the caller's message untouched. Skip is the number
    // of bytes that stand before the frame message. Masks appear in decimal: "0 mask 2" is entity
    // 0 with bit 1, Origin.y.
    FrameT ReadFrame(NetDataT Out, uint32_t Skip = 0)
    {
        FrameT F;
        Out.ReadPos = Skip;
        EXPECT_EQ(Out.ReadByte(), Msg::SC1_ServerFrame);
        Msg::SC1_ServerFrameT Frame;
        EXPECT_TRUE(Frame.Read(Out));
        F.DeltaFrameNr = Frame.DeltaFrameNr;
        while (Out.ReadPos < Out.Data.Size())
        {
            EXPECT_EQ(Out.ReadByte(), Msg::SC1_EntityDelta);
            Msg::SC1_EntityDeltaT D;
            EXPECT_TRUE(D.Read(Out));
            // After an overflow D is incomplete, so it must not be listed as a record.
            if (Out.ReadOfl) break;
            F.Records.push_back(std::to_string(D.EntityID) + (D.Removed ? " removed" : " mask " + std::to_string(D.Fields.FieldMask)));
        }
        return F;
    }

    // One client's side of the frame updates on the server.
    struct ClientRecordT
    {
        // WriteFrameUpdate keeps here what it sent in earlier frames, so one record must serve the
        // same client throughout. CurrentPVSIndex names the list of the latest frame.
        ArrayT<ArrayT<uint32_t>> PVSLists;
        uint32_t                 CurrentPVSIndex = 0;

        FrameT Update(const EntityManagerT& M, uint32_t OwnID, uint32_t ServerFrameNr, uint32_t ClientFrameNr)
        {
            NetDataT Out;
            M.WriteFrameUpdate(OwnID, ServerFrameNr, ClientFrameNr, PVSLists, CurrentPVSIndex, Out);
            return ReadFrame(Out);
        }
    };

    // The client manager's side of a frame: every record goes to its entity.
    void ParseFrame(EntityManagerT& Client, NetDataT& In)
    {
        ASSERT_EQ(In.ReadByte(), Msg::SC1_ServerFrame);
        Msg::SC1_ServerFrameT Frame;
        ASSERT_TRUE(Frame.Read(In));
        while (In.ReadPos < In.Data.Size())
        {
            ASSERT_EQ(In.ReadByte(), Msg::SC1_EntityDelta);
            // ID and mask are read by hand because ParseEntityUpdate expects them as arguments and
            // reads on from the first field.
            const uint32_t ID   = In.ReadLong();
            const uint32_t Mask = In.ReadLong();
            // A removal has no field data after its mask, so the next record follows directly. The
            // entity stays in the client manager.
            if (Mask & EntityFieldBlockT::RemovedBit) continue;
            ASSERT_TRUE(Client.ParseEntityUpdate(ID, Frame.DeltaFrameNr, Frame.ServerFrameNr, Mask, In)) << "entity " << ID;
        }
    }
}

TEST(EntityManager, ServerIDsAreNeverReused)
{
    TestGameScopeT Scope;
    TestEntityWorldT World;
    EntityManagerT M(World);

    // ID 0 is freed here and must not come back: the next entity gets 1, and slot 0 answers with
    // null.
    EXPECT_EQ(Create(M, 1), 0u);
    M.RemoveEntity(0);
    EXPECT_EQ(Scope.Game.Freed, std::vector<uint32_t>{0}) << "outside a think: deleted at once";
    EXPECT_EQ(Create(M, 2), 1u);
    EXPECT_EQ(IDs(M), std::vector<uint32_t>{1});
    EXPECT_EQ(M.GetGameEntity(0), nullptr);
    // ID 7 lies beyond the IDs given out so far. Asking for it, removing it and sending it a value
    // must all do nothing.
    EXPECT_EQ(M.GetGameEntity(7), nullptr);
    M.RemoveEntity(7);   // nothing there
    M.ApplyNamedValue(7, "x", "PlayerName");

    const uint32_t Player = M.CreateEntity(TestEntityProps, nullptr, nullptr, 0xFFFFFFFF, 0xFFFFFFFF, 1, Vector3T<double>(),
                                           "Kim", "Trooper");
    EXPECT_EQ(Player, 2u);
    // The two names given at creation reach the entity as named values, the player name first.
    EXPECT_EQ(Entity(M, Player).NamedValues, (std::vector<std::string>{"PlayerName=Kim", "ModelName=Trooper"}));

    // A refused entity gives back the reference that the caller took for it.
    World.References[Model] = 1;
    EXPECT_EQ(M.CreateEntity({{"classname", "Unknown"}}, nullptr, Model, 4, 4, 1, Vector3T<double>(), nullptr, nullptr),
              EntityManagerT::NoEntity);
    EXPECT_EQ(World.References[Model], 0);
    // Three IDs, 0 to 2, were taken before the refusal, so the next one is 3.
    EXPECT_EQ(Create(M, 3), 3u) << "a refusal takes no ID";
}

namespace
{
    // The think callback gets only its entity and the frame number, so it finds the manager
    // through this pointer.
    EntityManagerT* ThinkingManager = nullptr;
}

TEST(EntityManager, RemovalsWhileThinkingWaitForTheEndOfTheThink)
{
    TestGameScopeT Scope;
    TestEntityWorldT World;
    EntityManagerT M(World);
    ThinkingManager = &M;

    Create(M, 0);
    Create(M, 0);
    // Does three things in the middle of a think: removes an entity whose turn is still to come,
    // calls Think again, and creates entity 2 with the current frame as its creation frame.
    Entity(M, 0).OnThink = [](TestEntityT&, uint32_t Frame) {
        ThinkingManager->RemoveEntity(1);
        ThinkingManager->Think(0.1f, Frame);   // no nested think
        Create(*ThinkingManager, 5, Frame);
    };

    M.Think(0.1f, 2);
    EXPECT_EQ(Entity(M, 0).Thinks.size(), 1u);
    EXPECT_EQ(Scope.Game.Freed, std::vector<uint32_t>{1}) << "entity 1 thought and was deleted after the think";
    EXPECT_EQ(IDs(M), (std::vector<uint32_t>{0, 2}));
    EXPECT_TRUE(Entity(M, 2).Thinks.empty()) << "not in its creation frame";
    // The nested call must return before it tells the game about a think, or these counts would be
    // 2.
    EXPECT_EQ(Scope.Game.ThinkBegins, 1u);
    EXPECT_EQ(Scope.Game.ThinkEnds, 1u);

    // Without this, the think of frame 3 would create yet another entity.
    Entity(M, 0).OnThink = nullptr;
    M.Think(0.1f, 3);
    EXPECT_EQ(Entity(M, 2).Thinks.size(), 1u);
    ThinkingManager = nullptr;
}

TEST(EntityManager, FramesAreDeltasAgainstTheAcknowledgedFrameWhileItIsInTheRing)
{
    TestGameScopeT Scope;
    TestEntityWorldT World;
    EntityManagerT M(World);
    const uint32_t Own = Create(M, 10);
    // Origin.y is new in each frame and differs from its baseline value 0. The record is therefore
    // "0 mask 2" for a full update and for a delta alike, and the two are told apart by
    // DeltaFrameNr.
    Entity(M, Own).OnThink = [](TestEntityT& E, uint32_t Frame) { E.State.Origin.y = Frame; };

    ClientRecordT Client;
    for (uint32_t Frame = 2; Frame <= 118; Frame++)
    {
        M.Think(0.05f, Frame);
        // The client follows up to frame 100 and then stops acknowledging, so the distance to the
        // acknowledged frame grows by one with each frame.
        const uint32_t Ack = Frame > 100 ? 100 : Frame - 1;   // the frame before, from frame 3 on
        const FrameT   F = Client.Update(M, Own, Frame, Ack);
        // Frame 2 acknowledges frame 1, for which nothing was sent, and gets a full update. At
        // frame 116 the 17 lists hold frames 100 to 116, so 100 can still be used. Frame 117 takes
        // the place of frame 100, and the delta frame falls back to 0.
        const uint32_t Expected = Frame > 2 && Frame <= 116 ? Ack : 0;
        ASSERT_EQ(F.DeltaFrameNr, Expected) << "frame " << Frame;
        EXPECT_EQ(F.Records, std::vector<std::string>{"0 mask 2"}) << "frame " << Frame;
    }
    EXPECT_EQ(Client.PVSLists.Size(), 17u);

    EXPECT_EQ(Client.Update(M, Own, 119, 119).DeltaFrameNr, 0u) << "an acknowledgement of the current frame";
    EXPECT_EQ(Client.Update(M, Own, 120, 0).DeltaFrameNr, 0u) << "a request for a full update";
    EXPECT_TRUE(DrainDiagnostics().empty());
}

TEST(EntityManager, EntitiesEnterAndLeaveTheClientsView)
{
    TestGameScopeT Scope;
    TestEntityWorldT World;
    EntityManagerT M(World);
    const uint32_t Own = Create(M, 10);
    const uint32_t A   = Create(M, 20);
    const uint32_t B   = Create(M, -20);

    ClientRecordT Client;
    // B is on the other side and gets no record. The two in view are named even with mask 0, as a
    // full update has to tell the client who is there.
    const FrameT  First = Client.Update(M, Own, 2, 0);
    EXPECT_EQ(First.Records, (std::vector<std::string>{"0 mask 0", "1 mask 0"})) << "in view, equal to their baselines";

    Entity(M, A).State.Origin.x = -5;
    Entity(M, B).State.Origin.x = 30;
    M.Think(0.05f, 3);
    const FrameT Second = Client.Update(M, Own, 3, 2);
    EXPECT_EQ(Second.DeltaFrameNr, 2u);
    // B enters the view and is sent against its baseline: x went from -20 to 30, which is bit 0.
    // The own entity has not changed and gets no record in a delta.
    EXPECT_EQ(Second.Records, (std::vector<std::string>{"1 removed", "2 mask 1"}));

    // The entity is gone from the manager at once, yet the list sent in frame 3 still names it,
    // and from that the removal is written.
    M.RemoveEntity(B);
    M.Think(0.05f, 4);
    EXPECT_EQ(Client.Update(M, Own, 4, 3).Records, std::vector<std::string>{"2 removed"});

    // Without an own entity everything is seen from leaf 0.
    EXPECT_EQ(Client.Update(M, 99, 5, 0).Records, std::vector<std::string>{"0 mask 0"});
    // The own ID 99, which no entity has, must not cause a console line either.
    EXPECT_EQ(DrainDiagnostics(), std::vector<std::string>());
}

// Every client in one leaf sees the same in one frame: the world is asked once per leaf and
// entity, and again once the entities may have moved.
TEST(EntityManager, ClientsInOneLeafShareTheFramesVisibility)
{
    TestGameScopeT   Scope;
    TestEntityWorldT World;
    EntityManagerT   M(World);
    const uint32_t   Ann = Create(M, 1), Bo = Create(M, 2), Cy = Create(M, -1);

    ClientRecordT ForAnn, ForBo, ForCy;
    M.Think(0.01f, 2);
    // Start counting from here, so that queries made during setup do not matter.
    World.VisibilityQueries = 0;
    EXPECT_EQ(ForAnn.Update(M, Ann, 2, 0).Records, (std::vector<std::string>{ "0 mask 0", "1 mask 0" }));
    EXPECT_EQ(ForBo.Update(M, Bo, 2, 0).Records, (std::vector<std::string>{ "0 mask 0", "1 mask 0" }));
    EXPECT_EQ(ForCy.Update(M, Cy, 2, 0).Records, (std::vector<std::string>{ "2 mask 0" }));
    // Two leaves times three entities. Asking again for Bo, who shares Ann's leaf, would make it
    // nine.
    EXPECT_EQ(World.VisibilityQueries, 2u * 3u);

    // Bo walks over to Cy's leaf before the next frame: Ann no longer sees him.
    Entity(M, Bo).State.Origin.x = -2.0;
    M.Think(0.01f, 3);
    EXPECT_EQ(ForAnn.Update(M, Ann, 3, 2).Records, (std::vector<std::string>{ "1 removed" }));
    // Bo is new to Cy and is compared with his baseline, where x was 2; at -2 that gives bit 0.
    EXPECT_EQ(ForCy.Update(M, Cy, 3, 2).Records, (std::vector<std::string>{ "1 mask 1" }));
    // The counter runs on from frame 2: six queries then and six more now, because the answers of
    // the last frame no longer hold after a think.
    EXPECT_EQ(World.VisibilityQueries, 2u * 3u + 2u * 3u);
}

TEST(EntityManager, FullFramesStillCarryTheOwnEntity)
{
    TestGameScopeT Scope;
    TestEntityWorldT World;
    EntityManagerT M(World);
    for (int i = 0; i < 4; i++) Create(M, 10 + i);

    ArrayT<ArrayT<uint32_t>> PVSLists;
    uint32_t                 Current = 0;
    NetDataT                 Out;
    // Fills the message so far that there is no room left for the records of the other entities.
    for (int i = 0; i < 1300; i++) Out.WriteByte(0);
    M.WriteFrameUpdate(2, 2, 0, PVSLists, Current, Out);
    EXPECT_EQ(ReadFrame(Out, 1300).Records, std::vector<std::string>{"2 mask 0"});
    // The list tells what was in view, not what fitted into the message: four entities, though one
    // record was written.
    EXPECT_EQ(PVSLists[Current].Size(), 4u) << "the suppressed entities still count as sent";
}

// The server's entities move every frame; the client creates them from the baselines and applies
// every frame, acknowledging with one frame of delay. It must hold the server's states each time.
TEST(EntityManager, ClientFollowsTheServerThroughBaseLinesAndFrames)
{
    TestGameScopeT Scope;
    TestEntityWorldT World;
    EntityManagerT Server(World);
    EntityManagerT Client(World);
    for (int i = 0; i < 3; i++)
    {
        const uint32_t ID = i == 1 ? Server.CreateEntity({{"classname", "TestEntity"}, {"playername", "Kim"}}, nullptr, nullptr,
                                                         0xFFFFFFFF, 0xFFFFFFFF, 1, Vector3T<double>(11, 0, 0), nullptr, nullptr)
                                   : Create(Server, 10 + i);
        // Both values depend on the frame, and z on the entity as well, so stale or swapped states
        // would show. In frame 40, entity 2 has z = 40 * 3 = 120 and StateBytes[8] = 40.
        Entity(Server, ID).OnThink = [](TestEntityT& E, uint32_t Frame) {
            E.State.Origin.z = Frame * (E.ID + 1);
            E.State.StateBytes[Frame % 32] = uint8_t(Frame);
        };
    }

    ArrayT<ArrayT<char>> BaseLines;
    // The number is the last frame whose entities the client already has. All three were created
    // in frame 1, so 0 asks for all of them and 1, further down, for none.
    Server.WriteBaseLines(0, BaseLines);
    ASSERT_EQ(BaseLines.Size(), 3u);
    for (unsigned long i = 0; i < BaseLines.Size(); i++)
    {
        NetDataT In;
        In.Data = BaseLines[i];
        ASSERT_EQ(In.ReadByte(), Msg::SC1_EntityBaseLine);
        ASSERT_TRUE(Client.CreateEntityFromBaseLine(In));
    }
    EXPECT_EQ(IDs(Client), (std::vector<uint32_t>{0, 1, 2}));
    // The "playername" property of the server's entity reaches the client's entity as a named
    // value.
    EXPECT_EQ(Entity(Client, 1).NamedValues, std::vector<std::string>{"PlayerName=Kim"});
    BaseLines.Overwrite();
    Server.WriteBaseLines(1, BaseLines);
    EXPECT_EQ(BaseLines.Size(), 0u) << "the client has them";

    ClientRecordT Record;
    uint32_t      LastDecoded = 0;
    for (uint32_t Frame = 2; Frame <= 60; Frame++)
    {
        Server.Think(0.05f, Frame);
        NetDataT Out;
        // LastDecoded is two frames behind: frames 2 and 3 send 0 and 1 and get full updates,
        // frame 4 is a delta against frame 2. The client must therefore keep older states, as its
        // latest one is not the base of the delta.
        Server.WriteFrameUpdate(0, Frame, LastDecoded, Record.PVSLists, Record.CurrentPVSIndex, Out);
        ParseFrame(Client, Out);
        for (uint32_t ID = 0; ID < 3; ID++)
        {
            EXPECT_EQ(Entity(Client, ID).State.Origin.z, Entity(Server, ID).State.Origin.z) << "frame " << Frame;
            EXPECT_EQ(Entity(Client, ID).State.StateBytes[Frame % 32], uint8_t(Frame)) << "frame " << Frame;
        }
        LastDecoded = Frame - 1;   // acknowledged one frame late
    }
    EXPECT_EQ(DrainDiagnostics(), std::vector<std::string>());
}

TEST(EntityManager, BaseLinesThatMakeNoEntityLeaveTheStreamInStep)
{
    TestGameScopeT Scope;
    TestEntityWorldT World;
    // Gives the world an entry 5 with a model. The 9 comes back as the MapFileIndex in the console
    // line.
    World.MapEntities[5] = {9, &TestEntityProps, nullptr, Model};
    EntityManagerT Client(World);

    struct CaseT { const char* Name; uint32_t EntityID; uint32_t TypeNr; bool Made; };
    const CaseT Cases[] = {
        {"unknown type",                  4, 100, false},
        {"an ID beyond any real server's", 0xFFFFFFFF, 7, false},
        {"a map entity",                  3, 7, true},
    };
    for (const CaseT& C : Cases)
    {
        NetDataT In;
        Msg::SC1_EntityBaseLineT B;
        B.EntityID = C.EntityID;
        B.TypeNr = C.TypeNr;
        B.WorldFileIndex = 5;
        zn::GameSys::EntityStateBlockT S;
        S.SetPlayerName("Kim");
        S.Origin.x = 1;
        // Name and origin put real field data behind the header, which has to be read even when no
        // entity is made of it.
        B.Fields = EntityFieldBlockT::NonZero(S);
        B.Write(In);
        Msg::SC1_ChatTextT Chat;
        Chat.Text = "next";
        Chat.Write(In);

        // The message type is read by the caller; CreateEntityFromBaseLine starts right after it.
        In.ReadByte();
        EXPECT_EQ(Client.CreateEntityFromBaseLine(In), C.Made) << C.Name;
        EXPECT_FALSE(In.ReadOfl) << C.Name;
        EXPECT_EQ(In.ReadByte(), Msg::SC1_ChatText) << C.Name << ": the next message follows";
        const std::vector<std::string> Lines = DrainDiagnostics();
        if (C.Made)
        {
            EXPECT_TRUE(Lines.empty()) << C.Name;
            EXPECT_EQ(World.References[Model], 1) << C.Name << ": one reference for the entity";
        }
        else
        {
            ASSERT_EQ(Lines.size(), 1u) << C.Name;
            // rfind from position 0 tests the start of the line. What follows the "L " is not
            // compared.
            EXPECT_EQ(Lines[0].rfind("CLIENT ERROR: Both/EntityManager, L ", 0), 0u) << Lines[0];
            EXPECT_NE(Lines[0].find("(WorldFileIndex 5, MapFileIndex 9)!\n"), std::string::npos) << Lines[0];
            // A failed creation must not keep a reference to the model of entry 5.
            EXPECT_EQ(World.References[Model], 0) << C.Name;
        }
    }
    EXPECT_EQ(IDs(Client), std::vector<uint32_t>{3});

    // Ends after an ID and a type that would both be acceptable, so the missing data alone is the
    // cause of the failure.
    NetDataT Short;
    Short.WriteLong(1);
    Short.WriteLong(7);
    EXPECT_FALSE(Client.CreateEntityFromBaseLine(Short));
    EXPECT_TRUE(Short.ReadOfl);
    EXPECT_EQ(IDs(Client), std::vector<uint32_t>{3});
}

TEST(EntityManager, UpdatesOfUnknownEntitiesAreReadAndDropped)
{
    TestGameScopeT Scope;
    TestEntityWorldT World;
    EntityManagerT Client(World);
    NetDataT       BaseLine;
    Msg::SC1_EntityBaseLineT B;
    // ID 3 makes the client's array 4 long with 0 to 2 empty. This gives an unknown ID within the
    // array, 1, and one beyond it, 10.
    B.EntityID = 3;
    B.TypeNr = 7;
    B.Write(BaseLine);
    BaseLine.ReadByte();
    ASSERT_TRUE(Client.CreateEntityFromBaseLine(BaseLine));

    struct CaseT { const char* Name; uint32_t EntityID; const char* First; };
    const CaseT Cases[] = {
        {"inside the array", 1, "CLIENT WARNING: Both/EntityManager, L "},
        {"beyond the array", 10, "CLIENT INFO: Both/EntityManager, L "},
    };
    for (const CaseT& C : Cases)
    {
        NetDataT In;
        In.WriteFloat(1.0f);       // Origin.x
        In.WriteString("Kim");     // the player name, read as well
        In.WriteByte(6);
        // Mask 0x2001 is bit 0 for the float and bit 13 for the name. These 4 + 4 bytes, the NUL
        // included, have to be consumed although there is no entity to take them, so that the next
        // byte is the 6.
        EXPECT_FALSE(Client.ParseEntityUpdate(C.EntityID, 0, 2, 0x2001, In)) << C.Name;
        EXPECT_EQ(In.ReadByte(), 6) << C.Name;
        const std::vector<std::string> Lines = DrainDiagnostics();
        ASSERT_EQ(Lines.size(), 1u) << C.Name << ": the line and its numbers are one text";
        EXPECT_EQ(Lines[0].rfind(C.First, 0), 0u) << Lines[0];
        const std::string Numbers = "\n(EntityID==" + std::to_string(C.EntityID) + ", EngineEntities.Size()==4)\n";
        EXPECT_EQ(Lines[0].substr(Lines[0].size() - Numbers.size()), Numbers) << Lines[0];
    }
    // Prediction on an empty slot has to be refused without touching it. Entity 3 has a predicted
    // state even before its first command.
    EXPECT_FALSE(Client.PredictCommand(1, zn::GameSys::PlayerCommandT(), 1));
    EXPECT_FALSE(Client.ReplayCommands(1, 0, 1));
    EXPECT_EQ(Client.GetPredictedState(1), nullptr);
    EXPECT_NE(Client.GetPredictedState(3), nullptr);
}

TEST(EntityManager, OwnEntityDrawsFirstPersonAndAfterTheOthers)
{
    MatSys::RecordingRendererT Recorder;
    MatSys::RendererI* const   PrevRenderer = MatSys::Renderer;
    // Recorder is local to this test, so the global pointer has to be set back before it goes out
    // of scope.
    MatSys::Renderer = &Recorder;
    TestGameScopeT Scope;
    TestEntityWorldT World;
    EntityManagerT Client(World);
    for (uint32_t ID = 0; ID < 3; ID++)
    {
        NetDataT In;
        Msg::SC1_EntityBaseLineT B;
        B.EntityID = ID;
        B.TypeNr = 7;
        B.Write(In);
        In.ReadByte();
        ASSERT_TRUE(Client.CreateEntityFromBaseLine(In));
    }
    zn::GameSys::PlayerCommandT Cmd;
    // The test entity turns these keys into a predicted Origin.x of 5, which is how the checks
    // below recognise the prediction.
    Cmd.Keys = 5;
    ASSERT_TRUE(Client.PredictCommand(1, Cmd, 1));

    ArrayT<uint32_t> Listed;
    Listed.PushBack(0);
    Listed.PushBack(1);
    Listed.PushBack(7);   // no such entity
    // The first argument is the own entity, and the flag says whether to skip it. Two calls thus
    // draw entity 0 twice and entity 1 once.
    Client.DrawEntities(1, false, Vector3T<double>(), Listed);
    Client.DrawEntities(1, true, Vector3T<double>(), Listed);
    ASSERT_EQ(Entity(Client, 0).Draws.size(), 2u);
    EXPECT_FALSE(Entity(Client, 0).Draws[0].FirstPersonView);
    ASSERT_EQ(Entity(Client, 1).Draws.size(), 1u) << "skipped the second time";
    EXPECT_TRUE(Entity(Client, 1).Draws[0].FirstPersonView);
    EXPECT_EQ(Entity(Client, 1).Draws[0].Origin.x, 5.0) << "from the prediction";

    // With no own entity, entity 1 is drawn like the others.
    Client.DrawEntities(EntityManagerT::NoEntity, false, Vector3T<double>(), Listed);
    EXPECT_FALSE(Entity(Client, 1).Draws.back().FirstPersonView);

    ArrayT<uint32_t> Others;
    Others.PushBack(0);
    Others.PushBack(2);
    Client.AfterDrawEntities(0.01f, 1, Others);
    EXPECT_EQ(Entity(Client, 0).AfterDraws, std::vector<bool>{false});
    EXPECT_EQ(Entity(Client, 1).AfterDraws, std::vector<bool>{true}) << "the own entity, though not listed";
    EXPECT_EQ(Entity(Client, 2).AfterDraws, std::vector<bool>{false});

    // Left without values, so they may be used only after QueryLightSource has returned true.
    uint32_t         Diffuse, Specular;
    Vector3T<double> Position;
    float            Radius;
    bool             Shadows;
    EXPECT_TRUE(Client.QueryLightSource(1, 1, Diffuse, Specular, Position, Radius, Shadows));
    EXPECT_EQ(Position.x, 5.0);
    EXPECT_FALSE(Client.QueryLightSource(9, 1, Diffuse, Specular, Position, Radius, Shadows));
    MatSys::Renderer = PrevRenderer;
}
