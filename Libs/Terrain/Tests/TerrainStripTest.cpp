// The view-dependent strip: what it covers, that it has no cracks, how it grows as the viewer
// comes closer, the geomorphed heights, the frustum and the shared strip.
#include "Terrain/Terrain.hpp"
#include "TerrainFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace
{
    using StripT = ArrayT<Vector3T<float>>;
    using GridPosT = std::pair<int, int>;   // column, row

    // The node's view factors (about 175.88 and two thirds of it), every frustum plane far away.
    TerrainT::ViewInfoT ViewFrom(const Vector3T<float>& Viewer)
    {
        TerrainT::ViewInfoT View{};
        View.cull   = true;
        View.nu     = 175.88f;
        View.nu_min = View.nu * 2 / 3;
        View.nu_max = View.nu;
        View.viewer = Viewer;
        for (Plane3T<float>& P : View.planes) P = Plane3T<float>(Vector3T<float>(0, 0, 1), 1e9f);
        return View;
    }

    // A hilly 2^n + 1 grid over Width x Width units, up to 2000 units high.
    TerrainT Hills(unsigned long Side, float Width)
    {
        return MakeTerrain(Side, MakeBox(0, 0, 0, Width, Width, 2000), [Side](unsigned long Col, unsigned long Row)
        {
            const double u = double(Col) / double(Side - 1), v = double(Row) / double(Side - 1);
            const double h = 0.5 + 0.25 * std::sin(11 * u + 3 * v) + 0.2 * std::cos(17 * v - 5 * u) + 0.05 * std::sin(61 * u * v);
            return (unsigned short)(std::clamp(h, 0.0, 1.0) * 65535);
        });
    }

    GridPosT GridPos(const TerrainT& T, const Vector3T<float>& V)
    {
        const BoundingBox3T<float>& B = T.GetBox();
        const float Last = float(T.GetSideLength() - 1);
        return {int(std::lround((V.x - B.Min.x) / (B.Max.x - B.Min.x) * Last)),
                int(std::lround((V.y - B.Min.y) / (B.Max.y - B.Min.y) * Last))};
    }

    bool IsBase(const TerrainT& T, GridPosT G)
    {
        const int s = int(T.GetSideLength() - 1), b = s / 2, c = b / 2, d = b + c;
        const std::set<GridPosT> Base = {{0, 0}, {s, 0}, {0, s}, {s, s}, {b, b}, {b, 0}, {s, b}, {b, s}, {0, b}, {c, c}, {d, c}, {c, d}, {d, d}};
        return Base.count(G) > 0;
    }

    // The ends of the edge that a vertex splits: axis-aligned for edge midpoints, and for square
    // centres the diagonal of the checkerboard.
    std::pair<GridPosT, GridPosT> SplitEnds(GridPosT G)
    {
        const auto [c, r] = G;
        const int  a      = (c | r) & -(c | r);   // the level's half-width: the lowest set bit
        if (c % (2 * a) == 0) return {{c, r - a}, {c, r + a}};
        if (r % (2 * a) == 0) return {{c - a, r}, {c + a, r}};
        const int i = (c - a) / (2 * a), j = (r - a) / (2 * a);
        if ((i + j) % 2 == 0) return {{c - a, r - a}, {c + a, r + a}};
        return {{c - a, r + a}, {c + a, r - a}};
    }

    struct TriangleT { Vector3T<float> V[3]; };

    float SignedArea(const Vector3T<float>& a, const Vector3T<float>& b, const Vector3T<float>& c)
    {
        return ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }

    // The triangles of the strip with the usual rule (odd ones with their first two swapped),
    // without those of no area.
    std::vector<TriangleT> Triangles(const StripT& S)
    {
        std::vector<TriangleT> Out;
        for (unsigned long k = 0; k + 2 < S.Size(); k++)
        {
            TriangleT T = k % 2 == 0 ? TriangleT{{S[k], S[k + 1], S[k + 2]}} : TriangleT{{S[k + 1], S[k], S[k + 2]}};
            if (SignedArea(T.V[0], T.V[1], T.V[2]) != 0) Out.push_back(T);
        }
        return Out;
    }

    std::set<GridPosT> GridPositions(const TerrainT& T, const StripT& S)
    {
        std::set<GridPosT> Out;
        for (unsigned long k = 0; k < S.Size(); k++) Out.insert(GridPos(T, S[k]));
        return Out;
    }

    // Every point of the terrain lies in exactly one triangle, and every triangle runs clockwise
    // seen from above. The sample points avoid all grid lines and diagonals.
    void ExpectCoversOnce(const TerrainT& T, const StripT& S)
    {
        const std::vector<TriangleT> Tris = Triangles(S);
        const unsigned long          Cells = T.GetSideLength() - 1;
        const float                  Cell  = (T.GetBox().Max.x - T.GetBox().Min.x) / float(Cells);

        for (const TriangleT& Tri : Tris) ASSERT_LT(SignedArea(Tri.V[0], Tri.V[1], Tri.V[2]), 0);

        for (unsigned long i = 0; i < Cells; i++)
            for (unsigned long j = 0; j < Cells; j++)
                for (const auto& [fx, fy] : {std::pair{0.3f, 0.61f}, {0.77f, 0.2f}})
                {
                    const Vector3T<float> P(T.GetBox().Min.x + (float(i) + fx) * Cell, T.GetBox().Min.y + (float(j) + fy) * Cell, 0);
                    int Covering = 0;
                    for (const TriangleT& Tri : Tris)
                        if (SignedArea(Tri.V[0], Tri.V[1], P) <= 0 && SignedArea(Tri.V[1], Tri.V[2], P) <= 0 && SignedArea(Tri.V[2], Tri.V[0], P) <= 0)
                            Covering++;
                    ASSERT_EQ(Covering, 1) << "cell " << i << "," << j;
                }
    }

    // No cracks: each vertex has one height wherever it occurs, each edge inside the terrain
    // belongs to two triangles (no vertex lies in the middle of a neighbour's edge) and each
    // edge on the border to one.
    void ExpectWatertight(const TerrainT& T, const StripT& S)
    {
        std::map<GridPosT, float> Heights;
        for (unsigned long k = 0; k < S.Size(); k++)
        {
            const auto [It, New] = Heights.emplace(GridPos(T, S[k]), S[k].z);
            ASSERT_EQ(It->second, S[k].z);
        }

        std::map<std::pair<GridPosT, GridPosT>, int> Edges;
        for (const TriangleT& Tri : Triangles(S))
            for (int e = 0; e < 3; e++)
            {
                const GridPosT U = GridPos(T, Tri.V[e]), V = GridPos(T, Tri.V[(e + 1) % 3]);
                Edges[std::minmax(U, V)]++;
            }

        const int s = int(T.GetSideLength() - 1);
        for (const auto& [Edge, Count] : Edges)
        {
            const auto& [U, V] = Edge;
            const bool OnBorder = (U.first == V.first && (U.first == 0 || U.first == s)) || (U.second == V.second && (U.second == 0 || U.second == s));
            ASSERT_EQ(Count, OnBorder ? 1 : 2) << U.first << "," << U.second << " - " << V.first << "," << V.second;
        }
    }
}

TEST(TerrainStrip, FarViewerGetsTheBaseMesh)
{
    TerrainT T = Hills(9, 8000);
    const StripT& S = T.ComputeStrip(ViewFrom(Vector3T<float>(4000, 4000, 1e9f)));

    // Two at the start, three for each of the eight base triangles.
    const GridPosT Expected[26] =
    {
        {0, 0}, {0, 0}, {2, 2}, {0, 4}, {4, 4}, {0, 4}, {2, 6}, {0, 8}, {2, 6}, {4, 8}, {4, 4}, {4, 8}, {6, 6},
        {8, 8}, {6, 6}, {8, 4}, {4, 4}, {8, 4}, {6, 2}, {8, 0}, {6, 2}, {4, 0}, {4, 4}, {4, 0}, {2, 2}, {0, 0},
    };
    ASSERT_EQ(S.Size(), 26u);
    for (unsigned long k = 0; k < 26; k++)
    {
        EXPECT_EQ(GridPos(T, S[k]), Expected[k]) << k;
        EXPECT_EQ(S[k].z, T.GetVertex(Expected[k].first, Expected[k].second).z) << k;   // never geomorphed
    }
    ExpectCoversOnce(T, S);
    ExpectWatertight(T, S);
}

TEST(TerrainStrip, ThreeByThreeIsOnlyTheBase)
{
    TerrainT T = Hills(3, 200);
    const StripT& S = T.ComputeStrip(ViewFrom(Vector3T<float>(100, 100, 1500)));

    EXPECT_EQ(S.Size(), 26u);
    EXPECT_EQ(Triangles(S).size(), 8u);   // the two triangles of each cell; all others have no area
    ExpectCoversOnce(T, S);
    ExpectWatertight(T, S);
}

TEST(TerrainStrip, ViewerOnAFiveByFiveUsesEveryVertex)
{
    // Heights that bend along every edge, so that each finest vertex has an error.
    TerrainT T = MakeTerrain(5, MakeBox(0, 0, 0, 400, 400, 65535), [](unsigned long Col, unsigned long Row) { return (Col * Col * 3 + Row * Row * 5 + Col * Row) % 7 * 1000; });
    const StripT& S = T.ComputeStrip(ViewFrom(Vector3T<float>(150, 250, 1200)));

    EXPECT_EQ(GridPositions(T, S).size(), 25u);
    EXPECT_EQ(Triangles(S).size(), 32u);
    ExpectCoversOnce(T, S);
    ExpectWatertight(T, S);
}

TEST(TerrainStrip, RefinementGrowsAsTheViewerComesCloser)
{
    TerrainT T = Hills(33, 32000);

    std::set<GridPosT> Before;
    size_t             First = 0;
    for (const float Height : {3e6f, 1e6f, 3e5f, 1e5f, 3e4f, 1e4f, 3e3f})
    {
        SCOPED_TRACE(Height);
        const StripT& S = T.ComputeStrip(ViewFrom(Vector3T<float>(12000, 19000, Height)));
        ExpectCoversOnce(T, S);
        ExpectWatertight(T, S);

        const std::set<GridPosT> Now = GridPositions(T, S);
        EXPECT_TRUE(std::includes(Now.begin(), Now.end(), Before.begin(), Before.end()));   // nothing drops out
        if (First == 0) First = Now.size();
        Before = Now;
    }
    EXPECT_EQ(First, 13u);
    EXPECT_GT(Before.size(), 5 * First);
}

TEST(TerrainStrip, GeomorphedHeightsLieBetweenTheParentEdgeAndTheTrueHeight)
{
    TerrainT T = Hills(33, 32000);

    int Morphed = 0;
    for (const Vector3T<float>& Viewer : {Vector3T<float>(16000, 16000, 40000), Vector3T<float>(3000, 9000, 12000), Vector3T<float>(30000, 500, 3000)})
    {
        const StripT& S = T.ComputeStrip(ViewFrom(Viewer));

        std::map<GridPosT, float> Heights;
        for (unsigned long k = 0; k < S.Size(); k++) Heights[GridPos(T, S[k])] = S[k].z;

        for (const auto& [G, z] : Heights)
        {
            const float TrueZ = T.GetVertex(G.first, G.second).z;
            if (IsBase(T, G))
            {
                EXPECT_EQ(z, TrueZ);
                continue;
            }

            // The ends of its split edge are in the strip too (a vertex is used only after them).
            const auto [U, V] = SplitEnds(G);
            ASSERT_TRUE(Heights.count(U) && Heights.count(V));
            const float MorphZ = (Heights[U] + Heights[V]) / 2;
            EXPECT_GE(z, std::min(TrueZ, MorphZ) - 0.01f);
            EXPECT_LE(z, std::max(TrueZ, MorphZ) + 0.01f);
            if (std::fabs(z - TrueZ) > 1 && std::fabs(z - MorphZ) > 1) Morphed++;
        }
    }
    EXPECT_GT(Morphed, 0);   // some vertices are caught in the middle of their blend

    // Right by the viewer a vertex has its true height.
    const TerrainT::VertexT& V = T.GetVertex(5, 7);
    const StripT& S = T.ComputeStrip(ViewFrom(Vector3T<float>(V.x, V.y, V.z)));
    bool Found = false;
    for (unsigned long k = 0; k < S.Size(); k++)
        if (GridPos(T, S[k]) == GridPosT{5, 7})
        {
            EXPECT_EQ(S[k].z, V.z);
            Found = true;
        }
    EXPECT_TRUE(Found);
}

TEST(TerrainStrip, VerticesFarOutsideTheFrustumAreDropped)
{
    TerrainT T = Hills(33, 32000);
    const Vector3T<float> Viewer(16000, 16000, 3000);

    TerrainT::ViewInfoT View = ViewFrom(Viewer);
    const size_t        All  = GridPositions(T, T.ComputeStrip(View)).size();

    // Everything beyond x = 16000 is outside plane 2.
    View.planes[2] = Plane3T<float>(Vector3T<float>(1, 0, 0), 16000);
    const StripT& S = T.ComputeStrip(View);
    ExpectCoversOnce(T, S);
    ExpectWatertight(T, S);

    const std::set<GridPosT> Culled = GridPositions(T, S);
    EXPECT_LT(Culled.size(), All);
    for (const GridPosT& G : Culled)
    {
        if (IsBase(T, G)) continue;
        const TerrainT::VertexT& V = T.GetVertex(G.first, G.second);
        EXPECT_LE(V.x - 16000, V.Radius + 450) << G.first << "," << G.second;
    }
}

TEST(TerrainStrip, EveryTerrainSharesOneStrip)
{
    TerrainT Small = Hills(3, 200);
    TerrainT Large = Hills(33, 32000);

    const StripT& First  = Small.ComputeStrip(ViewFrom(Vector3T<float>(0, 0, 1e9f)));
    const StripT& Second = Large.ComputeStrip(ViewFrom(Vector3T<float>(16000, 16000, 2000)));

    EXPECT_EQ(&First, &Second);
    EXPECT_GT(First.Size(), 26u);
    EXPECT_EQ(First[First.Size() - 1].x, 0);   // ends on the low corner of the large terrain
}

TEST(TerrainStrip, PositionsAreTheBoxSplitIntoEqualSteps)
{
    // x and y of every strip vertex are Min + (Max - Min) * k / (side - 1) of its column and row,
    // worked out in float exactly so, for a box given and for one found from the scaled grid.
    TerrainT Given = Hills(65, 33333);
    TerrainT Scaled;
    for (TerrainT* T : { &Given, &Scaled })
    {
        const StripT& S = T->ComputeStrip(ViewFrom(Vector3T<float>(T->GetBox().Max.x * 0.3f, T->GetBox().Max.y * 0.6f, 1500)));
        const BoundingBox3T<float>& B = T->GetBox();
        const float Last = float(T->GetSideLength() - 1);
        for (unsigned long k = 0; k < S.Size(); k++)
        {
            const GridPosT G = GridPos(*T, S[k]);
            EXPECT_EQ(S[k].x, B.Min.x + (B.Max.x - B.Min.x) * float(G.first) / Last) << k;
            EXPECT_EQ(S[k].y, B.Min.y + (B.Max.y - B.Min.y) * float(G.second) / Last) << k;
        }
    }
}
