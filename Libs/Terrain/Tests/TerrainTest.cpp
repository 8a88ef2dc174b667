// The grid: sides, positions, errors and radii, and the collision quadtree.
#include "Terrain/Terrain.hpp"
#include "TerrainFixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    const float Inf = std::numeric_limits<float>::infinity();

    bool IsBase(const TerrainT& T, unsigned long Col, unsigned long Row)
    {
        const unsigned long s = T.GetSideLength() - 1;
        return ((Col == 0 || Col == s) && (Row == 0 || Row == s)) || (Col == s / 2 && Row == s / 2);
    }
}

TEST(Terrain, SidesMustBeAPowerOfTwoPlusOne)
{
    const struct { unsigned long Side; bool Ok; } Cases[] =
    {
        {0, false}, {1, false}, {2, false}, {3, true}, {4, false}, {5, true}, {6, false}, {9, true}, {10, false}, {17, true},
    };

    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Side);
        const std::vector<unsigned short> Heights(Case.Side * Case.Side + 1, 0);
        if (Case.Ok)
        {
            const TerrainT T(Heights.data(), Case.Side, MakeBox(0, 0, 0, 1, 1, 1));
            EXPECT_EQ(T.GetSideLength(), Case.Side);
            EXPECT_EQ(T.GetVertices().Size(), Case.Side * Case.Side);
        }
        else
        {
            EXPECT_THROW(TerrainT(Heights.data(), Case.Side, MakeBox(0, 0, 0, 1, 1, 1)), TerrainT::InitError);
        }
    }
}

TEST(Terrain, NumLevelsIsTwiceTheExponent)
{
    const struct { unsigned long Side; unsigned long Levels; } Cases[] = { {3, 2}, {5, 4}, {9, 6}, {33, 10} };

    for (const auto& Case : Cases)
    {
        const TerrainT T = MakeTerrain(Case.Side, MakeBox(0, 0, 0, 1, 1, 1), [](unsigned long, unsigned long) { return 0; });
        EXPECT_EQ(T.GetNumLevels(), Case.Levels) << Case.Side;
    }
}

TEST(Terrain, PositionsSpreadOverTheBoxRowMajor)
{
    // Column along x, row along y; 0..65535 onto the box's z range.
    const TerrainT T = MakeTerrain(5, MakeBox(-200, 100, 10, 200, 500, 1010),
                                   [](unsigned long Col, unsigned long Row) { return Col == 3 && Row == 1 ? 65535 : Col == 1 && Row == 2 ? 32768 : 0; });

    EXPECT_FLOAT_EQ(T.GetBox().Min.x, -200);
    EXPECT_FLOAT_EQ(T.GetBox().Max.z, 1010);

    const TerrainT::VertexT& V = T.GetVertices()[3 + 1 * 5];
    EXPECT_FLOAT_EQ(V.x, 100);
    EXPECT_FLOAT_EQ(V.y, 200);
    EXPECT_FLOAT_EQ(V.z, 1010);

    EXPECT_FLOAT_EQ(T.GetVertex(1, 2).z, 10 + 1000 * (32768.0f / 65535.0f));
    EXPECT_FLOAT_EQ(T.GetVertex(0, 0).z, 10);
    EXPECT_FLOAT_EQ(T.GetVertex(4, 4).x, 200);
    EXPECT_FLOAT_EQ(T.GetVertex(4, 4).y, 500);
}

TEST(Terrain, ThreeByThreeHasBaseVerticesAndEdgeMidpointsOnly)
{
    // Heights 0..8 (times 1000) in row-major order over a 2 x 2 unit box, z range 0..65.535.
    const TerrainT T = MakeTerrain(3, MakeBox(0, 0, 0, 2, 2, 65.535f),
                                   [](unsigned long Col, unsigned long Row) { return (Col + Row * 3) * 1000; });

    for (unsigned long Row = 0; Row < 3; Row++)
        for (unsigned long Col = 0; Col < 3; Col++)
        {
            const TerrainT::VertexT& V = T.GetVertex(Col, Row);
            if (IsBase(T, Col, Row))
            {
                EXPECT_EQ(V.Error, Inf);
                EXPECT_EQ(V.Radius, Inf);
            }
            else
            {
                EXPECT_EQ(V.Radius, 0);
            }
        }

    // Each midpoint against the mean of its edge's ends: a plane, so all 0 but for rounding.
    for (const auto& [Col, Row] : {std::pair{1ul, 0ul}, {0ul, 1ul}, {2ul, 1ul}, {1ul, 2ul}})
        EXPECT_NEAR(T.GetVertex(Col, Row).Error, 0, 1e-5) << Col << "," << Row;

    // Raise one midpoint: its error is its height above the mean of its edge's ends.
    const TerrainT U = MakeTerrain(3, MakeBox(0, 0, 0, 2, 2, 65535),
                                   [](unsigned long Col, unsigned long Row) { return Col == 1 && Row == 0 ? 5000 : Col == 0 && Row == 0 ? 2000 : 0; });
    EXPECT_FLOAT_EQ(U.GetVertex(1, 0).Error, 5000 - (2000 + 0) / 2.0f);
    EXPECT_FLOAT_EQ(U.GetVertex(0, 1).Error, 1000);   // between (0, 0) and (0, 2)
    EXPECT_FLOAT_EQ(U.GetVertex(2, 1).Error, 0);
}

TEST(Terrain, PlanarGridHasNoErrorButGrowingRadii)
{
    // A 5 x 5 grid on a slope (z = x) with unit cells.
    const TerrainT T = MakeTerrain(5, MakeBox(0, 0, 0, 4, 4, 65.535f), [](unsigned long Col, unsigned long) { return Col * 1000; });

    for (unsigned long Row = 0; Row < 5; Row++)
        for (unsigned long Col = 0; Col < 5; Col++)
        {
            if (!IsBase(T, Col, Row)) { EXPECT_NEAR(T.GetVertex(Col, Row).Error, 0, 1e-5) << Col << "," << Row; }
        }

    // Finest edge midpoints have no children; the finest square centres reach the four edge
    // midpoints around them (distance 1 in x/y, the slope adds to it in x); the coarser edge
    // midpoint (0, 2) reaches the centres (1, 1) and (1, 3).
    EXPECT_EQ(T.GetVertex(1, 0).Radius, 0);
    EXPECT_EQ(T.GetVertex(0, 3).Radius, 0);

    const float CentreRadius = std::sqrt(2.0f);   // the x neighbours, one unit along x and z
    EXPECT_NEAR(T.GetVertex(1, 1).Radius, CentreRadius, 1e-5);
    EXPECT_NEAR(T.GetVertex(3, 3).Radius, CentreRadius, 1e-5);
    EXPECT_NEAR(T.GetVertex(0, 2).Radius, std::sqrt(3.0f) + CentreRadius, 1e-5);
    EXPECT_GT(T.GetVertex(2, 0).Radius, T.GetVertex(1, 1).Radius);
}

TEST(Terrain, ErrorsAreNestedFromDescendants)
{
    // One bump at the finest level in a 9 x 9 grid: each ancestor's error is at least the bump's.
    const TerrainT T = MakeTerrain(9, MakeBox(0, 0, 0, 8, 8, 65535), [](unsigned long Col, unsigned long Row) { return Col == 3 && Row == 0 ? 800 : 0; });

    EXPECT_FLOAT_EQ(T.GetVertex(3, 0).Error, 800);
    EXPECT_FLOAT_EQ(T.GetVertex(3, 1).Error, 800);   // square centre above it
    EXPECT_FLOAT_EQ(T.GetVertex(2, 0).Error, 800);   // edge midpoint of the next level
    EXPECT_FLOAT_EQ(T.GetVertex(2, 2).Error, 800);
    EXPECT_FLOAT_EQ(T.GetVertex(4, 0).Error, 800);
    EXPECT_FLOAT_EQ(T.GetVertex(6, 6).Error, 0);     // far from the bump
    EXPECT_FLOAT_EQ(T.GetVertex(7, 0).Error, 0);
}

TEST(Terrain, SquareCentresSplitAlongACheckerboardOfDiagonals)
{
    // In a 9 x 9 grid, the centre (1, 3) lies in the second row of finest squares, so its split
    // runs from (0, 4) to (2, 2), unlike (1, 1), whose split runs from (0, 0) to (2, 2). Raising
    // (2, 4) with the edge midpoints of its square in line keeps every error around (1, 3) at 0
    // but its own, which is its height above the mean of (0, 4) and (2, 2).
    const TerrainT T = MakeTerrain(9, MakeBox(0, 0, 0, 8, 8, 65535), [](unsigned long Col, unsigned long Row)
    {
        if (Col == 2 && Row == 4) return 2000;
        if ((Col == 2 && Row == 3) || (Col == 1 && Row == 4) || (Col == 1 && Row == 3)) return 1000;
        return 0;
    });

    EXPECT_NEAR(T.GetVertex(1, 3).Error, 1000, 0.01);
    EXPECT_NEAR(T.GetVertex(1, 1).Error, 0, 0.01);
}

TEST(Terrain, DefaultIsAFlatThreeByThree)
{
    const TerrainT T;

    EXPECT_EQ(T.GetSideLength(), 3u);
    EXPECT_EQ(T.GetNumLevels(), 2u);
    EXPECT_FLOAT_EQ(T.GetVertex(0, 0).x, -1);
    EXPECT_FLOAT_EQ(T.GetVertex(2, 2).y, 1);
    for (unsigned long k = 0; k < 9; k++) EXPECT_EQ(T.GetVertices()[k].z, 0);
    EXPECT_FLOAT_EQ(T.GetBox().Min.x, -1);
    EXPECT_FLOAT_EQ(T.GetBox().Max.y, 1);
    EXPECT_EQ(T.GetTree().Size(), 5u);
}

TEST(Terrain, SmallTreeHasOneLeafPerCellInPostOrder)
{
    const TerrainT T = MakeTerrain(3, MakeBox(0, 0, 0, 2, 2, 65535), [](unsigned long Col, unsigned long Row) { return Col * 10 + Row * 100; });
    const ArrayT<TerrainT::TreeNodeT>& Tree = T.GetTree();

    ASSERT_EQ(Tree.Size(), 5u);
    const TerrainT::TreeNodeT& Root = Tree[4];
    EXPECT_EQ(Root.MinZ, 0);
    EXPECT_FLOAT_EQ(Root.MaxZ, 220);

    // low/low, low-x/high-y, high-x/low-y, high/high: cells 0, 2, 1, 3 with their z ranges.
    const struct { uint32_t Cell; float MinZ, MaxZ; } Leaves[] = { {0, 0, 110}, {2, 100, 210}, {1, 10, 120}, {3, 110, 220} };
    for (int q = 0; q < 4; q++)
    {
        EXPECT_EQ(Root.Child[q], q);
        const TerrainT::TreeNodeT& Leaf = Tree[q];
        EXPECT_EQ(Leaf.Child[0], -1);
        EXPECT_EQ(Leaf.FirstCell, Leaves[q].Cell);
        EXPECT_EQ(Leaf.LastCell, Leaves[q].Cell);
        EXPECT_FLOAT_EQ(Leaf.MinZ, Leaves[q].MinZ);
        EXPECT_FLOAT_EQ(Leaf.MaxZ, Leaves[q].MaxZ);
    }
}

TEST(Terrain, TreeStopsAtEightLevels)
{
    // 129 x 129 has single-cell leaves at depth 7; 257 x 257 has 2 x 2 cell leaves there.
    const struct { unsigned long Side; uint32_t LeafWidth; } Cases[] = { {129, 1}, {257, 2} };

    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Side);
        const TerrainT T = MakeTerrain(Case.Side, MakeBox(0, 0, 0, 1, 1, 1), [](unsigned long Col, unsigned long Row) { return (Col * 7 + Row * 13) % 1000; });
        const ArrayT<TerrainT::TreeNodeT>& Tree = T.GetTree();
        const uint32_t C = uint32_t(Case.Side - 1);

        EXPECT_EQ(Tree.Size(), 21845u);       // 1 + 4 + ... + 4^7
        EXPECT_EQ(Tree.Capacity(), 21845u);   // reserved up front, never regrown

        unsigned long Leaves = 0;
        for (unsigned long k = 0; k < Tree.Size(); k++)
        {
            const TerrainT::TreeNodeT& N = Tree[k];
            if (N.Child[0] != -1)
            {
                for (int q = 0; q < 4; q++) EXPECT_LT(N.Child[q], int32_t(k));   // children before parents
                continue;
            }
            Leaves++;
            EXPECT_EQ(N.LastCell % C - N.FirstCell % C + 1, Case.LeafWidth);
            EXPECT_EQ(N.LastCell / C - N.FirstCell / C + 1, Case.LeafWidth);
        }
        EXPECT_EQ(Leaves, 16384u);
    }
}

TEST(Terrain, AssignmentCopiesTheGridAndTree)
{
    TerrainT T;
    const TerrainT U = MakeTerrain(5, MakeBox(0, 0, 0, 4, 4, 65535), [](unsigned long Col, unsigned long Row) { return Col * 100 + Row; });
    T = U;

    EXPECT_EQ(T.GetSideLength(), 5u);
    EXPECT_EQ(T.GetNumLevels(), 4u);
    EXPECT_EQ(T.GetTree().Size(), U.GetTree().Size());
    EXPECT_EQ(T.GetVertex(3, 4).z, U.GetVertex(3, 4).z);
    EXPECT_EQ(T.GetVertex(1, 2).Radius, U.GetVertex(1, 2).Radius);
    EXPECT_EQ(T.GetBox().Max.x, 4);
}
