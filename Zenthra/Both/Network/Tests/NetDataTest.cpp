/*
 * Checks the message buffer by comparing its raw bytes and by reading values back. Writers append
 * to Data, while readers advance ReadPos and set ReadOfl when the data runs out. The tests fix the
 * byte order, the behaviour at the end of the data, and how the connectionless marker is
 * recognised.
 */
#include "Both/Network/NetData.hpp"
#include "Both/Network/Tests/NetBytes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zn::Testing::Bytes;
using zn::Testing::FromBytes;

TEST(NetData, WritersUseNetworkByteOrder)
{
    // The lambdas capture nothing, so they convert to a plain function pointer.
    struct CaseT { const char* Name; void (*Write)(NetDataT&); std::vector<unsigned char> Expected; };
    // -2.5 is -1.25 times 2, which gives the bits 0xC0200000. A NULL string writes nothing at all,
    // whereas an empty one writes its NUL, so only the latter can be read back as a string.
    const CaseT Cases[] = {
        {"byte",          [](NetDataT& M) { M.WriteByte('\xAB'); },         {0xAB}},
        {"word",          [](NetDataT& M) { M.WriteWord(0x1234); },         {0x12, 0x34}},
        {"long",          [](NetDataT& M) { M.WriteLong(0xDEADBEEF); },     {0xDE, 0xAD, 0xBE, 0xEF}},
        {"float 1.0",     [](NetDataT& M) { M.WriteFloat(1.0f); },          {0x3F, 0x80, 0x00, 0x00}},
        {"float -2.5",    [](NetDataT& M) { M.WriteFloat(-2.5f); },         {0xC0, 0x20, 0x00, 0x00}},
        {"string",        [](NetDataT& M) { M.WriteString("abc"); },        {'a', 'b', 'c', 0}},
        {"empty string",  [](NetDataT& M) { M.WriteString(""); },           {0}},
        {"NULL string",   [](NetDataT& M) { M.WriteString(static_cast<const char*>(nullptr)); }, {}},
        {"std::string up to its first NUL",
                          [](NetDataT& M) { M.WriteString(std::string("ab\0cd", 5)); }, {'a', 'b', 0}},
    };
    for (const CaseT& C : Cases)
    {
        NetDataT Msg;
        C.Write(Msg);
        EXPECT_EQ(Bytes(Msg), C.Expected) << C.Name;
    }
}

// The buffer holds no type marks, so values must be read in the order and with the widths in which
// they were written.
TEST(NetData, ReadsBackWhatWasWritten)
{
    NetDataT Msg;
    Msg.WriteByte('x');
    Msg.WriteWord(0xFFFF);
    Msg.WriteLong(0x80000001);
    Msg.WriteFloat(-0.125f);
    Msg.WriteString("hello");
    Msg.WriteString(std::string());

    EXPECT_EQ(Msg.ReadByte(), 'x');
    EXPECT_EQ(Msg.ReadWord(), 0xFFFF);
    EXPECT_EQ(Msg.ReadLong(), 0x80000001u);
    // -0.125 is a power of two and exact in binary, so plain equality is right here.
    EXPECT_EQ(Msg.ReadFloat(), -0.125f);
    EXPECT_STREQ(Msg.ReadString(), "hello");
    EXPECT_STREQ(Msg.ReadString(), "");
    EXPECT_FALSE(Msg.ReadOfl);
    EXPECT_EQ(Msg.ReadPos, Msg.Data.Size());

    const NetDataT Copy = Msg;   // deep: changing the original leaves the copy
    Msg.Data[0] = 'y';
    EXPECT_EQ(Copy.Data[0], 'x');
}

// A read that would pass the end returns 0 (NULL), sets ReadOfl and leaves ReadPos, except that
// a string without NUL moves ReadPos to the end; ReadOfl stays set for later reads.
TEST(NetData, ReadPastTheEndSetsOverflow)
{
    // Each Read compares the result with its own kind of zero and returns a bool, which lets
    // readers of different types share one table.
    struct CaseT { const char* Name; std::vector<unsigned char> In; bool (*Read)(NetDataT&); uint32_t PosAfter; };
    const CaseT Cases[] = {
        {"byte of nothing", {},                 [](NetDataT& M) { return M.ReadByte() == 0; },          0},
        {"word of 1 byte",  {0x12},             [](NetDataT& M) { return M.ReadWord() == 0; },          0},
        {"long of 3 bytes", {0x12, 0x34, 0x56}, [](NetDataT& M) { return M.ReadLong() == 0; },          0},
        {"float of 3",      {0x3F, 0x80, 0x00}, [](NetDataT& M) { return M.ReadFloat() == 0.0f; },      0},
        {"string w/o NUL",  {'a', 'b', 'c'},    [](NetDataT& M) { return M.ReadString() == nullptr; },  3},
        {"string at end",   {},                 [](NetDataT& M) { return M.ReadString() == nullptr; },  0},
    };
    for (const CaseT& C : Cases)
    {
        NetDataT Msg = FromBytes(C.In);
        EXPECT_TRUE(C.Read(Msg)) << C.Name;
        EXPECT_TRUE(Msg.ReadOfl) << C.Name;
        EXPECT_EQ(Msg.ReadPos, C.PosAfter) << C.Name;
    }

    NetDataT Msg = FromBytes({0x12, 0x34, 0x56});
    EXPECT_EQ(Msg.ReadLong(), 0u);
    EXPECT_EQ(Msg.ReadByte(), 0x12);   // the failed read consumed nothing
    EXPECT_TRUE(Msg.ReadOfl);          // and a good read does not clear the flag

    Msg.ReadPos = 1000;                // a position beyond the data reads nothing either
    // In unsigned arithmetic, size minus position would wrap to a huge number here (3 - 1000), so
    // a bounds check must not rely on that difference.
    EXPECT_EQ(Msg.ReadWord(), 0);
    EXPECT_EQ(Msg.ReadString(), nullptr);
}

// The marker is consumed only when it is there. Otherwise the position stays at 0, and an in-game
// packet can still be read from its first byte.
TEST(NetData, IsConnectionless)
{
    struct CaseT { const char* Name; std::vector<unsigned char> In; bool Expected; uint32_t PosAfter; };
    const CaseT Cases[] = {
        {"header",         {0xFF, 0xFF, 0xFF, 0xFF, 0x03}, true,  4},
        {"in-game packet", {0x00, 0x00, 0x00, 0x01, 0xFF}, false, 0},
        {"3 bytes",        {0xFF, 0xFF, 0xFF},             false, 0},
        {"empty",          {},                             false, 0},
    };
    for (const CaseT& C : Cases)
    {
        NetDataT Msg = FromBytes(C.In);
        EXPECT_EQ(IsConnectionless(Msg), C.Expected) << C.Name;
        EXPECT_EQ(Msg.ReadPos, C.PosAfter) << C.Name;
        // Too few bytes for a marker is a plain "no" and not an overflow; as the flag stays set
        // once raised, it would make later good reads look failed.
        EXPECT_FALSE(Msg.ReadOfl) << C.Name;
    }
}
