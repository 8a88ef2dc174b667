#include "SceneGraph/PlantNode.hpp"

#include "NodeRecords.hpp"
#include "SceneGraphTestSupport.hpp"
#include "StreamBytes.hpp"

#include "Core/Testing/TempDir.hpp"
#include "Plants/PlantDescriptionManager.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>

using namespace zn::SceneGraph;
using namespace zn::SceneGraph::Testing;

namespace
{
    std::string FloatBytes(float f)   { return UInt32Bytes(std::bit_cast<uint32_t>(f)); }
    std::string DoubleBytes(double d)
    {
        const uint64_t u = std::bit_cast<uint64_t>(d);
        return UInt32Bytes(uint32_t(u)) + UInt32Bytes(uint32_t(u >> 32));
    }

    // A birch description in the world's plant directory: a trunk 4 m high with one branch
    // level of leaves.
    class PlantNodeTest : public testing::Test
    {
    protected:
        PlantNodeTest()
        {
            Client.Materials.Add("Plants/Birch/Bark", "");
            Client.Materials.Add("Plants/Birch/Leaf", "");
            Temp.Write("Plants/Birch.zpl",
                       "Size 4 BarkTexName Plants/Birch/Bark LeafTexName Plants/Birch/Leaf LeafSize 0.1\n"
                       "DescribeBranchLevel 0 Length0 1 Radius0 0.1 NrOfSegments 2 CrossSectionsResolution 5 "
                       "FirstChild 0 LastChild 1 NrOfChildren 4\n");
        }

        std::unique_ptr<PlantNodeT> MakeNode(uint32_t Seed = 7)
        {
            testing::internal::CaptureStdout();
            auto Node = std::make_unique<PlantNodeT>(PDM, "Plants/Birch.zpl", Seed);
            testing::internal::GetCapturedStdout();
            Node->Position = Vector3T<double>(1000, 2000, 3000);
            Node->Angles   = Vector3T<float>(0, 0, 90);
            return Node;
        }

        ClientScopeT             Client;
        zn::TempDirT             Temp{"zn_plantnode"};
        PlantDescriptionManagerT PDM{Temp.Path().string()};
    };
}

TEST_F(PlantNodeTest, RecordHasTheWorldFileLayout)
{
    const std::string Expected = Str0("Plant") + UInt32Bytes(0) + Str0("Plants/Birch.zpl") + UInt32Bytes(7) +
                                 DoubleBytes(1000) + DoubleBytes(2000) + DoubleBytes(3000) +
                                 UInt32Bytes(0) + FloatBytes(0) + FloatBytes(0) + FloatBytes(90);
    EXPECT_EQ(WriteNode(*MakeNode()), Expected);
}

TEST_F(PlantNodeTest, ReadingGrowsTheTreeOfDescriptionAndSeed)
{
    const auto        Node   = MakeNode(1234);
    const std::string Record = WriteNode(*Node);

    const ReadRecordT R    = ReadRecord(Record, ReadScopeT{ .PDM = &PDM });
    const auto*       Read = dynamic_cast<const PlantNodeT*>(R.Node.get());
    ASSERT_TRUE(Read);

    EXPECT_EQ(Read->RandomSeed, 1234u);
    EXPECT_EQ(Read->Position, Node->Position);
    EXPECT_EQ(Read->Angles, Node->Angles);
    ASSERT_GT(Read->Tree.GlobalAbsCoordTable.Size(), 0u);
    ASSERT_EQ(Read->Tree.GlobalAbsCoordTable.Size(), Node->Tree.GlobalAbsCoordTable.Size());
    for (unsigned long i = 0; i < Read->Tree.GlobalAbsCoordTable.Size(); i++)
        EXPECT_EQ(Read->Tree.GlobalAbsCoordTable[i], Node->Tree.GlobalAbsCoordTable[i]);

    // The tree's own box, in metres: not moved, turned or scaled into the world.
    EXPECT_EQ(Read->GetBounds().Min, Vector3T<double>(Read->Tree.BB.Min));
    EXPECT_EQ(Read->GetBounds().Max, Vector3T<double>(Read->Tree.BB.Max));
    EXPECT_LT(Read->GetBounds().Max.z, 10.0);

    EXPECT_EQ(WriteNode(*Read), Record);
}

TEST_F(PlantNodeTest, BadRecordsFailToLoad)
{
    const std::string Record = WriteNode(*MakeNode());
    ExpectEveryCutFails(Record, ReadScopeT{ .PDM = &PDM });

    // Only a world's reader has the manager that the tree is grown from.
    const ReadRecordT R = ReadRecord(Record);
    EXPECT_FALSE(R.Node);
    EXPECT_NE(R.Output, "");
}

TEST_F(PlantNodeTest, DrawsOnlyInTheTranslucentPassInMillimetres)
{
    const auto Node = MakeNode();
    EXPECT_FALSE(Node->DrawsOpaque());

    const Vector3T<double> Eye(0, 0, 0);
    Node->DrawAmbientPass(Eye);
    Node->DrawLightPass(Eye, Eye);
    Node->DrawShadowVolumes(Eye, 100.0f);
    EXPECT_TRUE(Client.Renderer.Draws.empty());

    Node->DrawTranslucentPass(Eye);
    ASSERT_FALSE(Client.Renderer.Draws.empty());

    // A point 1 m up the trunk's axis ends 1000 mm above the plant's position; the x axis turns to y.
    const MatrixT& M = Client.Renderer.Draws[0].ModelToWorld;
    EXPECT_NEAR(M.m[0][3], 1000.0f, 1e-3f);
    EXPECT_NEAR(M.m[1][3], 2000.0f, 1e-3f);
    EXPECT_NEAR(M.m[2][3], 3000.0f, 1e-3f);
    EXPECT_NEAR(M.m[2][2], 1000.0f, 1e-3f);
    EXPECT_NEAR(M.m[1][0], 1000.0f, 1e-3f);

    const MatrixT& After = Client.Renderer.GetMatrix(MatSys::RendererI::ModelToWorld);
    EXPECT_EQ(After.m[0][3], 0.0f);
    EXPECT_EQ(After.m[2][2], 1.0f);
}
