/*
 * Checks the bytes in which an entity state travels and what the receiver makes of them. A block
 * is built by NonZero, against the zero state, or by Changes, against a base. Write puts it into a
 * message, Read takes it out again, and ApplyAll or ApplyNamed carries it into a state. A table of
 * states with their expected bytes drives the baseline tests, a list of small changes drives the
 * delta test, and truncated messages drive the overflow test. Random pairs of states finally
 * compare the block's writer with a table-driven one.
 */
#include "Both/EntityFieldBlock.hpp"
#include "Both/Network/NetData.hpp"
#include "Both/Network/Tests/NetBytes.hpp"
#include "Both/Tests/TableFieldBlock.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <limits>
#include <random>
#include <type_traits>
#include <vector>

using zn::EntityFieldBlockT;
using zn::GameSys::EntityStateBlockT;

using zn::Testing::Bytes;
using zn::Testing::FromBytes;

namespace
{
    // Every transported field, compared as it arrives (doubles through float).
    void ExpectSameOnWire(const EntityStateBlockT& A, const EntityStateBlockT& B, const char* Name)
    {
        // Comparing the written bytes leaves out what never travels, such as the box's x and y,
        // and lets two NaNs with equal bits pass, which a comparison with == would not.
        NetDataT WA, WB;
        EntityFieldBlockT::NonZero(A).Write(WA);
        EntityFieldBlockT::NonZero(B).Write(WB);
        EXPECT_EQ(Bytes(WA), Bytes(WB)) << Name;
    }

    // Set changes a few fields of a default-built state, and Expected is the whole message that
    // must come out.
    struct CaseT
    {
        const char*                              Name;
        std::function<void(EntityStateBlockT&)>  Set;
        // Numbers go high byte first. A block starting 0x01, 0x00, 0x00, 0x01 has the mask
        // 0x01000001, which is bit 24 for Events and bit 0 for Origin.x.
        std::vector<unsigned char>               Expected;   // the baseline block
    };

    const std::vector<CaseT>& Cases()
    {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid. The angles row shows how a message is put together: mask 0x00110500 has bits 8,
        // 10, 16 and 20 set, for Heading, Bank, StateFloat1 and StateLong2, and the values follow
        // in that order as 0x8000, 1, 0xC0200000 for -2.5f and 0xA0B0C0D0. Pitch, at bit 9, is
        // zero and leaves no gap.
        static const std::vector<CaseT> Table = {
            {"all zero: mask 0 and nothing else", [](EntityStateBlockT&) {}, {0, 0, 0, 0}},
            {"origin x and events: events come last",
             [](EntityStateBlockT& S) { S.Origin.x = 1.0; S.Events = 5; },
             {0x01, 0x00, 0x00, 0x01, 0x3F, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05}},
            {"one state word: word sub-mask then the word",
             [](EntityStateBlockT& S) { S.StateWords[3] = 7; },
             {0x02, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x07}},
            {"state bytes 0 and 31: long sub-mask then the bytes",
             [](EntityStateBlockT& S) { S.StateBytes[0] = 1; S.StateBytes[31] = 0xFF; },
             {0x04, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x01, 0x01, 0xFF}},
            {"both arrays: word sub-mask before long sub-mask, words before bytes",
             [](EntityStateBlockT& S) { S.StateBytes[1] = 9; S.StateWords[15] = 0x1234; },
             {0x06, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x02, 0x12, 0x34, 0x09}},
            {"player name between the second and third state byte",
             [](EntityStateBlockT& S) { S.StateByte2 = 2; S.SetPlayerName("Al"); S.StateByte3 = 3; },
             {0x00, 0x00, 0x70, 0x00, 0x02, 'A', 'l', 0, 0x03}},
            {"box: only the z components travel",
             [](EntityStateBlockT& S) { S.Dimensions.Min = Vector3T<double>(-5, -5, -2); S.Dimensions.Max = Vector3T<double>(5, 5, 2); },
             {0x00, 0x00, 0x00, 0xC0, 0xC0, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00}},
            {"angles, longs and floats in bit order",
             [](EntityStateBlockT& S) { S.Heading = 0x8000; S.Bank = 1; S.StateLong2 = 0xA0B0C0D0; S.StateFloat1 = -2.5f; },
             {0x00, 0x11, 0x05, 0x00, 0x80, 0x00, 0x00, 0x01, 0xC0, 0x20, 0x00, 0x00, 0xA0, 0xB0, 0xC0, 0xD0}},
        };
        return Table;
    }
}

TEST(EntityFieldBlock, BaseLinesNameEveryNonZeroFieldInBitOrder)
{
    for (const CaseT& C : Cases())
    {
        // A new State for each case keeps the fields of one case out of the next. The first case
        // relies on a default-built state giving mask 0.
        EntityStateBlockT State;
        C.Set(State);
        NetDataT Msg;
        EntityFieldBlockT::NonZero(State).Write(Msg);
        EXPECT_EQ(Bytes(Msg), C.Expected) << C.Name;
    }
}

TEST(EntityFieldBlock, BaseLinesRoundTrip)
{
    for (const CaseT& C : Cases())
    {
        EntityStateBlockT State;
        C.Set(State);
        NetDataT Msg;
        EntityFieldBlockT::NonZero(State).Write(Msg);

        EntityFieldBlockT Read;
        ASSERT_TRUE(Read.Read(Msg, true)) << C.Name;
        // Read has to use up exactly what Write produced, or the next message in a stream would
        // start at the wrong byte.
        EXPECT_EQ(Msg.ReadPos, Msg.Data.Size()) << C.Name;
        EXPECT_EQ(Read.PlayerName, State.PlayerName) << C.Name;

        // Arrives over a state full of leftovers: every transported field is replaced.
        EntityStateBlockT Target;
        Target.Origin = Vector3T<double>(9, 9, 9);
        Target.StateWords[0] = 1;
        Target.StateBytes[31] = 1;
        Target.Events = 0xFFFF;
        Target.Dimensions.Min = Vector3T<double>(-5, -5, 0);   // x and y never travel: kept
        // A field that the block does not name counts as zero here, so StateWords[0] has to go
        // from 1 back to 0. ApplyNamed, used for deltas, leaves such fields alone.
        Read.ApplyAll(Target);
        EntityStateBlockT Expected = State;
        Expected.SetPlayerName("");   // the engine hands the name to the entity, never into its state
        ExpectSameOnWire(Target, Expected, C.Name);
        // In the case with the name "Al", the name is found in Read.PlayerName but must not slip
        // into the state.
        EXPECT_STREQ(Target.PlayerName, "") << C.Name;
        EXPECT_EQ(Target.Dimensions.Min.x, -5.0) << C.Name;
    }
}

TEST(EntityFieldBlock, DeltaMasksNameWhatChanged)
{
    // Change works on a copy of Base, and the three masks are what Changes must report for it.
    struct DeltaCaseT
    {
        const char*                              Name;
        std::function<void(EntityStateBlockT&)>  Change;
        uint32_t                                 FieldMask;
        uint16_t                                 WordsMask;
        uint32_t                                 BytesMask;
    };
    // Each mask is the sum of its field bits. The velocity components are bits 3, 4 and 5, hence
    // 0x38. Words 0 and 15 give the sub-mask 0x0001 + 0x8000 = 0x8001, announced by bit 25 of the
    // field mask, 0x2000000.
    const DeltaCaseT Deltas[] = {
        {"nothing",                 [](EntityStateBlockT&) {},                                   0, 0, 0},
        {"Min.x never travels",     [](EntityStateBlockT& S) { S.Dimensions.Min.x = -1; },      0, 0, 0},
        {"Max.y never travels",     [](EntityStateBlockT& S) { S.Dimensions.Max.y = 3; },       0, 0, 0},
        {"player name never in a delta", [](EntityStateBlockT& S) { S.SetPlayerName("B"); },    0, 0, 0},
        {"origin y and z",          [](EntityStateBlockT& S) { S.Origin.y = 1; S.Origin.z = -1; }, 0x6, 0, 0},
        {"velocity",                [](EntityStateBlockT& S) { S.Velocity = Vector3T<double>(1, 2, 3); }, 0x38, 0, 0},
        {"box z",                   [](EntityStateBlockT& S) { S.Dimensions.Min.z = -9; S.Dimensions.Max.z = 9; }, 0xC0, 0, 0},
        {"a change below float precision still counts",
                                    [](EntityStateBlockT& S) { S.Origin.x = 100.0 + 1e-9; }, 0x1, 0, 0},
        {"angles",                  [](EntityStateBlockT& S) { S.Heading = 1; S.Pitch = 2; S.Bank = 3; }, 0x700, 0, 0},
        {"every state byte",        [](EntityStateBlockT& S) { S.StateByte1 = S.StateByte2 = S.StateByte3 = S.StateByte4 =
                                                                   S.StateByte5 = S.StateByte6 = S.StateByte7 = S.StateByte8 = 1; },
                                                                   0x66D800, 0, 0},
        {"longs and floats",        [](EntityStateBlockT& S) { S.StateLong1 = 1; S.StateLong2 = 2; S.StateFloat1 = 1; S.StateFloat2 = 2; },
                                                                   0x990000, 0, 0},
        {"events",                  [](EntityStateBlockT& S) { S.Events ^= 4; },                0x1000000, 0, 0},
        {"words 0 and 15",          [](EntityStateBlockT& S) { S.StateWords[0] = 5; S.StateWords[15] = 6; }, 0x2000000, 0x8001, 0},
        {"byte 31 back to zero",    [](EntityStateBlockT& S) { S.StateBytes[31] = 0; },          0x4000000, 0, 0x80000000},
    };

    // Base must not be all zero. Around 100 a double keeps a step of 1e-9 but a float loses it, as
    // its neighbours there are about 7.6e-6 apart; around 0 the float would keep it. Byte 31
    // starts at 4 so that setting it to 0 is a change, which has to travel as an explicit 0.
    EntityStateBlockT Base;
    Base.Origin = Vector3T<double>(100, 0, 0);
    Base.StateBytes[31] = 4;
    for (const DeltaCaseT& D : Deltas)
    {
        EntityStateBlockT State = Base;
        D.Change(State);
        // The comparison has to happen before the doubles are narrowed: 100 + 1e-9 sets bit 0
        // although the float sent is plain 100.
        const EntityFieldBlockT Block = EntityFieldBlockT::Changes(State, Base);
        EXPECT_EQ(Block.FieldMask, D.FieldMask) << D.Name;
        EXPECT_EQ(Block.StateWordsMask, D.WordsMask) << D.Name;
        EXPECT_EQ(Block.StateBytesMask, D.BytesMask) << D.Name;

        // Written and read back, applied on the base: what the receiver ends with.
        NetDataT Msg;
        Block.Write(Msg);
        EntityFieldBlockT Read;
        ASSERT_TRUE(Read.Read(Msg, false)) << D.Name;
        EXPECT_EQ(Msg.ReadPos, Msg.Data.Size()) << D.Name;
        EntityStateBlockT Received = Base;
        Read.ApplyNamed(Received);
        // Origin.x is not compared, because the receiver ends with 100 where the state has 100 +
        // 1e-9. The values checked here pass through float unchanged.
        EXPECT_EQ(Received.Origin.y, State.Origin.y) << D.Name;
        EXPECT_EQ(Received.Velocity.z, State.Velocity.z) << D.Name;
        EXPECT_EQ(Received.Dimensions.Max.z, State.Dimensions.Max.z) << D.Name;
        // Compared with Base and not with State: in the case that sets Min.x to -1, the receiver
        // must keep the old value.
        EXPECT_EQ(Received.Dimensions.Min.x, Base.Dimensions.Min.x) << D.Name;
        EXPECT_EQ(Received.Bank, State.Bank) << D.Name;
        EXPECT_EQ(Received.StateByte7, State.StateByte7) << D.Name;
        EXPECT_EQ(Received.StateFloat2, State.StateFloat2) << D.Name;
        EXPECT_EQ(Received.Events, State.Events) << D.Name;
        EXPECT_EQ(Received.StateWords[15], State.StateWords[15]) << D.Name;
        EXPECT_EQ(Received.StateBytes[31], State.StateBytes[31]) << D.Name;
        EXPECT_STREQ(Received.PlayerName, Base.PlayerName) << D.Name;
    }
}

TEST(EntityFieldBlock, ShortOrHostileBlocksSetTheOverflowFlag)
{
    struct BadT { const char* Name; std::vector<unsigned char> Bytes; bool WithPlayerName; bool Good; };
    // The data ends within the mask, within a float, before a sub-mask, among the array values or
    // within the name. Two rows must succeed: 0x00002000 is the name bit in a delta, where no name
    // is read, and 0xF8000000 is bits 27 to 31, for which no bytes are expected.
    const BadT Bad[] = {
        {"no mask",                        {0x00, 0x00},                                   true,  false},
        {"origin x without its float",     {0x00, 0x00, 0x00, 0x01, 0x3F, 0x80},           true,  false},
        {"word sub-mask missing",          {0x02, 0x00, 0x00, 0x00, 0x00},                 true,  false},
        {"flagged word missing",           {0x02, 0x00, 0x00, 0x00, 0x00, 0x01},           true,  false},
        {"all 32 bytes flagged, 3 there",  {0x04, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}, true, false},
        {"player name without its NUL",    {0x00, 0x00, 0x20, 0x00, 'a', 'b'},             true,  false},
        {"player name bit in a delta is not read", {0x00, 0x00, 0x20, 0x00},               false, true},
        {"unknown bits 27 to 31 carry nothing",    {0xF8, 0x00, 0x00, 0x00},               true,  true},
    };
    for (const BadT& B : Bad)
    {
        NetDataT Msg = FromBytes(B.Bytes);
        EntityFieldBlockT Block;
        EXPECT_EQ(Block.Read(Msg, B.WithPlayerName), B.Good) << B.Name;
        // The flag and the return value have to agree. ReadPos has to stay within the data even
        // where 32 bytes are announced and 3 are present.
        EXPECT_EQ(Msg.ReadOfl, !B.Good) << B.Name;
        EXPECT_LE(Msg.ReadPos, Msg.Data.Size()) << B.Name;
    }
}

TEST(EntityFieldBlock, StateBlockLayoutIsTheOneTheGameModuleSees)
{
    // offsetof is only guaranteed for standard-layout types, so the offsets below depend on this.
    EXPECT_TRUE(std::is_standard_layout_v<EntityStateBlockT>);
    // 48 bytes hold two vectors of three 8-byte doubles. A member added or moved ahead of one of
    // these shifts its offset, and a module built with the old layout would read the wrong fields.
    EXPECT_EQ(offsetof(EntityStateBlockT, Dimensions), 48u);
    EXPECT_EQ(offsetof(EntityStateBlockT, PlayerName), 104u);
    EXPECT_EQ(offsetof(EntityStateBlockT, StateWords), 196u);
    EXPECT_EQ(offsetof(EntityStateBlockT, Events), 260u);
    EXPECT_EQ(sizeof(EntityStateBlockT), 264u);
}

// The straight-line writers against the plain table walk, on random pairs of states in which
// every field is equal to the base, a little off, or a value that compares unlike its bits (-0.0,
// NaN), so that every field is seen changed and unchanged in every neighbourhood of fields.
TEST(EntityFieldBlock, StraightLineBlocksMatchTheTableWalkOnRandomStates)
{
    // The fixed seed makes a failing round come back when the same build runs again.
    std::mt19937 Random(20261231u);
    const auto Pick = [&](unsigned n) { return unsigned(Random() % n); };

    // Sets Field equal to BaseValue in two of five picks, and otherwise to a random value, to one
    // more than the base or to a special value. Integers wrap, so a byte of 255 plus 1 becomes 0.
    const auto Vary = [&](auto& Field, const auto& BaseValue)
    {
        using ValueT = std::remove_cvref_t<decltype(Field)>;
        switch (Pick(5))
        {
            case 0: case 1: Field = BaseValue; break;
            case 2:         Field = ValueT(Random()); break;
            // With large doubles this is a change that float cannot show: 4294967295 and
            // 4294967296 are both sent as 4294967296.
            case 3:         Field = ValueT(BaseValue + ValueT(1)); break;
            default:
                // -0.0 equals 0.0 though their bits differ, and NaN is unequal to itself though
                // its bits agree. Writers that compare by value and by bits would disagree on
                // these.
                if constexpr (std::is_floating_point_v<ValueT>)
                    Field = Pick(2) ? ValueT(-0.0) : std::numeric_limits<ValueT>::quiet_NaN();
                else
                    Field = ValueT(0);
                break;
        }
    };

    for (int Round = 0; Round < 20000; Round++)
    {
        EntityStateBlockT Base, State;
        // Base is varied while State is still zero, then State is varied from the finished Base.
        for (EntityStateBlockT* S : { &Base, &State })
        {
            EntityStateBlockT& Other = S == &Base ? State : Base;   // Base first: State varies it
            // The two arrays are paired by index, so both must list the same members in the same
            // order.
            double* Doubles[] = { &S->Origin.x, &S->Origin.y, &S->Origin.z, &S->Velocity.x, &S->Velocity.y, &S->Velocity.z,
                                  &S->Dimensions.Min.x, &S->Dimensions.Min.y, &S->Dimensions.Min.z,
                                  &S->Dimensions.Max.x, &S->Dimensions.Max.y, &S->Dimensions.Max.z };
            const double* OtherDoubles[] = { &Other.Origin.x, &Other.Origin.y, &Other.Origin.z, &Other.Velocity.x, &Other.Velocity.y,
                                             &Other.Velocity.z, &Other.Dimensions.Min.x, &Other.Dimensions.Min.y,
                                             &Other.Dimensions.Min.z, &Other.Dimensions.Max.x, &Other.Dimensions.Max.y,
                                             &Other.Dimensions.Max.z };
            for (int i = 0; i < 12; i++) Vary(*Doubles[i], *OtherDoubles[i]);
            Vary(S->Heading, Other.Heading);         Vary(S->Pitch, Other.Pitch);           Vary(S->Bank, Other.Bank);
            Vary(S->StateByte1, Other.StateByte1);   Vary(S->StateByte2, Other.StateByte2); Vary(S->StateByte3, Other.StateByte3);
            Vary(S->StateByte4, Other.StateByte4);   Vary(S->StateByte5, Other.StateByte5); Vary(S->StateByte6, Other.StateByte6);
            Vary(S->StateByte7, Other.StateByte7);   Vary(S->StateByte8, Other.StateByte8);
            Vary(S->StateFloat1, Other.StateFloat1); Vary(S->StateFloat2, Other.StateFloat2);
            Vary(S->StateLong1, Other.StateLong1);   Vary(S->StateLong2, Other.StateLong2); Vary(S->Events, Other.Events);
            // Three of four words are skipped and stay 0, in State too, where they do not take
            // over the word of Base. A nonzero word in Base therefore often becomes a change back
            // to zero.
            for (unsigned i = 0; i < 16; i++) if (Pick(4) == 0) Vary(S->StateWords[i], Other.StateWords[i]);
            for (unsigned i = 0; i < 32; i++) if (Pick(4) == 0) Vary(S->StateBytes[i], Other.StateBytes[i]);
            // Names have 0 to 69 characters and are picked separately for Base and State, so a
            // delta that carried them would soon show up.
            S->SetPlayerName(Pick(3) == 0 ? "" : std::string(Pick(70), char('a' + Pick(26))).c_str());
        }

        NetDataT Ours, Table;
        EntityFieldBlockT::Changes(State, Base).Write(Ours);
        zn::Testing::TableFieldBlock::Write(State, Base, false, Table);
        // Stops the test at the first mismatch, so the round printed is the earliest that fails.
        ASSERT_EQ(Bytes(Ours), Bytes(Table)) << "delta, round " << Round;

        NetDataT OursBaseLine, TableBaseLine;
        EntityFieldBlockT::NonZero(State).Write(OursBaseLine);
        // A baseline is the same walk against a default-built state, with the player name let in
        // by the true.
        zn::Testing::TableFieldBlock::Write(State, EntityStateBlockT(), true, TableBaseLine);
        ASSERT_EQ(Bytes(OursBaseLine), Bytes(TableBaseLine)) << "baseline, round " << Round;
    }
}
