#include "SceneGraph/LoadError.hpp"
#include "SceneGraph/Stream.hpp"

#include "StreamBytes.hpp"

#include "Core/Testing/TempDir.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

using namespace zn::SceneGraph;

namespace
{
    // One value kind: how to write the sample value, its exact bytes, and a check that reading
    // them back gives it (Complete) or, from a cut stream, the value of a failed read (Cut).
    struct KindT
    {
        const char*                                  Name;
        std::function<void(std::ostream&)>           Write;
        std::string                                  Encoded;
        std::function<void(std::istream&, bool)>     ReadAndCheck;
    };

    std::vector<KindT> GetKinds()
    {
        const Vector3T<double> V3d(1.0, -2.0, 0.5);
        const Vector3T<float>  V3f(1.0f, -2.0f, FLT_MIN);

        return {
            { "uint8",  [](std::ostream& O) { WriteUInt8(O, 0xA5); }, Bytes({ 0xA5 }),
              [](std::istream& I, bool Complete) { EXPECT_EQ(ReadUInt8(I), Complete ? 0xA5 : 0); } },
            { "uint16", [](std::ostream& O) { WriteUInt16(O, 0xBEEF); }, Bytes({ 0xEF, 0xBE }),
              [](std::istream& I, bool Complete) { EXPECT_EQ(ReadUInt16(I), Complete ? 0xBEEF : 0); } },
            { "uint32", [](std::ostream& O) { WriteUInt32(O, 0xFFFFFFFFu); }, Bytes({ 0xFF, 0xFF, 0xFF, 0xFF }),
              [](std::istream& I, bool Complete) { EXPECT_EQ(ReadUInt32(I), Complete ? 0xFFFFFFFFu : 0u); } },
            { "int32",  [](std::ostream& O) { WriteInt32(O, -2); }, Bytes({ 0xFE, 0xFF, 0xFF, 0xFF }),
              [](std::istream& I, bool Complete) { EXPECT_EQ(ReadInt32(I), Complete ? -2 : 0); } },
            { "float",  [](std::ostream& O) { WriteFloat(O, -1.5f); }, Bytes({ 0x00, 0x00, 0xC0, 0xBF }),
              [](std::istream& I, bool Complete) { EXPECT_EQ(ReadFloat(I), Complete ? -1.5f : 0.0f); } },
            { "double", [](std::ostream& O) { WriteDouble(O, 0.1); }, Bytes({ 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F }),
              [](std::istream& I, bool Complete) { EXPECT_EQ(ReadDouble(I), Complete ? 0.1 : 0.0); } },
            { "str0",   [](std::ostream& O) { WriteCString(O, "ab"); }, Str0("ab"),
              [](std::istream& I, bool Complete) { const std::string S = ReadCString(I); if (Complete) { EXPECT_EQ(S, "ab"); } else { EXPECT_TRUE(I.eof()); } } },
            { "V3d", [V3d](std::ostream& O) { WriteRawVector3d(O, V3d); },
              Bytes({ 0, 0, 0, 0, 0, 0, 0xF0, 0x3F,  0, 0, 0, 0, 0, 0, 0, 0xC0,  0, 0, 0, 0, 0, 0, 0xE0, 0x3F }),
              [V3d](std::istream& I, bool Complete) { const Vector3T<double> V = ReadRawVector3d(I); if (Complete) { EXPECT_EQ(V, V3d); } else { EXPECT_EQ(V.z, 0.0); } } },
            { "V3f", [V3f](std::ostream& O) { WriteRawVector3f(O, V3f); },
              Bytes({ 0, 0, 0x80, 0x3F,  0, 0, 0, 0xC0,  0, 0, 0x80, 0x00 }),
              [V3f](std::istream& I, bool Complete) { const Vector3T<float> V = ReadRawVector3f(I); if (Complete) { EXPECT_EQ(V, V3f); } else { EXPECT_EQ(V.z, 0.0f); } } },
        };
    }
}

TEST(Stream, EveryKindWritesItsExactBytesAndReadsBack)
{
    for (const KindT& Kind : GetKinds())
    {
        SCOPED_TRACE(Kind.Name);
        std::ostringstream Out;
        Kind.Write(Out);
        EXPECT_EQ(Out.str(), Kind.Encoded);

        std::istringstream In(Kind.Encoded + "!");
        Kind.ReadAndCheck(In, true);
        EXPECT_TRUE(In.good());
        EXPECT_EQ(In.get(), '!');   // exactly the value's bytes were consumed
    }
}

TEST(Stream, CutValuesReadAsZeroAndFailTheStream)
{
    for (const KindT& Kind : GetKinds())
    {
        for (size_t Len = 0; Len < Kind.Encoded.size(); Len++)
        {
            SCOPED_TRACE(std::string(Kind.Name) + " cut to " + std::to_string(Len) + " bytes");
            std::istringstream In(Kind.Encoded.substr(0, Len));
            Kind.ReadAndCheck(In, false);
            EXPECT_TRUE(In.fail() || In.eof());
        }
    }
}

TEST(Stream, VectorsKeepTheComponentsThatWereRead)
{
    std::ostringstream Out;
    WriteRawVector3d(Out, Vector3T<double>(3.0, 4.0, 5.0));
    std::istringstream In(Out.str().substr(0, 12));   // x and half of y
    EXPECT_EQ(ReadRawVector3d(In), Vector3T<double>(3.0, 0.0, 0.0));
}

TEST(Stream, SpecialFloatBitPatternsSurvive)
{
    const float  Floats[]  = { -0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min(), FLT_MAX };
    const double Doubles[] = { -0.0, -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min(), DBL_MAX };

    std::stringstream S;
    for (const float F : Floats) WriteFloat(S, F);
    for (const double D : Doubles) WriteDouble(S, D);
    WriteFloat(S, std::numeric_limits<float>::quiet_NaN());

    for (const float F : Floats)
    {
        const float R = ReadFloat(S);
        EXPECT_EQ(R, F);
        EXPECT_EQ(std::signbit(R), std::signbit(F));
    }
    for (const double D : Doubles)
    {
        const double R = ReadDouble(S);
        EXPECT_EQ(R, D);
        EXPECT_EQ(std::signbit(R), std::signbit(D));
    }
    EXPECT_TRUE(std::isnan(ReadFloat(S)));
}

TEST(Stream, CStringsStopAtTheirNulOrTheEnd)
{
    std::istringstream In(Str0("abc") + Str0("def") + Str0("") + "gh");
    EXPECT_EQ(ReadCString(In), "abc");
    EXPECT_EQ(In.peek(), 'd');
    EXPECT_EQ(ReadCString(In), "def");
    EXPECT_EQ(ReadCString(In), "");
    EXPECT_TRUE(In.good());
    EXPECT_EQ(ReadCString(In), "gh");   // no NUL before the end
    EXPECT_TRUE(In.eof());
    EXPECT_EQ(ReadCString(In), "");
}

TEST(Stream, WrittenStringsEndAtTheirFirstNul)
{
    // The format cannot hold a NUL inside a string; writing one must not shift what follows.
    std::stringstream S;
    WriteCString(S, std::string("ab\0cd", 5));
    WriteUInt8(S, 7);
    EXPECT_EQ(S.str(), Str0("ab") + Bytes({ 7 }));
    EXPECT_EQ(ReadCString(S), "ab");
    EXPECT_EQ(ReadUInt8(S), 7);
}

TEST(Stream, CountsMustFitTheDataThatFollows)
{
    struct CaseT { const char* Name; uint32_t Count; uint32_t MinBytesEach; size_t DataBytes; bool Fits; };
    const CaseT Cases[] =
    {
        { "exactly enough",          3, 4, 12, true },
        { "one element short",       3, 4, 11, false },
        { "zero elements, no data",  0, 8, 0,  true },
        { "zero-sized elements",     1000000, 0, 0, true },
        { "largest count",           0xFFFFFFFFu, 1, 64, false },
        { "product beyond 32 bits",  0x40000001u, 4, 64, false },
        { "more than a file buffer", 25000, 4, 100000, true },
        { "one short, past a buffer", 25001, 4, 100000, false },
    };
    const zn::TempDirT Temp("zn_stream");
    for (const CaseT& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        const std::string Data = UInt32Bytes(C.Count) + std::string(C.DataBytes, 'x');
        std::istringstream InMemory(Data);
        std::ifstream      InFile(Temp.Write("count.bin", Data), std::ios::binary);

        for (std::istream* In : { static_cast<std::istream*>(&InMemory), static_cast<std::istream*>(&InFile) })
        {
            if (C.Fits)
            {
                EXPECT_EQ(ReadCount(*In, C.MinBytesEach), C.Count);
                EXPECT_EQ(In->tellg(), std::streampos(4));   // the check leaves the position alone
            }
            else
                EXPECT_THROW(ReadCount(*In, C.MinBytesEach), LoadErrorT);
        }
    }

    std::istringstream Short(Bytes({ 1, 0 }));
    EXPECT_THROW(ReadCount(Short, 1), LoadErrorT);
}
