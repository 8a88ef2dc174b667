/*
 * Builds static collision models from map entities and vertex meshes, then reads back what was
 * stored: sides, polygons, contents, bounds and the node tree. Each model is complete once
 * constructed and is only read afterwards, so the tests share no model and need no order. The
 * expected counts follow from the shape of the input, such as cells per grid or faces per brush.
 * One test also fires a ray, to see that a large tree leads to the right cell, and the last one
 * exercises the block pool on its own.
 */
#include "ClipSysTestSupport.hpp"

#include "ClipSys/TraceHit.hpp"

#include <cmath>
#include <memory>
#include <set>

using namespace zn::ClipSys;
using namespace zn::ClipSys::Testing;

namespace
{
    using ModelT = CollisionModelStaticT;

    class CollisionModelStaticTest : public ClipSysTest
    {
    protected:
        static MapSourceEntityT EntityOf(const MapSourceBrushT& Brush)
        {
            MapSourceEntityT Entity;
            Entity.Brushes.PushBack(Brush);
            return Entity;
        }
    };

    // A flat Width x Height grid in the plane z = 0 with the given spacing.
    ArrayT<Vector3dT> FlatGrid(unsigned long Width, unsigned long Height, double Spacing)
    {
        // Points are stored row by row, so row r, column c has index r * Width + c. FlatGrid(3, 2,
        // 10) gives six points, and index 3 is the start of the second row, (0, 10, 0).
        ArrayT<Vector3dT> Points;
        for (unsigned long r = 0; r < Height; r++)
            for (unsigned long c = 0; c < Width; c++) Points.PushBack(Vector3dT(c * Spacing, r * Spacing, 0));
        return Points;
    }

    // Node must not be null, and a node that is no leaf must have both children.
    unsigned long CountLeaves(const ModelT::NodeT* Node)
    {
        return Node->IsLeaf() ? 1 : CountLeaves(Node->Children[0]) + CountLeaves(Node->Children[1]);
    }

    TEST_F(CollisionModelStaticTest, BoxBrushBecomesSixFacesOfFourCorners)
    {
        const ModelT Model(EntityOf(MakeBoxBrush(Box(0, 0, 0, 100, 200, 300), Stone)), {}, true);

        EXPECT_EQ(Model.GetName(), "map file entity model");
        ASSERT_EQ(Model.GetBrushes().Size(), 1u);
        EXPECT_LE(Model.GetVertices().Size(), 24u);   // corners are shared only where they come out exactly equal
        // Indices are stored per face corner, shared or not, so this count is exact: 6 faces * 4
        // corners.
        EXPECT_EQ(Model.GetSideVertIndices().Size(), 24u);

        const ModelT::BrushT& Brush = Model.GetBrushes()[0];
        ASSERT_EQ(Brush.NrOfSides, 6u);
        for (unsigned long s = 0; s < 6; s++)
        {
            EXPECT_EQ(Brush.Sides[s].NrOfVertices, 4u);
            EXPECT_EQ(Brush.Sides[s].Material, Stone);
            for (unsigned long v = 0; v < 4; v++)
                EXPECT_NEAR(Brush.Sides[s].Plane.GetDistance(Model.GetVertices()[Brush.Sides[s].Vertices[v]]), 0.0, 1e-6);
        }
        EXPECT_EQ(Brush.Contents, MaterialT::Clip_AllBlocking);
        EXPECT_TRUE(Model.GetBoundingBox().Min.IsEqual(Vector3dT(0, 0, 0), 1e-6));
        EXPECT_TRUE(Model.GetBoundingBox().Max.IsEqual(Vector3dT(100, 200, 300), 1e-6));
        EXPECT_EQ(Model.GetAllContents(), MaterialT::Clip_AllBlocking);
        EXPECT_TRUE(Model.GetRootNode()->IsLeaf());
    }

    TEST_F(CollisionModelStaticTest, BrushIsKeptByWhatItsMaterialsClip)
    {
        struct CaseT
        {
            const char* Name;
            MaterialT*  First;      // the first plane's material
            MaterialT*  Others;     // the other five
            bool        Kept;
            uint32_t    Contents;
        };
        // One plane that clips something other than portals is enough to keep the brush. Its
        // contents are then the union over all planes, so the portal bit, which cannot keep a
        // brush by itself, does appear beside Clip_Players in the fifth case.
        const CaseT Cases[] = {
            { "portals only",          Portal,  Portal,  false, 0 },
            { "nothing",               Nothing, Nothing, false, 0 },
            { "portals and nothing",   Portal,  Nothing, false, 0 },
            { "one plane of players",  Players, Nothing, true,  MaterialT::Clip_Players },
            { "players and portals",   Players, Portal,  true,  MaterialT::Clip_Players | MaterialT::Clip_BspPortals },
            { "trigger",               Trigger, Nothing, true,  MaterialT::Clip_Trigger },
        };

        for (const CaseT& C : Cases)
        {
            MaterialT* const Mats[6] = { C.First, C.Others, C.Others, C.Others, C.Others, C.Others };
            const ModelT Model(EntityOf(MakeBoxBrush(Box(0, 0, 0, 64, 64, 64), Mats)), {}, true);

            ASSERT_EQ(Model.GetBrushes().Size(), C.Kept ? 1u : 0u) << C.Name;
            EXPECT_EQ(Model.GetAllContents(), C.Contents) << C.Name;
            if (C.Kept) { EXPECT_EQ(Model.GetBrushes()[0].Contents, C.Contents) << C.Name; }
        }
    }

    TEST_F(CollisionModelStaticTest, WedgeGetsBevelsAlongItsSlopeWhenBoxesAreNotSweptAsHulls)
    {
        const MapSourceBrushT Wedge = MakeWedgeBrush(Stone);
        const ModelT Hulls(EntityOf(Wedge), {}, true);
        ASSERT_EQ(Hulls.GetBrushes().Size(), 1u);
        EXPECT_EQ(Hulls.GetBrushes()[0].NrOfSides, 5u);

        // The axial planes x = 100 and z = 100 touch the slope's lower and upper edge; every other
        // axial and edge plane repeats a face or another bevel.
        const ModelT Bevelled(EntityOf(Wedge), {}, false);
        const ModelT::BrushT& Brush = Bevelled.GetBrushes()[0];
        ASSERT_EQ(Brush.NrOfSides, 7u);

        bool HasX = false, HasZ = false;
        // Bevels follow the five real faces, so they sit at indices 5 and 6. Their order is left
        // open: each flag collects its result over both passes.
        for (unsigned long i = 5; i < 7; i++)
        {
            const ModelT::SideT& Bevel = Brush.Sides[i];
            // A bevel is a bare plane. Code that reads the material or the vertices of a side has
            // to allow for that.
            EXPECT_EQ(Bevel.Material, nullptr);
            EXPECT_EQ(Bevel.NrOfVertices, 0u);
            HasX = HasX || (Bevel.Plane.Normal.IsEqual(Vector3dT(1, 0, 0), 1e-9) && std::fabs(Bevel.Plane.Dist - 100) < 1e-6);
            HasZ = HasZ || (Bevel.Plane.Normal.IsEqual(Vector3dT(0, 0, 1), 1e-9) && std::fabs(Bevel.Plane.Dist - 100) < 1e-6);
        }
        EXPECT_TRUE(HasX);
        EXPECT_TRUE(HasZ);
        EXPECT_TRUE(Brush.BB.Max.IsEqual(Vector3dT(100, 100, 100), 1e-6));
    }

    TEST_F(CollisionModelStaticTest, MeshCellsBecomeQuadsOrTriangles)
    {
        struct CaseT
        {
            const char*   Name;
            Vector3dT     Offset;      // added to P10 of the first cell (row 1, column 0)
            unsigned long Quads;
            unsigned long Triangles;
        };
        // Mesh[3] belongs to the first cell only, so the second cell stays a quad in each case.
        // For these 10 x 10 cells the limit lies above 1.9 and no higher than 2.0, where the first
        // cell is cut in two: 1 quad and 2 triangles.
        const CaseT Cases[] = {
            { "flat",             Vector3dT(0, 0, 0),   2, 0 },
            { "bent by 1.9",      Vector3dT(0, 0, 1.9), 2, 0 },
            { "bent by 2.0",      Vector3dT(0, 0, 2.0), 1, 2 },
        };

        for (const CaseT& C : Cases)
        {
            ArrayT<Vector3dT> Mesh = FlatGrid(3, 2, 10);
            Mesh[3] = Mesh[3] + C.Offset;
            const ModelT Model(3, 2, Mesh, Stone);

            unsigned long Quads = 0, Triangles = 0;
            for (unsigned long i = 0; i < Model.GetPolygons().Size(); i++)
                (Model.GetPolygons()[i].IsTriangle() ? Triangles : Quads)++;
            EXPECT_EQ(Quads, C.Quads) << C.Name;
            EXPECT_EQ(Triangles, C.Triangles) << C.Name;
            EXPECT_EQ(Model.GetVertices().Size(), 6u) << C.Name;
            EXPECT_EQ(Model.GetName(), "custom mesh model");
        }
    }

    TEST_F(CollisionModelStaticTest, MeshCellWithCollinearFirstTriangleKeepsTheOther)
    {
        // P00, P01 and P11 on the x axis; P10 above.
        ArrayT<Vector3dT> Mesh;
        Mesh.PushBack(Vector3dT(0, 0, 0));
        Mesh.PushBack(Vector3dT(10, 0, 0));
        Mesh.PushBack(Vector3dT(0, 10, 0));
        Mesh.PushBack(Vector3dT(20, 0, 0));
        // The cell is cut along P00-P11. The half with P01 has no area and so no usable plane;
        // only the other half is stored. Its indices follow the mesh order: P11 is 1 * 2 + 1 = 3,
        // P10 is 1 * 2 + 0 = 2.
        const ModelT Model(2, 2, Mesh, Stone);

        ASSERT_EQ(Model.GetPolygons().Size(), 1u);
        const ModelT::PolygonT& Tri = Model.GetPolygons()[0];
        EXPECT_TRUE(Tri.IsTriangle());
        EXPECT_EQ(Tri.Vertices[0], 0u);   // P00, P11, P10
        EXPECT_EQ(Tri.Vertices[1], 3u);
        EXPECT_EQ(Tri.Vertices[2], 2u);
    }

    TEST_F(CollisionModelStaticTest, MeshShorterThanItsSizeOrWithoutMaterialBuildsWhatItHolds)
    {
        // Unusual arguments give a smaller model, not a failure. Six points fill two rows of
        // three, hence one row of two cells even if a height of 5 is claimed.
        const ArrayT<Vector3dT> Mesh = FlatGrid(3, 2, 10);
        EXPECT_EQ(ModelT(3, 5, Mesh, Stone).GetPolygons().Size(), 2u);   // only the two rows there are
        EXPECT_EQ(ModelT(3, 2, Mesh, nullptr).GetPolygons().Size(), 0u);
        EXPECT_FALSE(ModelT(0, 2, Mesh, Stone).GetBoundingBox().IsInited());
    }

    // A height-field mesh of 100 352 triangles (every cell bent), as large as real assets get:
    // within the model's limits, with a split tree that a ray finds a cell through.
    TEST_F(CollisionModelStaticTest, HundredThousandTriangleHeightFieldBuilds)
    {
        // 225 points per side make 224 * 224 = 50 176 cells of two triangles each. The heights
        // alternate between 0 and 50 like a chessboard, so neighbouring corners differ by 50, far
        // more than a cell may bend and stay a quad.
        constexpr unsigned long Side = 225;
        ArrayT<Vector3dT> Mesh;
        for (unsigned long r = 0; r < Side; r++)
            for (unsigned long c = 0; c < Side; c++) Mesh.PushBack(Vector3dT(c * 100.0, r * 100.0, (r + c) % 2 * 50.0));

        const ModelT Model(Side, Side, Mesh, Stone);
        EXPECT_EQ(Model.GetPolygons().Size(), 2 * (Side - 1) * (Side - 1));
        ASSERT_FALSE(Model.GetRootNode()->IsLeaf());

        TraceHitT Hit;   // from below: the mesh faces down
        // The ray rises through the cell at row 112, column 112, 50 units into it in x but 30 in
        // y, which keeps it off both diagonals. The surface there lies between z = 0 and z = 50,
        // hence the two bounds. On a diagonal the height could be 0, and stopping short of it
        // would end below 2000 / 4000.
        Model.TraceRay(Vector3dT(11250, 11230, -2000), Vector3dT(0, 0, 4000), MaterialT::Clip_AllBlocking, Hit);
        EXPECT_GT(Hit.Fraction, 2000 / 4000.0);
        EXPECT_LT(Hit.Fraction, 2050 / 4000.0);
    }

    TEST_F(CollisionModelStaticTest, PatchesClipByTheirMaterial)
    {
        // A flat 3 x 3 patch, 100 units wide: its mesh collapses to one quad.
        const auto MakePatch = [](MaterialT* Material, int Subdivs)
        {
            MapSourcePatchT Patch;
            Patch.Width = Patch.Height = 3;
            Patch.SubdivsHorz = Patch.SubdivsVert = Subdivs;
            Patch.Material = Material;
            for (int r = 0; r < 3; r++)
                for (int c = 0; c < 3; c++)
                    for (const float v : { c * 50.0f, r * 50.0f, 0.0f, 0.0f, 0.0f }) Patch.ControlPoints.PushBack(v);
            return Patch;
        };

        struct CaseT
        {
            const char*   Name;
            MaterialT*    Material;
            int           Subdivs;
            unsigned long Polygons;
        };
        // What the material clips decides whether a patch is stored, not how it is subdivided. A
        // patch that is only a trigger yields no polygon, unlike a trigger brush, which the model
        // keeps.
        const CaseT Cases[] = {
            { "by error",          Stone,    0, 1 },
            { "by counts",         Stone,    4, 1 },   // flat rows and columns are removed again
            { "radiance only",     Radiance, 0, 0 },
            { "trigger only",      Trigger,  0, 0 },
            { "players",           Players,  0, 1 },
        };

        for (const CaseT& C : Cases)
        {
            MapSourceEntityT Entity;
            Entity.Patches.PushBack(MakePatch(C.Material, C.Subdivs));
            const ModelT Model(Entity, {}, true);

            ASSERT_EQ(Model.GetPolygons().Size(), C.Polygons) << C.Name;
            if (C.Polygons == 1) { EXPECT_FALSE(Model.GetPolygons()[0].IsTriangle()) << C.Name; }
        }
    }

    TEST_F(CollisionModelStaticTest, SmallModelSplitsOnlyWhenANodeHoldsMoreThanAHundredPolygons)
    {
        const ModelT Hundred(11, 11, FlatGrid(11, 11, 10), Stone);
        ASSERT_EQ(Hundred.GetPolygons().Size(), 100u);
        EXPECT_TRUE(Hundred.GetRootNode()->IsLeaf());

        // 101 quads of 5 units in a row: split at the quad border nearest the middle (250 and 255
        // are equally near; 250 comes first), then each half holds few enough.
        const ModelT Row(102, 2, FlatGrid(102, 2, 5), Stone);
        ASSERT_EQ(Row.GetPolygons().Size(), 101u);
        const ModelT::NodeT* Root = Row.GetRootNode();
        ASSERT_FALSE(Root->IsLeaf());
        EXPECT_EQ(Root->Axis, 0);
        // The row is 505 wide with its middle at 252.5, so both borders are 2.5 away. The
        // comparison can be exact, as 50 * 5 is computed without rounding.
        EXPECT_EQ(Root->Dist, 250.0);
        EXPECT_EQ(Root->Polygons.Size(), 0u);
        EXPECT_TRUE(Root->Children[0]->IsLeaf());
        EXPECT_TRUE(Root->Children[1]->IsLeaf());
        // Children[0] is the side above the plane: (505 - 250) / 5 = 51 quads, against 250 / 5 =
        // 50 below it. The sum is 101, so the quads that merely touch the plane are not stored on
        // both sides.
        EXPECT_EQ(Root->Children[0]->Polygons.Size(), 51u);
        EXPECT_EQ(Root->Children[1]->Polygons.Size(), 50u);
        EXPECT_EQ(Root->Children[0]->Parent, Root);
    }

    TEST_F(CollisionModelStaticTest, LargeModelSplitsOnlyWhereBothHalvesAreWide)
    {
        const auto Model = [&](double x0, double x1)
        {
            MapSourceEntityT Entity;
            Entity.Brushes.PushBack(MakeBoxBrush(Box(0, 0, 0, 100, 100, 100), Stone));
            Entity.Brushes.PushBack(MakeBoxBrush(Box(x0, 0, 0, x1, 100, 100), Stone));
            return std::make_unique<ModelT>(Entity, ArrayT<CollTerrainRefT>(), true);
        };

        EXPECT_TRUE(Model(900, 1200)->GetRootNode()->IsLeaf());   // 900 would leave 300 on one side

        // A plane at 600 leaves 600 on each side, which is wide enough where 300 was not. Two
        // brushes suffice for this split, so here it is the width that decides, not the number of
        // elements.
        const auto Split = Model(600, 1200);
        ASSERT_FALSE(Split->GetRootNode()->IsLeaf());
        EXPECT_EQ(Split->GetRootNode()->Axis, 0);
        EXPECT_NEAR(Split->GetRootNode()->Dist, 600.0, 1e-6);
    }

    TEST_F(CollisionModelStaticTest, ElementsAreStoredWhereTheyOverlapAllLeaves)
    {
        // The model spans 0 to 2400 along x, so the first split looks for a face near 1200 and the
        // second, within 1200 to 2400, near 1800. Brushes 3 and 4 supply faces exactly there.
        MapSourceEntityT Entity;
        for (const BoundingBox3dT& B : { Box(0, 0, 0, 2400, 100, 100),       // 0: the whole model
                                         Box(0, 0, 0, 100, 100, 100),        // 1: far back
                                         Box(2300, 0, 0, 2400, 100, 100),    // 2: far front
                                         Box(1190, 0, 0, 1200, 100, 100),    // 3: ends at the first split
                                         Box(1700, 0, 0, 1800, 100, 100),    // 4: ends at the second split
                                         Box(1750, 0, 0, 1850, 100, 100),    // 5: straddles the second split
                                         Box(1100, 0, 0, 1300, 100, 100) })  // 6: straddles the first split
            Entity.Brushes.PushBack(MakeBoxBrush(B, Stone));
        const ModelT Model(Entity, {}, true);

        const auto Indices = [&](const ModelT::NodeT* Node)
        {
            std::set<long> Set;
            // Nodes store pointers into the model's own brush array, so the distance from the
            // first brush is the index in the list above. The set makes the comparison independent
            // of the order of storage.
            for (unsigned long i = 0; i < Node->Brushes.Size(); i++) Set.insert(Node->Brushes[i] - &Model.GetBrushes()[0]);
            return Set;
        };

        const ModelT::NodeT* Root = Model.GetRootNode();
        ASSERT_FALSE(Root->IsLeaf());
        EXPECT_NEAR(Root->Dist, 1200.0, 1e-6);
        const ModelT::NodeT* Front = Root->Children[0];
        const ModelT::NodeT* Back  = Root->Children[1];
        ASSERT_FALSE(Front->IsLeaf());
        EXPECT_NEAR(Front->Dist, 1800.0, 1e-6);
        // No second split here: the brush faces at 100, 1100 and 1190 would each leave a strip at
        // most 100 wide.
        EXPECT_TRUE(Back->IsLeaf());

        // Brush 5 reaches into both leaves below the front child, so it is stored there once;
        // brush 6 reaches into the back leaf and one front leaf, so it is stored in both.
        EXPECT_EQ(Indices(Root), (std::set<long>{ 0 }));
        EXPECT_EQ(Indices(Front), (std::set<long>{ 5 }));
        EXPECT_EQ(Indices(Front->Children[0]), (std::set<long>{ 2 }));
        // Touching a plane is not overlapping: brush 4 ends exactly at 1800 and is stored only
        // behind it, as brush 3 is at 1200.
        EXPECT_EQ(Indices(Front->Children[1]), (std::set<long>{ 4, 6 }));
        EXPECT_EQ(Indices(Back), (std::set<long>{ 1, 3, 6 }));
        EXPECT_EQ(CountLeaves(Root), 3u);
    }

    TEST_F(CollisionModelStaticTest, EmptyModelKeepsTheUninitialisedBox)
    {
        // Even an empty model has a root node, so a walk down the tree can start without a special
        // case. The bounding box needs an IsInited() check before its corners are used.
        const ModelT Model(MapSourceEntityT(), {}, true);
        EXPECT_FALSE(Model.GetBoundingBox().IsInited());
        EXPECT_EQ(Model.GetAllContents(), 0u);
        EXPECT_TRUE(Model.GetRootNode()->IsLeaf());
    }

    TEST(ItemPoolTest, RunsComeFromDoublingBlocksAndNeverMove)
    {
        ItemPoolT<int> Pool;
        EXPECT_EQ(Pool.Alloc(0), nullptr);

        int* First = Pool.Alloc(5);
        int* Second = Pool.Alloc(3);
        EXPECT_EQ(Second, First + 5);       // the first block holds 8
        int* Third = Pool.Alloc(1);         // a new block of 16
        int* Fourth = Pool.Alloc(15);
        EXPECT_EQ(Fourth, Third + 1);
        // The second block is full as well, 1 + 15 = 16. A run has to lie in one block, so the
        // next size, 32, is doubled until 100 items fit. The 28 after them fill that block up: 100
        // + 28 = 128.
        int* Big = Pool.Alloc(100);          // 32 doubled to 128
        int* Next = Pool.Alloc(28);
        EXPECT_EQ(Next, Big + 100);
        // Writing through the oldest pointer now relies on later blocks leaving earlier runs in
        // place. A pool that moved its items to grow would leave First dangling.
        First[0] = 1;
        Big[99] = 2;
        EXPECT_EQ(First[0], 1);
    }
}
