/*
 * Grows trees from short description texts and checks their segments, branches, leaves and vertex
 * table, then draws them into the recording renderer and inspects the recorded meshes. Describe()
 * supplies the description, TreeT grows from it and a seed, LookFrom() sets the camera, and Draw()
 * fills Renderer.Draws, which has to be cleared between two looks at the same tree. Bark segments
 * arrive as triangle strips and leaves as triangle fans, which is how the tests tell them apart.
 * Further tests cover the random number sequence, memory shortage and extreme parameters. The
 * macro has to be defined before AllocationLimit.hpp is included to have an effect on it.
 */
#define ZN_REPLACE_OPERATOR_NEW
#include "Core/Testing/AllocationLimit.hpp"
#include "Plants/Tree.hpp"

#include "PlantTest.hpp"

#include "Core/Util/MersenneTwister.hpp"

#include <string>

namespace
{
    using MatSys::MeshT;
    using MatSys::RendererI;
    using TreeTest = PlantTest;

    // A trunk of three segments with five branches (at 0.375 .. 0.875 of it) of four leaves each,
    // all positions exact in binary. Size 10: trunk radius 0.5, branch radius 0.1.
    std::string ThreeLevels(const std::string& SizeV = "0")
    {
        // Eight children per unit put the trunk's positions at multiples of 0.125; the first one
        // not below 0.3 is 0.375, and the end itself gets none, which leaves five. A branch has
        // relative length 0.25, so 16 per unit give 16 * 0.25 = 4 positions. Branches are the last
        // level, so their positions carry leaves.
        return "Size 10 SizeV " + SizeV + " BarkTexName Plants/Birch/Bark LeafTexName Plants/Birch/Leaf LeafSize 0.05\n"
               "Distance0 0.1 Distance1 0.2 DistanceV 0.05\n"
               "DescribeBranchLevel 0 Length0 1 Radius0 0.05 Radius1 0.05 NrOfSegments 3 CrossSectionsResolution 6 StartAngle0 90\n"
               "  AngleProfile_Segments ConstantAvg 0.5 RadiusProfile_Segments Linear 0 FirstChild 0.3 LastChild 1 NrOfChildren 8\n"
               "DescribeBranchLevel 1 Length0 0.25 Length1 0.25 StartAngle0 60 StartAngleV 10 Radius0 0.01 Radius1 0.01\n"
               "  NrOfSegments 2 CrossSectionsResolution 4 AngleProfile_Segments ConstantAvg 0.52 FirstChild 0 LastChild 1 NrOfChildren 16\n";
    }

    // One level whose four child positions (0, 0.25, 0.5, 0.75) are all leaf positions.
    std::string OneLevelWithLeaves(bool LeafMaterial)
    {
        return std::string("Size 4 BarkTexName Plants/Birch/Bark LeafSize 0.1 ") + (LeafMaterial ? "LeafTexName Plants/Birch/Leaf " : "") +
               "DescribeBranchLevel 0 Length0 1 Radius0 0.1 NrOfSegments 2 CrossSectionsResolution 5 FirstChild 0 LastChild 1 NrOfChildren 4\n";
    }

    // The camera at (0, 0, Dist) looking down -z at the tree at the origin.
    void LookFrom(RendererI& Renderer, float Dist)
    {
        Renderer.SetMatrix(RendererI::ModelToWorld, MatrixT());
        // Moving the world by -Dist puts the origin Dist units in front of a camera that looks
        // down -z.
        Renderer.SetMatrix(RendererI::WorldToView, MatrixT::GetTranslateMatrix(Vector3fT(0, 0, -Dist)));
    }

    unsigned CountDraws(const MatSys::RecordingRendererT& Renderer, MeshT::TypeT Type)
    {
        unsigned n = 0;
        for (const MatSys::RecordedDrawT& d : Renderer.Draws) n += d.Mesh.Type == Type;
        return n;
    }

    Vector3fT Vertex(const TreeT& Tree, unsigned v)
    {
        // The table holds three numbers per vertex, whereas v, like FirstVertex of a segment,
        // counts whole vertices.
        return Vector3fT(Tree.GlobalAbsCoordTable[3 * v], Tree.GlobalAbsCoordTable[3 * v + 1], Tree.GlobalAbsCoordTable[3 * v + 2]);
    }
}

TEST_F(TreeTest, SameDescriptionAndSeedGrowTheSameTree)
{
    // A SizeV of 2 lets the size vary from 8 to 12. With the default of "0" the size would be 10
    // for any seed, and the comparison of a and c would fail.
    const std::unique_ptr<PlantDescriptionT> Desc = Describe(ThreeLevels("2"));

    const TreeT a(Desc.get(), 42);
    const TreeT b(Desc.get(), 42);
    const TreeT c(Desc.get(), 43);

    ASSERT_GT(a.GlobalAbsCoordTable.Size(), 0u);
    ASSERT_EQ(a.GlobalAbsCoordTable.Size(), b.GlobalAbsCoordTable.Size());
    for (unsigned long i = 0; i < a.GlobalAbsCoordTable.Size(); i++) ASSERT_EQ(a.GlobalAbsCoordTable[i], b.GlobalAbsCoordTable[i]) << i;
    ASSERT_EQ(a.Leaves.Size(), b.Leaves.Size());
    for (unsigned long i = 0; i < a.Leaves.Size(); i++)
        for (int k = 0; k < 3; k++) ASSERT_EQ(a.Leaves[i].Origin[k], b.Leaves[i].Origin[k]);
    EXPECT_NE(a.Size, c.Size);

    for (unsigned long Seed = 0; Seed < 50; Seed++)
    {
        const TreeT t(Desc.get(), Seed);
        EXPECT_GE(t.Size, 8.0f);
        EXPECT_LE(t.Size, 12.0f);
    }
}

TEST_F(TreeTest, GrowsItsLevelsIntoBranchesAndLeaves)
{
    const std::unique_ptr<PlantDescriptionT> Desc = Describe(ThreeLevels());
    const TreeT Tree(Desc.get(), 7);

    EXPECT_EQ(Tree.Size, 10.0f);
    EXPECT_EQ(Tree.BarkRenderMat, Desc->BarkRenderMat);
    ASSERT_EQ(Tree.Trunk.Segments.Size(), 3u);
    ASSERT_EQ(Tree.Trunk.Children.Size(), 5u);
    EXPECT_EQ(Tree.Trunk.LeafIndices.Size(), 0u);
    EXPECT_EQ(Tree.Leaves.Size(), 20u);
    for (unsigned long c = 0; c < 5; c++)
    {
        const TreeT::BranchT& Branch = Tree.Trunk.Children[c];
        EXPECT_EQ(Branch.Segments.Size(), 2u);
        EXPECT_EQ(Branch.LeafIndices.Size(), 4u);
        EXPECT_EQ(Branch.Children.Size(), 0u);
    }
    // A strip has two vertices per cross-section step and two more to close it: 2 * 6 + 2 = 14 on
    // the trunk and 2 * 4 + 2 = 10 on a branch. That makes 42 + 100 = 142 vertices, with three
    // coordinates and two texture coordinates each.
    EXPECT_EQ(Tree.GlobalAbsCoordTable.Size(), 3 * (3 * 14 + 5 * 2 * 10u));
    EXPECT_EQ(Tree.TexCoords.Size(), 2 * (3 * 14 + 5 * 2 * 10u));
    // The second segment spans 1/3 to 2/3 of the trunk and so holds the branches at 0.375, 0.5 and
    // 0.625. Each of them adds 2 * 10 = 20 vertices to the shared table before the segment adds
    // its own, so it starts at 74.
    EXPECT_EQ(Tree.Trunk.Segments[1].FirstVertex, 14u + 3 * 20);   // after its three branches, grown first
    // The radius shrinks linearly to zero at the tip, so a third of the way up two thirds are
    // left.
    EXPECT_FLOAT_EQ(Tree.Trunk.Segments[1].StartRadius, 0.5f * 2 / 3);

    // Leaves near the parent's base are darker.
    const TreeT::LeafT& First = Tree.Leaves[Tree.Trunk.Children[0].LeafIndices[0]];
    const TreeT::LeafT& Last  = Tree.Leaves[Tree.Trunk.Children[0].LeafIndices[3]];
    // Brightness is 0.3 + 0.7 * the leaf's relative position on its branch. The four leaves sit at
    // 0, 0.25, 0.5 and 0.75, so the last one has 0.825.
    EXPECT_FLOAT_EQ(First.Color[0], 0.3f);
    EXPECT_FLOAT_EQ(Last.Color[0], 1 - 0.25f * 0.7f);
    EXPECT_EQ(MatSys::RecordingRendererT::GetMaterial(First.RenderMat), Material("Plants/Birch/Leaf"));

    for (unsigned v = 0; v < Tree.GlobalAbsCoordTable.Size() / 3; v++)
    {
        const Vector3fT p = Vertex(Tree, v);
        for (int Axis = 0; Axis < 3; Axis++)
        {
            EXPECT_GE(p[Axis], Tree.BB.Min[Axis]);
            EXPECT_LE(p[Axis], Tree.BB.Max[Axis]);
        }
    }
}

TEST_F(TreeTest, DefaultLevelIsOneSegmentWithoutLeaves)
{
    const std::unique_ptr<PlantDescriptionT> Desc = Describe("Size 2 BarkTexName Plants/Birch/Bark LeafTexName Plants/Birch/Leaf");
    const TreeT Tree(Desc.get(), 1);

    ASSERT_EQ(Tree.Trunk.Segments.Size(), 1u);
    // The default level has eight cross-section steps, so 2 * 8 + 2 = 18 vertices: even ones on
    // the lower ring, odd ones at the top.
    EXPECT_EQ(Tree.Trunk.Segments[0].NrOfVertices, 18u);
    EXPECT_EQ(Tree.GlobalAbsCoordTable.Size(), 18u * 3);
    EXPECT_EQ(Tree.Trunk.Children.Size(), 0u);
    EXPECT_EQ(Tree.Leaves.Size(), 0u);

    // A ring of radius 0.4 at the root and a point 2 units away at the top; the strip closes
    // with the first ring points again at texture coordinate 1.
    for (unsigned v = 0; v < 16; v += 2)
    {
        EXPECT_NEAR(Vertex(Tree, v).GetLength(), 0.4f, 1e-5f) << v;
        EXPECT_NEAR(Vertex(Tree, v + 1).GetLength(), 2.0f, 1e-5f) << v;
        EXPECT_FLOAT_EQ(Tree.TexCoords[2 * v], v / 16.0f);
    }
    // The closing vertex repeats a position but cannot be shared, because its texture coordinate
    // is 1 where that of vertex 0 is 0.
    EXPECT_EQ(Vertex(Tree, 16), Vertex(Tree, 0));
    EXPECT_EQ(Tree.TexCoords[32], 1.0f);
    EXPECT_EQ(Tree.TexCoords[33], 0.0f);
    EXPECT_EQ(Tree.TexCoords[35], 1.0f);

    LookFrom(Renderer, 10);
    Tree.Draw();
    ASSERT_EQ(Renderer.Draws.size(), 1u);
    const MatSys::RecordedDrawT& Strip = Renderer.Draws[0];
    EXPECT_EQ(Strip.Mesh.Type, MeshT::TriangleStrip);
    EXPECT_EQ(Strip.Material, Material("Plants/Birch/Bark"));
    ASSERT_EQ(Strip.Mesh.Vertices.Size(), 18u);
    EXPECT_EQ(Strip.Mesh.Vertices[1].Origin[3], 1.0);
    EXPECT_EQ(Strip.Mesh.Vertices[1].Color[0], 0.0f);
    EXPECT_FLOAT_EQ(float(Strip.Mesh.Vertices[1].Origin[0]), Vertex(Tree, 1).x);
}

TEST_F(TreeTest, GrowingReseedsTheGlobalGenerator)
{
    // One draw for the size, three for the branch, then per leaf position the angle and the
    // distance, and, only when a leaf is made, its material and its rotation.
    const struct { bool LeafMaterial; unsigned Draws; unsigned long Leaves; } Cases[] = { { false, 12, 0 }, { true, 20, 4 } };
    for (const auto& c : Cases)
    {
        SCOPED_TRACE(c.LeafMaterial);
        const std::unique_ptr<PlantDescriptionT> Desc = Describe(OneLevelWithLeaves(c.LeafMaterial));

        RandomGenerator.Initialize(99);   // whatever came before does not matter
        const TreeT Tree(Desc.get(), 1234);
        EXPECT_EQ(Tree.Leaves.Size(), c.Leaves);

        MersenneTwisterT Expected;
        Expected.Initialize(1234);
        Expected.Reload();
        // Four leaf positions make 1 + 3 + 4 * 2 = 12 draws without a leaf material and 1 + 3 + 4
        // * 4 = 20 with one. If the next numbers agree, the tree took exactly that many. One draw
        // more or less would shift all later ones and change the tree that a seed gives.
        for (unsigned i = 0; i < c.Draws; i++) Expected.RandInt();
        EXPECT_EQ(RandomGenerator.RandInt(), Expected.RandInt());
    }
}

TEST_F(TreeTest, NoChildrenMeansNoLeaves)
{
    const std::unique_ptr<PlantDescriptionT> Desc = Describe(
        "Size 4 BarkTexName Plants/Birch/Bark LeafTexName Plants/Birch/Leaf "
        "DescribeBranchLevel 0 Length0 1 Radius0 0.1 NrOfSegments 2 CrossSectionsResolution 5 FirstChild 0 LastChild 1 NrOfChildren 0 "
        "DescribeBranchLevel 1 Length0 1 NrOfSegments 1 CrossSectionsResolution 3 FirstChild 0 LastChild 1 NrOfChildren 4");
    // Leaves grow on the last level only. The trunk is not the last level here, and without
    // branches there is nothing to carry them.
    const TreeT Tree(Desc.get(), 5);
    EXPECT_EQ(Tree.Trunk.Children.Size(), 0u);
    EXPECT_EQ(Tree.Leaves.Size(), 0u);
}

TEST_F(TreeTest, DistanceThinsOutLeavesAndBranches)
{
    const std::unique_ptr<PlantDescriptionT> Desc = Describe(ThreeLevels());
    const TreeT Tree(Desc.get(), 7);

    // Segments start at radius 0.5, 0.33 and 0.17 (trunk) and 0.1 and 0.05 (branches); a segment
    // is drawn while its radius is at least a thousandth of the distance.
    const struct { float Dist; unsigned Strips, Fans; } Cases[] =
    {
        { 30,  13, 20 },   // everything
        { 60,   8, 15 },   // the branches' second segments are too thin; 4 x (1 - 20 / 160) leaves, rounded down
        { 120,  3, 10 },   // no branch segment at all; 4 x (1 - 80 / 160) leaves
        { 300,  2,  5 },   // the trunk's last segment goes too; one leaf per branch
    };
    // At distance 60 the limit is 0.06, which drops the branch segments of radius 0.05 and leaves
    // 3 + 5 = 8 strips; 4 * 0.875 = 3.5 rounds down to three leaves on each of five branches.
    // Leaves do not depend on their branch being drawn: at 120 there are no branch strips, but
    // still ten fans.
    for (const auto& c : Cases)
    {
        SCOPED_TRACE(c.Dist);
        Renderer.Draws.clear();
        LookFrom(Renderer, c.Dist);
        Tree.Draw();
        EXPECT_EQ(CountDraws(Renderer, MeshT::TriangleStrip), c.Strips);
        EXPECT_EQ(CountDraws(Renderer, MeshT::TriangleFan), c.Fans);
        // Draw() has to leave the translation that LookFrom() set as it was.
        EXPECT_EQ(Renderer.GetMatrix(RendererI::ModelToWorld).m[0][3], 0.0f);
    }

    // From far away, each branch shows its last leaf.
    Renderer.Draws.clear();
    LookFrom(Renderer, 300);
    Tree.Draw();
    for (const MatSys::RecordedDrawT& d : Renderer.Draws)
    {
        if (d.Mesh.Type != MeshT::TriangleFan) continue;
        ASSERT_EQ(d.Mesh.Vertices.Size(), 4u);
        // This brightness belongs to the leaf at 0.75 of its branch, so thinning out drops leaves
        // from the base of the branch first.
        EXPECT_FLOAT_EQ(d.Mesh.Vertices[0].Color[0], 1 - 0.25f * 0.7f);
        EXPECT_EQ(d.Mesh.Vertices[0].Color[3], 1.0f);
        EXPECT_EQ(d.Mesh.Vertices[0].TextureCoord[1], 1.0f);
        EXPECT_EQ(d.Material, Material("Plants/Birch/Leaf"));
    }
}

TEST_F(TreeTest, LeavesAreDrawnFarToNear)
{
    // A tree made by hand: leaves on the trunk only, the camera at z = 100 looking down -z.
    MatSys::RecordedMaterialT Bark(nullptr);
    TreeT Tree;
    Tree.BarkRenderMat = &Bark;
    Tree.DrawLeaves = Tree.SortLeaves = true;

    // The leaves keep raw pointers to these marks. Holding them by unique_ptr keeps their
    // addresses valid when the vector grows.
    std::vector<std::unique_ptr<MatSys::RecordedMaterialT>> Marks;   // one per leaf, to tell them apart
    const auto AddLeaf = [&](float z)
    {
        Marks.push_back(std::make_unique<MatSys::RecordedMaterialT>(nullptr));
        TreeT::LeafT Leaf;
        Leaf.Origin[2] = z;
        Leaf.RenderMat = Marks.back().get();
        // The index has to be taken before the leaf is appended, while Size() is still the number
        // that the new leaf will get.
        Tree.Trunk.LeafIndices.PushBack(Tree.Leaves.Size());
        Tree.Leaves.PushBack(Leaf);
    };
    const auto DrawOrder = [&]
    {
        Renderer.Draws.clear();
        Tree.Draw();
        std::string Order;
        for (const MatSys::RecordedDrawT& d : Renderer.Draws)
            for (size_t i = 0; i < Marks.size(); i++)
                if (d.RenderMaterial == Marks[i].get()) Order += char('0' + i);
        return Order;
    };

    LookFrom(Renderer, 30);   // within 40 units every leaf is drawn
    for (const float z : { 0.0f, 0.0f, 0.0f }) AddLeaf(z);
    EXPECT_EQ(DrawOrder(), "210");   // equal depths share the last bucket

    // All three go together: the trunk's indices point into Leaves, and DrawOrder() names a leaf
    // by its place in Marks.
    Tree.Leaves.Clear(); Tree.Trunk.LeafIndices.Clear(); Marks.clear();
    for (const float z : { 10.0f, -10.0f, 0.0f, -10.0f }) AddLeaf(z);
    // Seen from z = 30 the leaves are 20, 40, 30 and 40 units away. Leaves 1 and 3 are farthest
    // and share a bucket, which is drawn last in, first out, so 3 precedes 1; then come leaf 2 and
    // the nearest, leaf 0.
    EXPECT_EQ(DrawOrder(), "3120");

    Tree.SortLeaves = false;
    // Without sorting, the order is that of the trunk's LeafIndices.
    EXPECT_EQ(DrawOrder(), "0123");

    Tree.Leaves[1].RenderMat = nullptr;   // a leaf without material is skipped
    EXPECT_EQ(DrawOrder(), "023");

    Tree.BarkRenderMat = nullptr;         // no bark, nothing at all
    EXPECT_EQ(DrawOrder(), "");
    EXPECT_TRUE(Renderer.Draws.empty());
}

TEST_F(TreeTest, LevelWithoutCrossSectionsGrowsNoSegments)
{
    // The second level sets no cross-sections: its branches have nothing to draw, and grow no
    // segments, children or leaves, however many segments it asks for.
    const std::unique_ptr<PlantDescriptionT> Desc = Describe(
        "Size 1 BarkTexName Plants/Birch/Bark LeafTexName Plants/Birch/Leaf "
        "DescribeBranchLevel 0 Length0 1 Radius0 0.1 NrOfSegments 2 CrossSectionsResolution 5 FirstChild 0 LastChild 1 NrOfChildren 4 "
        "DescribeBranchLevel 1 Length0 1 Radius0 0.1 NrOfSegments 300000 FirstChild 0 LastChild 1 NrOfChildren 4 "
        "DescribeBranchLevel 2 Length0 1 Radius0 0.1 NrOfSegments 1 CrossSectionsResolution 3");
    const TreeT Tree(Desc.get(), 3);

    EXPECT_EQ(Tree.Trunk.Segments.Size(), 2u);
    // Without this check, a trunk with no branches would let the loop below pass untested.
    ASSERT_GT(Tree.Trunk.Children.Size(), 0u);
    for (unsigned long c = 0; c < Tree.Trunk.Children.Size(); c++)
    {
        EXPECT_EQ(Tree.Trunk.Children[c].Segments.Size(), 0u);
        EXPECT_EQ(Tree.Trunk.Children[c].Children.Size(), 0u);
        EXPECT_EQ(Tree.Trunk.Children[c].LeafIndices.Size(), 0u);
    }
    // The trunk's two segments account for the whole table: 2 * 12 = 24 vertices.
    EXPECT_EQ(Tree.GlobalAbsCoordTable.Size(), 3u * 2 * (2 * 5 + 2));
}

TEST_F(TreeTest, TreeThatRunsOutOfMemoryStaysEmpty)
{
    // 2000 segments of 2 * 8 + 2 = 18 vertices need 108000 coordinates, more than the limit has
    // bytes.
    const std::unique_ptr<PlantDescriptionT> Desc = Describe(
        "Size 1 BarkTexName Plants/Birch/Bark DescribeBranchLevel 0 Length0 1 Radius0 1 NrOfSegments 2000 CrossSectionsResolution 8");

    std::unique_ptr<TreeT> Tree;
    testing::internal::CaptureStdout();
    {
        const zn::AllocationLimitT Limit(64 * 1024);   // far less than its 36000 vertices take
        EXPECT_NO_THROW(Tree = std::make_unique<TreeT>(Desc.get(), 3));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "The tree of plant description 'Test.zpl' needs more memory than there is: it stays empty.\n");
    ASSERT_TRUE(Tree);
    // Nothing half grown may stay behind, as segments refer to ranges of the vertex table.
    EXPECT_EQ(Tree->GlobalAbsCoordTable.Size(), 0u);
    EXPECT_EQ(Tree->Trunk.Segments.Size(), 0u);
    EXPECT_EQ(Tree->BB.Min, Vector3fT());
}

TEST_F(TreeTest, HostileDescriptionsStayBounded)
{
    // 1e30 children fit no integer type in plain use, and 2 * 2000000000 + 2 vertices for one
    // segment exceed a signed 32-bit integer. Zero and negative counts stand for levels with
    // nothing to build. Draw is off for the cases whose counts are meant to run into the limits.
    const struct { const char* Name; const char* Level; bool Draw; } Cases[] =
    {
        { "countless children",  "Length0 1 NrOfSegments 1 CrossSectionsResolution 3 FirstChild 0 LastChild 1 NrOfChildren 1e30", false },
        { "countless segments",  "Length0 1 Radius0 1 NrOfSegments 100000000 CrossSectionsResolution 3", false },
        { "huge cross-sections", "Length0 1 Radius0 1 NrOfSegments 2 CrossSectionsResolution 2000000000", true },
        { "negative length",     "Length0 -1 Radius0 1 NrOfSegments 2 CrossSectionsResolution 3 FirstChild 0 LastChild 1 NrOfChildren 3", true },
        { "no cross-section",    "Length0 1 Radius0 1 NrOfSegments 2 CrossSectionsResolution -5", true },
        { "no segments",         "Length0 1 Radius0 1 NrOfSegments 0 CrossSectionsResolution 8", true },
        // Children built within a segment fill the limit before the segment's own ring is added.
        { "children fill the limit", "Length0 1 Radius0 1 NrOfSegments 2 CrossSectionsResolution 3 FirstChild 0 LastChild 1 NrOfChildren 1e6 "
                                     "DescribeBranchLevel 1 Length0 1 Radius0 1 NrOfSegments 100 CrossSectionsResolution 3", false },
    };
    for (const auto& c : Cases)
    {
        SCOPED_TRACE(c.Name);
        const std::unique_ptr<PlantDescriptionT> Desc = Describe(
            std::string("Size 1 BarkTexName Plants/Birch/Bark LeafTexName Plants/Birch/Leaf DescribeBranchLevel 0 ") + c.Level);
        const TreeT Tree(Desc.get(), 3);
        EXPECT_LE(Tree.GlobalAbsCoordTable.Size() / 3, TreeT::MaxVertices);
        EXPECT_LE(Tree.Leaves.Size(), TreeT::MaxChildPositions);
        // A segment cut short by the limit must still describe only vertices that are in the
        // table, since drawing reads that range.
        for (unsigned long s = 0; s < Tree.Trunk.Segments.Size(); s++)
            EXPECT_LE(Tree.Trunk.Segments[s].FirstVertex + Tree.Trunk.Segments[s].NrOfVertices, Tree.GlobalAbsCoordTable.Size() / 3);

        if (!c.Draw) continue;
        Renderer.Draws.clear();
        LookFrom(Renderer, 10);
        Tree.Draw();
        // A case may record no draws at all, but a mesh without vertices must not reach the
        // renderer.
        for (const MatSys::RecordedDrawT& d : Renderer.Draws) EXPECT_GT(d.Mesh.Vertices.Size(), 0u);
    }

    // A tree without a description is empty too, with its bounding box at the origin.
    const TreeT Empty(nullptr, 1);
    EXPECT_EQ(Empty.GlobalAbsCoordTable.Size(), 0u);
    EXPECT_EQ(Empty.BB.Min, Vector3fT());
}
