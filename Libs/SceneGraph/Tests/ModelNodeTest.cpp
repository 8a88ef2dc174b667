#include "SceneGraph/ModelNode.hpp"

#include "NodeRecords.hpp"
#include "SceneGraphTestSupport.hpp"
#include "StreamBytes.hpp"

#include "Core/Testing/TempDir.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>

using namespace zn::SceneGraph;
using namespace zn::SceneGraph::Testing;

namespace
{
    std::string FloatBytes(float f) { return UInt32Bytes(std::bit_cast<uint32_t>(f)); }

    // A clock that the tests advance, in milliseconds.
    int64_t FakeTicks = 0;
    int64_t ReadFakeTicks() { return FakeTicks; }
    const TimerCounterT FakeClock = { ReadFakeTicks, 1000.0 };

    // A 10 x 10 square of one joint whose animation (24 frames per second) moves it along x by
    // 0, 10 and 20 in its three frames; the frames' boxes end at 1, 2 and 3.
    class ModelNodeTest : public testing::Test
    {
    protected:
        ModelNodeTest()
        {
            Client.Materials.Add("Models/Crate", "diffusemap Crate.png");
            Temp.Write("Square.md5mesh",
                       "MD5Version 10\ncommandline \"\"\nnumJoints 1\nnumMeshes 1\n"
                       "joints {\n  \"root\" -1 ( 0 0 0 ) ( 0 0 0 )\n}\n"
                       "mesh {\n  shader \"Models/Crate\"\n  numverts 4\n"
                       "  vert 0 ( 0 0 ) 0 1\n  vert 1 ( 1 0 ) 1 1\n  vert 2 ( 1 1 ) 2 1\n  vert 3 ( 0 1 ) 3 1\n"
                       "  numtris 2\n  tri 0 0 1 2\n  tri 1 0 2 3\n  numweights 4\n"
                       "  weight 0 0 1 ( 0 0 0 )\n  weight 1 0 1 ( 10 0 0 )\n  weight 2 0 1 ( 10 10 0 )\n  weight 3 0 1 ( 0 10 0 )\n}\n");
            Temp.Write("Slide.md5anim",
                       "MD5Version 10\ncommandline \"\"\nnumFrames 3\nnumJoints 1\nframeRate 24\nnumAnimatedComponents 1\n"
                       "hierarchy {\n  \"root\" -1 1 0\n}\n"
                       "bounds {\n  ( 0 0 0 ) ( 1 1 1 )\n  ( 0 0 0 ) ( 2 2 2 )\n  ( 0 0 0 ) ( 3 3 3 )\n}\n"
                       "baseframe {\n  ( 0 0 0 ) ( 0 0 0 )\n}\n"
                       "frame 0 {\n 0\n}\nframe 1 {\n 10\n}\nframe 2 {\n 20\n}\n");
            ModelName = Temp.Write("Square.md5", "Square.md5mesh Slide.md5anim\n");
        }

        std::unique_ptr<ModelNodeT> MakeNode(const std::string& FileName, float FrameOffset = 1.0f, bool Animate = false)
        {
            auto Node = std::make_unique<ModelNodeT>(FakeClock);
            Node->Model          = ModelProxyT(FileName);
            Node->Label          = "Crate";
            Node->Origin         = Vector3T<float>(100, 200, 300);
            Node->Angles         = Vector3T<float>(90, 0, 90);
            Node->Scale          = 2.0f;
            Node->SeqNumber      = 0;
            Node->FrameOffset    = FrameOffset;
            Node->FrameTimeScale = 2.0f;
            Node->FrameNr        = FrameOffset;
            Node->Animate        = Animate;
            return Node;
        }

        // Where the last drawn mesh puts the model's point P in the world; false when no vertex
        // of the mesh lies at P.
        bool FindDrawnWorldPos(const Vector3T<float>& P, Vector3T<float>& World) const
        {
            const MatSys::RecordedDrawT& Draw = Client.Renderer.Draws.back();
            for (unsigned long i = 0; i < Draw.Mesh.Vertices.Size(); i++)
            {
                const double* o = Draw.Mesh.Vertices[i].Origin;
                if (Vector3T<float>(float(o[0]), float(o[1]), float(o[2])) != P) continue;

                const MatrixT& M = Draw.ModelToWorld;
                World = Vector3T<float>(M.m[0][0] * P.x + M.m[0][1] * P.y + M.m[0][2] * P.z + M.m[0][3],
                                        M.m[1][0] * P.x + M.m[1][1] * P.y + M.m[1][2] * P.z + M.m[1][3],
                                        M.m[2][0] * P.x + M.m[2][1] * P.y + M.m[2][2] * P.z + M.m[2][3]);
                return true;
            }
            return false;
        }

        ClientScopeT Client;
        zn::TempDirT Temp{"zn_modelnode"};
        std::string  ModelName;
    };
}

TEST_F(ModelNodeTest, RecordHasTheWorldFileLayout)
{
    const auto Node = MakeNode("dummy", 1.5f, true);

    const std::string Expected = Str0("Model") + UInt32Bytes(0) + Str0("dummy") + Str0("Crate") +
                                 FloatBytes(100) + FloatBytes(200) + FloatBytes(300) +
                                 UInt32Bytes(0) + FloatBytes(90) + FloatBytes(0) + FloatBytes(90) +
                                 FloatBytes(2) + UInt32Bytes(0) + FloatBytes(1.5f) + FloatBytes(2) + Bytes({ 1 });
    EXPECT_EQ(WriteNode(*Node), Expected);
}

TEST_F(ModelNodeTest, RecordsReadBackAsWritten)
{
    for (const std::string& Name : { ModelName, std::string("dummy"), Temp / "Missing.md5" })
    {
        SCOPED_TRACE(Name);
        const auto        Node   = MakeNode(Name, 2.0f, true);
        const std::string Record = WriteNode(*Node);

        const ReadRecordT R    = ReadRecord(Record);
        const auto*       Read = dynamic_cast<const ModelNodeT*>(R.Node.get());
        ASSERT_TRUE(Read);

        // The same pool slot: a file that failed to load stays a dummy under its own name.
        EXPECT_EQ(Read->Model.GetModel(), Node->Model.GetModel());
        EXPECT_EQ(Read->Model.GetFileName(), Name);
        EXPECT_EQ(Read->Label, "Crate");
        EXPECT_EQ(Read->Origin, Node->Origin);
        EXPECT_EQ(Read->Angles, Node->Angles);
        EXPECT_EQ(Read->Scale, 2.0f);
        EXPECT_EQ(Read->FrameOffset, 2.0f);
        EXPECT_EQ(Read->FrameNr, 2.0f);
        EXPECT_EQ(Read->FrameTimeScale, 2.0f);
        EXPECT_TRUE(Read->Animate);
        EXPECT_EQ(WriteNode(*Read), Record);
    }
}

TEST_F(ModelNodeTest, CutRecordsFailToLoad)
{
    ExpectEveryCutFails(WriteNode(*MakeNode("dummy")));
}

TEST_F(ModelNodeTest, DrawsTheModelPlacedTurnedAndScaled)
{
    const auto Node = MakeNode(ModelName, 0.0f);
    EXPECT_TRUE(Node->DrawsOpaque());

    Node->DrawAmbientPass(Vector3T<double>(0, 0, 0));
    ASSERT_EQ(Client.Renderer.Draws.size(), 1u);

    // Scaled by 2, turned about x (y goes to z), then about z (which keeps z), then moved.
    EXPECT_EQ(Client.Renderer.Draws[0].Material, Client.Materials.GetMaterial("Models/Crate"));
    Vector3T<float> Corner;
    ASSERT_TRUE(FindDrawnWorldPos(Vector3T<float>(0, 10, 0), Corner));
    EXPECT_NEAR(Corner.x, 100.0f, 1e-3f);
    EXPECT_NEAR(Corner.y, 200.0f, 1e-3f);
    EXPECT_NEAR(Corner.z, 320.0f, 1e-3f);

    // The matrix is put back afterwards.
    const MatrixT& After = Client.Renderer.GetMatrix(MatSys::RendererI::ModelToWorld);
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) EXPECT_EQ(After.m[r][c], r == c ? 1.0f : 0.0f);

    // Other passes draw nothing.
    Node->DrawLightPass(Vector3T<double>(), Vector3T<double>());
    Node->DrawShadowVolumes(Vector3T<double>(), 100.0f);
    Node->DrawTranslucentPass(Vector3T<double>());
    EXPECT_EQ(Client.Renderer.Draws.size(), 1u);
}

TEST_F(ModelNodeTest, AnimationAdvancesWithTheClockOnlyWhenAnimated)
{
    const auto Still    = MakeNode(ModelName, 1.0f, false);
    const auto Animated = MakeNode(ModelName, 1.0f, true);

    // 10 ms at twice the speed is 0.48 frames at 24 frames per second.
    FakeTicks += 10;
    Still->DrawAmbientPass(Vector3T<double>());
    Animated->DrawAmbientPass(Vector3T<double>());
    EXPECT_EQ(Still->FrameNr, 1.0f);
    EXPECT_NEAR(Animated->FrameNr, 1.48f, 1e-4f);

    // Each drawn frame advances by the time since the previous one.
    FakeTicks += 20;
    Animated->DrawAmbientPass(Vector3T<double>());
    EXPECT_NEAR(Animated->FrameNr, 2.44f, 1e-4f);

    // Frame 1 of the still model has its root moved by 10 along x, also after time went by.
    FakeTicks += 1000;
    Still->DrawAmbientPass(Vector3T<double>());
    EXPECT_EQ(Still->FrameNr, 1.0f);
    EXPECT_NEAR(Client.Renderer.Draws.back().Mesh.Vertices[0].Origin[0], 10.0, 1e-4);
}

TEST_F(ModelNodeTest, AllModelNodesShareOneBoundsBox)
{
    const auto First  = MakeNode(ModelName, 0.0f);
    const auto Second = MakeNode(ModelName, 2.0f);

    const BoundingBox3T<double>& FirstBounds = First->GetBounds();
    EXPECT_EQ(FirstBounds.Max, Vector3T<double>(1, 1, 1));

    const BoundingBox3T<double>& SecondBounds = Second->GetBounds();
    EXPECT_EQ(&FirstBounds, &SecondBounds);
    EXPECT_EQ(FirstBounds.Min, Vector3T<double>(0, 0, 0));
    EXPECT_EQ(FirstBounds.Max, Vector3T<double>(3, 3, 3));   // the model's space: not moved or scaled
}
