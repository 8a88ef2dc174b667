#include "SceneGraph/GenericNode.hpp"
#include "SceneGraph/LoadError.hpp"
#include "SceneGraph/NodeFactory.hpp"
#include "SceneGraph/SerializationPool.hpp"
#include "SceneGraph/Stream.hpp"

#include "StreamBytes.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace zn::SceneGraph;

namespace
{
    // A node that only overrides what the tests tell apart.
    class MarkedNodeT : public GenericNodeT
    {
    public:
        explicit MarkedNodeT(std::string Mark_) : Mark(std::move(Mark_)) {}
        std::string Mark;
    };

    std::vector<std::string> Calls;

    // Test readers: each records its call and reads a pooled string as its body.
    GenericNodeT* ReadFirst(const NodeReadContextT& C)  { Calls.push_back("First");  return new MarkedNodeT(C.Pool.ReadString(C.InFile)); }
    GenericNodeT* ReadSecond(const NodeReadContextT& C) { Calls.push_back("Second"); return new MarkedNodeT(C.Pool.ReadString(C.InFile)); }
    GenericNodeT* ReadFailing(const NodeReadContextT&)  { Calls.push_back("Failing"); return nullptr; }

    const NodeTypeT TestTypes[] =
    {
        { "Fa",      ReadFirst },   // a prefix of the next name must not match it
        { "Face",    ReadSecond },
        { "Face",    ReadFailing }, // never reached: the first match wins
        { "Broken",  ReadFailing },
        { "Missing", nullptr },
    };

    struct ReadResultT
    {
        std::unique_ptr<GenericNodeT> Node;
        std::string                   Output;
        std::string                   Rest;   // what is left in the stream
    };

    ReadResultT ReadFrom(const std::string& Bytes, std::span<const NodeTypeT> Types)
    {
        std::istringstream In(Bytes);
        SerializationPoolT Pool;
        testing::internal::CaptureStdout();
        ReadResultT R;
        R.Node.reset(ReadNodeOfTypes(NodeReadContextT{ In, Pool, nullptr, nullptr, nullptr, nullptr }, Types));
        R.Output = testing::internal::GetCapturedStdout();
        R.Rest.assign(std::istreambuf_iterator<char>(In), {});
        return R;
    }
}

TEST(NodeFactory, DispatchesOnTheExactTypeString)
{
    struct CaseT { const char* Name; std::string Stream; const char* Reader; const char* Mark; };
    const CaseT Cases[] =
    {
        { "first of two",        Str0("Fa") + UInt32Bytes(0) + Str0("m1") + "rest",   "First",   "m1" },
        { "second of two",       Str0("Face") + UInt32Bytes(0) + Str0("m2") + "rest", "Second",  "m2" },
        { "reader failing",      Str0("Broken") + "rest",                              "Failing", nullptr },
        { "other case",          Str0("face") + "rest",                                nullptr,   nullptr },
        { "longer than a name",  Str0("Faces") + "rest",                               nullptr,   nullptr },
        { "empty type",          Str0("") + "rest",                                    nullptr,   nullptr },
    };
    for (const CaseT& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        Calls.clear();
        const ReadResultT R = ReadFrom(C.Stream, TestTypes);

        EXPECT_EQ(Calls, C.Reader ? std::vector<std::string>{ C.Reader } : std::vector<std::string>{});
        if (C.Mark)
        {
            ASSERT_NE(R.Node, nullptr);
            EXPECT_EQ(static_cast<const MarkedNodeT&>(*R.Node).Mark, C.Mark);
        }
        else
            EXPECT_EQ(R.Node, nullptr);

        EXPECT_EQ(R.Rest, "rest");   // unknown types stop right after the type string
        EXPECT_EQ(R.Output, "");     // and say nothing
    }
}

TEST(NodeFactory, ATypeWithoutReaderSaysSo)
{
    const ReadResultT R = ReadFrom(Str0("Missing") + "rest", TestTypes);
    EXPECT_EQ(R.Node, nullptr);
    EXPECT_NE(R.Output.find("\"Missing\""), std::string::npos) << R.Output;
}

TEST(NodeFactory, PoolErrorsOfAReaderPassThrough)
{
    std::istringstream In(Str0("Face") + UInt32Bytes(5));
    SerializationPoolT Pool;
    EXPECT_THROW(ReadNodeOfTypes(NodeReadContextT{ In, Pool, nullptr, nullptr, nullptr, nullptr }, TestTypes), LoadErrorT);
}

TEST(NodeFactory, WorldRecordTypesInTheirOrder)
{
    std::vector<std::string> Names;
    for (const NodeTypeT& Type : GetNodeTypes()) Names.push_back(Type.Name);
    EXPECT_EQ(Names, (std::vector<std::string>{ "BP", "BspTree", "Face", "Terrain", "Plant", "Model" }));
}

TEST(GenericNode, DefaultsDoNothing)
{
    const MarkedNodeT A("a");
    const MarkedNodeT B("b");

    // One shared, uninitialised box for every node without its own.
    EXPECT_EQ(&A.GetBounds(), &B.GetBounds());
    EXPECT_EQ(&A.GetBounds(), &A.GetBounds());
    EXPECT_FALSE(A.GetBounds().IsInited());
    EXPECT_EQ(A.GetBounds().Min.x, DBL_MAX);
    EXPECT_EQ(A.GetBounds().Max.z, -DBL_MAX);

    EXPECT_TRUE(A.DrawsOpaque());

    std::ostringstream Out;
    SerializationPoolT Pool;
    A.Serialize(Out, Pool);
    EXPECT_EQ(Out.str(), "");

    MarkedNodeT C("c");
    ArrayT<PatchMeshT> Meshes;
    ArrayT<ArrayT<Vector3T<double>>> Samples;
    C.BuildRadiosityPatches(Meshes, Samples);
    EXPECT_EQ(Meshes.Size(), 0u);
    EXPECT_EQ(Samples.Size(), 0u);
}
