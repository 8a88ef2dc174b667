#include "SceneGraph/LoadError.hpp"
#include "SceneGraph/SerializationPool.hpp"
#include "SceneGraph/Stream.hpp"

#include "StreamBytes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

using namespace zn::SceneGraph;

TEST(SerializationPool, RepeatedStringsAreWrittenOnce)
{
    SerializationPoolT Pool;
    std::ostringstream Out;
    Pool.WriteString(Out, "a");
    Pool.WriteString(Out, "b");
    Pool.WriteString(Out, "a");
    Pool.WriteString(Out, "");
    Pool.WriteString(Out, "");

    EXPECT_EQ(Out.str(), UInt32Bytes(0) + Str0("a") + UInt32Bytes(1) + Str0("b") + UInt32Bytes(0) +
                         UInt32Bytes(2) + Str0("") + UInt32Bytes(2));
}

TEST(SerializationPool, EachKindCountsFromZero)
{
    SerializationPoolT Pool;
    std::ostringstream Out;
    Pool.WriteString(Out, "x");
    Pool.WriteString(Out, "y");
    Pool.WriteVector3d(Out, Vector3T<double>(1, 2, 3));
    Pool.WriteVector3f(Out, Vector3T<float>(1, 2, 3));

    std::ostringstream Expected;
    WriteUInt32(Expected, 0); WriteCString(Expected, "x");
    WriteUInt32(Expected, 1); WriteCString(Expected, "y");
    WriteUInt32(Expected, 0); WriteRawVector3d(Expected, Vector3T<double>(1, 2, 3));
    WriteUInt32(Expected, 0); WriteRawVector3f(Expected, Vector3T<float>(1, 2, 3));
    EXPECT_EQ(Out.str(), Expected.str());
}

TEST(SerializationPool, MixedValuesReadBackIdentical)
{
    const std::string      Names[] = { "stone", "wood", "stone", "", "wood", "stone" };
    const Vector3T<double> Verts[] = { { 1, 2, 3 }, { 1, 2, 3.0000001 }, { 1, 2, 3 }, { -4, 0, 1e300 }, { 1, 2, 3 } };
    const Vector3T<float>  Axes[]  = { { 1, 0, 0 }, { 0, 1, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };

    // Interleave the kinds, as node records do.
    SerializationPoolT Writer;
    std::stringstream S;
    for (int i = 0; i < 6; i++)
    {
        Writer.WriteString(S, Names[i]);
        if (i < 5) Writer.WriteVector3d(S, Verts[i]);
        if (i < 4) Writer.WriteVector3f(S, Axes[i]);
        WriteUInt8(S, uint8_t(i));   // a plain value between pooled ones
    }
    // 3 distinct strings, 3 distinct double vectors, 2 distinct float vectors, 15 indices, 6 bytes.
    EXPECT_EQ(S.str().size(), size_t(6 + 5 + 1 + 3 * 24 + 2 * 12 + 15 * 4 + 6));

    SerializationPoolT Reader;
    for (int i = 0; i < 6; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Reader.ReadString(S), Names[i]);
        if (i < 5) { EXPECT_EQ(Reader.ReadVector3d(S), Verts[i]); }
        if (i < 4) { EXPECT_EQ(Reader.ReadVector3f(S), Axes[i]); }
        EXPECT_EQ(ReadUInt8(S), i);
    }
    EXPECT_EQ(S.peek(), std::char_traits<char>::eof());
}

TEST(SerializationPool, VectorsAreSharedOnExactEqualityOnly)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    struct CaseT { const char* Name; Vector3T<double> A, B; bool Shared; };
    const CaseT Cases[] =
    {
        { "equal",                 { 1, 2, 3 },    { 1, 2, 3 },         true },
        { "zero and minus zero",   { 0, 0, 0 },    { -0.0, 0, 0 },      true },
        { "last component apart",  { 1, 2, 3 },    { 1, 2, 3.5 },       false },
        { "NaN against a number",  { 1, 2, 3 },    { NaN, 2, 3 },       false },
        { "NaN against the same",  { NaN, 2, 3 },  { NaN, 2, 3 },       true },
    };
    for (const CaseT& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        SerializationPoolT Writer;
        std::stringstream S;
        Writer.WriteVector3d(S, C.A);
        Writer.WriteVector3d(S, C.B);
        EXPECT_EQ(S.str().size(), C.Shared ? 4u + 24 + 4 : 2u * (4 + 24));

        // The reader gives the first value both times when they are shared.
        SerializationPoolT Reader;
        const Vector3T<double> A = Reader.ReadVector3d(S);
        const Vector3T<double> B = Reader.ReadVector3d(S);
        EXPECT_EQ(std::memcmp(&A, &C.A, sizeof(A)), 0);
        EXPECT_EQ(std::memcmp(&B, C.Shared ? &C.A : &C.B, sizeof(B)), 0);
    }
}

TEST(SerializationPool, StringsWithANulShareTheEntryOfWhatIsStored)
{
    SerializationPoolT Writer;
    std::stringstream S;
    Writer.WriteString(S, std::string("a\0b", 3));
    Writer.WriteString(S, "a");
    Writer.WriteString(S, "c");

    SerializationPoolT Reader;
    EXPECT_EQ(Reader.ReadString(S), "a");
    EXPECT_EQ(Reader.ReadString(S), "a");
    EXPECT_EQ(Reader.ReadString(S), "c");
}

TEST(SerializationPool, BadIndicesFailAndAddNothing)
{
    struct CaseT { const char* Name; std::string Stream; };
    const CaseT Cases[] =
    {
        { "first index 1",          UInt32Bytes(1) + Str0("a") },
        { "index far beyond",       UInt32Bytes(0) + Str0("a") + UInt32Bytes(0xFFFFFFFFu) },
        { "one beyond the next",    UInt32Bytes(0) + Str0("a") + UInt32Bytes(2) + Str0("b") },
    };
    for (const CaseT& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        SerializationPoolT Reader;
        std::istringstream In(C.Stream);
        try
        {
            for (int i = 0; i < 3; i++) Reader.ReadString(In);
            ADD_FAILURE() << "no LoadErrorT";
        }
        catch (const LoadErrorT& E)
        {
            EXPECT_NE(std::string(E.what()).find("index"), std::string::npos) << E.what();
        }
    }

    // After a bad index the table is unchanged: the next new string still gets index 1.
    SerializationPoolT Reader;
    std::istringstream In(UInt32Bytes(0) + Str0("a") + UInt32Bytes(2) + UInt32Bytes(1) + Str0("b"));
    EXPECT_EQ(Reader.ReadString(In), "a");
    EXPECT_THROW(Reader.ReadString(In), LoadErrorT);
    EXPECT_EQ(Reader.ReadString(In), "b");
}

TEST(SerializationPool, StreamsThatEndInsideAValueFail)
{
    std::ostringstream Full;
    {
        SerializationPoolT Writer;
        Writer.WriteString(Full, "name");
        Writer.WriteVector3d(Full, Vector3T<double>(1, 2, 3));
        Writer.WriteVector3f(Full, Vector3T<float>(4, 5, 6));
    }
    const std::string Bytes = Full.str();

    // Every cut that is not at a value's end fails with LoadErrorT; none reads a partial value.
    const size_t Ends[] = { 9, 9 + 28, Bytes.size() };
    for (size_t Len = 0; Len < Bytes.size(); Len++)
    {
        SCOPED_TRACE(Len);
        SerializationPoolT Reader;
        std::istringstream In(Bytes.substr(0, Len));
        int Read = 0;
        try
        {
            Reader.ReadString(In);     Read++;
            Reader.ReadVector3d(In);   Read++;
            Reader.ReadVector3f(In);   Read++;
        }
        catch (const LoadErrorT&) {}
        EXPECT_EQ(Read, std::upper_bound(std::begin(Ends), std::end(Ends), Len) - std::begin(Ends));
    }
}
