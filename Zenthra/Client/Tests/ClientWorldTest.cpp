// The client world's ring of server frames and its drawing, with hand-made frames against the
// entities of hand-made baselines and the recording renderer.
#include "Client/ClientWorld.hpp"
#include "Client/Tests/TestClientWorld.hpp"

#include "Both/EntityFieldBlock.hpp"
#include "Both/Network/Messages.hpp"
#include "Both/Network/NetData.hpp"
#include "Console/ConVar.hpp"
#include "Console/Console.hpp"
#include "Core/Testing/ScopedOverride.hpp"
#include "MaterialSystem/RecordingRenderer/RecordingRenderer.hpp"

#include <gtest/gtest.h>

using zn::ClientWorldT;
using zn::EntityFieldBlockT;
using zn::Testing::TestEntityT;
namespace Msg = zn::Msg;

namespace
{
    // Empties the console's queue until DequeueString returns null and hands back what was in it.
    // Tests use it to check the lines a step produced and also to discard them, so that a later
    // check sees only newer lines.
    std::vector<std::string> DrainDiagnostics()
    {
        std::vector<std::string> Lines;
        while (const char* s = DequeueString()) Lines.push_back(s);
        return Lines;
    }

    bool Mentions(const std::vector<std::string>& Lines, const std::string& Text)
    {
        for (const std::string& L : Lines)
            if (L.find(Text) != std::string::npos) return true;
        return false;
    }

    // Copies into a std::vector, which gtest can compare and print when an expectation fails.
    std::vector<uint32_t> ToVector(const ArrayT<uint32_t>& A)
    {
        std::vector<uint32_t> V;
        for (unsigned long i = 0; i < A.Size(); i++) V.push_back(A[i]);
        return V;
    }

    // One record of a hand-made frame: an entity whose x changes to X, one that left, or (X < 0)
    // one that is named without a change.
    struct RecordT
    {
        uint32_t ID;
        // Negative is the mark for "no change", so 0 still counts as a change, to x = 0. Removal
        // records pass -1 so that they carry no field.
        double   X;
        bool     Removed = false;
    };

    // The bytes behind the type byte of an SC1_ServerFrame.
    NetDataT MakeFrame(uint32_t ServerFrameNr, uint32_t DeltaFrameNr, const std::vector<RecordT>& Records)
    {
        // Writes with one NetDataT and returns a second one holding the same bytes, read from its
        // start. The type byte is consumed before the return, because ReadServerFrame expects the
        // read position to be just behind it.
        NetDataT Out;
        Msg::SC1_ServerFrameT{ ServerFrameNr, DeltaFrameNr }.Write(Out);
        for (const RecordT& R : Records)
        {
            Msg::SC1_EntityDeltaT D;
            D.EntityID = R.ID;
            D.Removed  = R.Removed;
            if (R.X >= 0)
            {
                D.Fields.FieldMask       = EntityFieldBlockT::OriginX;
                D.Fields.Values.Origin.x = R.X;
            }
            D.Write(Out);
        }
        NetDataT In;
        In.Data = Out.Data;
        EXPECT_EQ(In.ReadByte(), Msg::SC1_ServerFrame);
        return In;
    }

    class ClientWorldTest : public testing::Test
    {
    protected:
        ClientWorldTest()
        {
            // Has to come before the world is made: the loader throws LoadErrorT for a path it
            // does not know.
            Loader.Known.insert("Games/TestGame/Worlds/Arena.zw");
            World = std::make_unique<ClientWorldT>(Loader, "Games/TestGame/Worlds/Arena.zw", nullptr, OwnID);
            // Each entity starts at x = 100 * ID, so entity 3 stands at 300. The gaps matter:
            // entity 4 has no baseline, and a test relies on that.
            for (uint32_t ID : { 1u, 3u, 5u, 9u }) BaseLine(ID, 100.0 * ID);
            DrainDiagnostics();
        }

        // Returns void because the ASSERT macros need it. When one fails, only this call is left;
        // the caller carries on.
        void BaseLine(uint32_t ID, double X)
        {
            Msg::SC1_EntityBaseLineT B;
            B.EntityID               = ID;
            B.TypeNr                 = 7;
            B.WorldFileIndex         = 0xFFFFFFFF;
            B.Fields.FieldMask       = EntityFieldBlockT::OriginX;
            B.Fields.Values.Origin.x = X;
            NetDataT Out;
            B.Write(Out);
            NetDataT In;
            In.Data = Out.Data;
            ASSERT_EQ(In.ReadByte(), Msg::SC1_EntityBaseLine);
            ASSERT_TRUE(World->ReadEntityBaseLine(In));
        }

        // Returns what ReadServerFrame returned: the frame's number, or 0 if the frame is invalid.
        // The check on ReadPos holds for refused frames too, since unread bytes would be taken for
        // the next message of a packet.
        uint32_t Read(uint32_t ServerFrameNr, uint32_t DeltaFrameNr, const std::vector<RecordT>& Records)
        {
            NetDataT In = MakeFrame(ServerFrameNr, DeltaFrameNr, Records);
            const uint32_t Result = World->ReadServerFrame(In);
            EXPECT_EQ(In.ReadPos, In.Data.Size()) << "the whole frame is read";
            return Result;
        }

        std::vector<uint32_t> List(uint32_t FrameNr) const { return ToVector(World->GetFrame(FrameNr).EntityIDsInPVS); }
        double                X(uint32_t ID) const { return Loader.Entity(ID)->State.Origin.x; }

        static constexpr uint32_t           OwnID = 3;
        zn::Testing::TestGameScopeT         Scope;
        // Declared before World, so it is destroyed after the world that was constructed with it.
        zn::Testing::TestClientWorldLoaderT Loader;
        std::unique_ptr<ClientWorldT>       World;
    };
}

TEST_F(ClientWorldTest, FramesAgainstTheBaseLinesListTheirEntities)
{
    EXPECT_EQ(World->GetServerFrameNr(), ClientWorldT::NoFrame);
    // A delta frame number of 0 means that the records apply to the baselines: entity 3 goes from
    // 300 to 33.
    EXPECT_EQ(Read(6, 0, { { 3, 33 }, { 5, 55 } }), 6u);

    EXPECT_TRUE(World->GetFrame(6).IsValid);
    EXPECT_EQ(World->GetFrame(6).DeltaFrameNr, 0u);
    EXPECT_EQ(List(6), (std::vector<uint32_t>{ 3, 5 }));
    EXPECT_EQ(X(3), 33.0);
    EXPECT_EQ(X(5), 55.0);
    EXPECT_EQ(X(1), 100.0) << "not in the frame";
    EXPECT_EQ(DrainDiagnostics(), std::vector<std::string>());
}

TEST_F(ClientWorldTest, DeltaFramesCarryOverAddAndRemoveEntities)
{
    ASSERT_EQ(Read(7, 0, { { 3, 33 }, { 5, 55 }, { 9, 99 } }), 7u);

    // No records: every entity of frame 7 is carried over unchanged.
    EXPECT_EQ(Read(8, 7, {}), 8u);
    EXPECT_EQ(List(8), (std::vector<uint32_t>{ 3, 5, 9 }));
    EXPECT_EQ(X(5), 55.0);

    // Entity 1 enters the view (against its baseline), 5 changes, 9 leaves; 3 is carried over.
    EXPECT_EQ(Read(9, 8, { { 1, 11 }, { 5, 56 }, { 9, -1, true } }), 9u);
    // Merging { 3, 5, 9 } with the records 1, 5, 9 puts 1 in front, keeps 3, updates 5 and drops
    // 9. The list stays in ascending order.
    EXPECT_EQ(List(9), (std::vector<uint32_t>{ 1, 3, 5 }));
    EXPECT_EQ(X(1), 11.0);
    EXPECT_EQ(X(3), 33.0);
    EXPECT_EQ(X(5), 56.0);
    EXPECT_EQ(World->GetFrame(9).DeltaFrameNr, 8u);
    EXPECT_EQ(DrainDiagnostics(), std::vector<std::string>());
}

TEST_F(ClientWorldTest, FramesAgainstFramesTheClientNoLongerHoldsAreInvalid)
{
    ASSERT_EQ(Read(7, 0, { { 3, 33 } }), 7u);
    ASSERT_EQ(Read(23, 0, { { 5, 55 } }), 23u);   // overwrites entry 7

    // Frame 23 = 7 + 16 has taken the entry that frame 7 was in, so the delta finds the wrong
    // frame there and is refused.
    EXPECT_EQ(Read(24, 7, { { 3, 34 } }), 0u);
    EXPECT_FALSE(World->GetFrame(24).IsValid);
    // The newest frame number advances even though the frame is invalid.
    EXPECT_EQ(World->GetServerFrameNr(), 24u);
    const std::vector<std::string> Lines = DrainDiagnostics();
    EXPECT_TRUE(Mentions(Lines, "CLIENT WARNING: Client/ClientWorld, L ")) << testing::PrintToString(Lines);
    EXPECT_TRUE(Mentions(Lines, ": 1 7 23!\n"));
    EXPECT_TRUE(Mentions(Lines, "CLIENT INFO: CurrentFrame (24 7) invalid, requesting baseline message.\n"));

    // A delta against a frame never received at all, and a record of an entity without baseline.
    EXPECT_EQ(Read(25, 12, {}), 0u);
    EXPECT_EQ(Read(26, 0, { { 4, 44 } }), 0u);
    // The frame is refused, yet the ID without a baseline is still in its list. Code walking a
    // list must therefore check IsValid first.
    EXPECT_EQ(List(26), std::vector<uint32_t>{ 4 });
    DrainDiagnostics();
}

TEST_F(ClientWorldTest, RemovalOfAnEntityOutsideTheDeltaFrameLeavesTheListAsItIs)
{
    ASSERT_EQ(Read(7, 0, { { 3, 33 }, { 9, 99 } }), 7u);

    // Entity 5 has a baseline but is not in frame 7. The mismatch is only reported; the frame
    // stays valid.
    EXPECT_EQ(Read(8, 7, { { 5, -1, true } }), 8u);
    EXPECT_EQ(List(8), (std::vector<uint32_t>{ 3, 9 }));
    EXPECT_TRUE(Mentions(DrainDiagnostics(), "DeltaFrameEntityID!=NewEntityID on removal!\n"));
}

TEST_F(ClientWorldTest, HostileFramesNeverBreakTheRing)
{
    ASSERT_EQ(Read(7, 0, { { 3, 33 }, { 5, 55 } }), 7u);

    struct CaseT { const char* Name; std::vector<RecordT> Records; };
    const CaseT Cases[] = {
        { "records out of order", { { 5, 1 }, { 3, 2 } } },
        { "a record twice", { { 3, 1 }, { 3, 2 } } },
        { "an ID beyond every list", { { 0xFFFFFFF0u, 1 } } },
    };
    uint32_t Nr = 8;
    for (const CaseT& C : Cases)
    {
        // Each case deltas from frame 7, which stays usable because the refused frames 8 to 10 go
        // into other entries.
        EXPECT_EQ(Read(Nr, 7, C.Records), 0u) << C.Name;
        const std::vector<uint32_t> L = List(Nr);
        // Even a refused frame must leave a strictly ascending list, without duplicates.
        EXPECT_TRUE(std::is_sorted(L.begin(), L.end()) && std::adjacent_find(L.begin(), L.end()) == L.end()) << C.Name;
        Nr++;
    }

    // A frame cut short inside a record, and one cut inside its header.
    for (const unsigned long Keep : { 13ul, 4ul })
    {
        NetDataT Cut = MakeFrame(Nr, 7, { { 3, 1 } });
        while (Cut.Data.Size() > Keep) Cut.Data.DeleteBack();
        EXPECT_EQ(World->ReadServerFrame(Cut), 0u) << Keep;
    }
    DrainDiagnostics();
}

TEST_F(ClientWorldTest, OwnStateIsThePredictionOrTheServersState)
{
    EXPECT_EQ(World->GetOwnEntityState(false)->Origin.x, 300.0) << "from the baseline";
    ASSERT_EQ(Read(7, 0, { { 3, 33 } }), 7u);

    zn::GameSys::PlayerCommandT Cmd;
    Cmd.Keys = 5;
    World->PredictOwnEntity(Cmd, 1);
    World->PredictOwnEntity(Cmd, 2);
    // Takes no command itself, so command 2 must have been given to PredictOwnEntity before.
    World->RepredictOwnEntity(1, 2);   // the server's state after command 1, then command 2 again
    ASSERT_NE(World->GetOwnEntityState(true), nullptr);
    // The server's 33 plus the Keys value 5 once: command 1 is already part of the server's state,
    // and only command 2 is replayed on top.
    EXPECT_EQ(World->GetOwnEntityState(true)->Origin.x, 38.0);
    EXPECT_EQ(World->GetOwnEntityState(false)->Origin.x, 33.0);
}

TEST_F(ClientWorldTest, DrawsTheWorldAndOnlyWithAValidFrameItsEntitiesAndLights)
{
    MatSys::RecordingRendererT                     Renderer;
    // Replaces the global renderer until the end of the scope. Renderer is declared first and so
    // outlives the override.
    const zn::ScopedOverrideT<MatSys::RendererI*> RendererScope(MatSys::Renderer, &Renderer);
    for (uint32_t ID = 10; ID < 16; ID++) BaseLine(ID, 10.0 * ID);
    std::vector<RecordT> All;
    // Ten entities without changes, more than the largest light cap tried below. Their IDs must
    // ascend, or the frame is refused.
    for (uint32_t ID : { 1u, 3u, 5u, 9u, 10u, 11u, 12u, 13u, 14u, 15u }) All.push_back({ ID, -1 });
    ASSERT_EQ(Read(7, 0, All), 7u);

    zn::GameSys::EntityStateBlockT Own;
    Own.Origin = Vector3T<double>(1, 2, 3);

    struct CaseT { int MaxLights; unsigned Lights; };
    for (const CaseT C : { CaseT{ 8, 8 }, CaseT{ 0, 0 } })
    {
        ClientWorldT::GetMaxLightsVar().SetValue(C.MaxLights);
        Loader.Passes.clear();
        Loader.Entity(15)->Draws.clear();
        World->Draw(0.1f, Own);

        // With a cap of 0 the light passes drop out and just "ambient" and "translucent" remain.
        std::vector<std::string> Expected = { "ambient" };
        for (unsigned i = 0; i < C.Lights; i++) Expected.push_back("light");
        Expected.push_back("translucent");
        EXPECT_EQ(Loader.Passes, Expected) << C.MaxLights;
        // With 8 lights that makes 9 draws, with none a single one.
        EXPECT_EQ(Loader.Entity(15)->Draws.size(), 1 + C.Lights) << "drawn once and in each light";
        EXPECT_EQ(Loader.Entity(15)->AfterDraws.size() > 0, true);
    }
    // The variable belongs to the class and outlives this world, so the 0 of the last case must
    // not stay behind.
    ClientWorldT::GetMaxLightsVar().SetValue(8);

    // The view looks from the own entity's origin.
    const MatrixT& WorldToView = Renderer.GetMatrix(MatSys::RendererI::WorldToView);
    // Transforming the own origin (1, 2, 3), translation included, must give zero, the eye's place
    // in view space.
    for (int r = 0; r < 3; r++)
        EXPECT_NEAR(WorldToView.m[r][0] * 1 + WorldToView.m[r][1] * 2 + WorldToView.m[r][2] * 3 + WorldToView.m[r][3], 0.0f, 1e-4f);

    // An invalid newest frame shows the world alone.
    ASSERT_EQ(Read(8, 12, {}), 0u);
    DrainDiagnostics();
    Loader.Passes.clear();
    Loader.Entity(15)->Draws.clear();
    World->Draw(0.1f, Own);
    EXPECT_EQ(Loader.Passes, std::vector<std::string>{ "ambient" });
    EXPECT_TRUE(Loader.Entity(15)->Draws.empty());
}

TEST(ClientWorld, LoadsThroughTheLoaderAndTellsTheGameAndTheProgress)
{
    zn::Testing::TestGameScopeT         Scope;
    zn::Testing::TestClientWorldLoaderT Loader;
    MatSys::RecordingRendererT                     Renderer;
    const zn::ScopedOverrideT<MatSys::RendererI*> RendererScope(MatSys::Renderer, &Renderer);

    // Static, so that the lambda below reaches it without a capture and stays convertible to a
    // plain function pointer. It keeps its content between runs, hence the clear.
    static std::vector<std::string> Steps;
    Steps.clear();
    // Tenths as an integer keep float formatting out of the comparison: 0.5 becomes "5" and -1
    // becomes "-10".
    const auto Progress = [](float P, const char* Status) { Steps.push_back(std::to_string(int(P * 10)) + " " + Status); };

    EXPECT_THROW(ClientWorldT(Loader, "Games/TestGame/Worlds/Nowhere.zw", Progress, 0), zn::ClientWorldLoaderI::LoadErrorT);
    EXPECT_EQ(Renderer.PreloadCount, 0u);

    Loader.Known.insert("Games/TestGame/Worlds/Arena.zw");
    {
        const ClientWorldT World(Loader, "Games/TestGame/Worlds/Arena.zw", Progress, 0);
        // Steps was not cleared after the failed load, so this exact match also shows that the
        // failure reported no progress.
        EXPECT_EQ(Steps, (std::vector<std::string>{ "5 Reading", "-10 InitDrawing()", "-10 Loading Materials" }));
        EXPECT_EQ(Loader.Passes, std::vector<std::string>{ "init" });
        // Construction alone preloads the materials, once; the failed load above did not get that
        // far.
        EXPECT_EQ(Renderer.PreloadCount, 1u);
    }
}
