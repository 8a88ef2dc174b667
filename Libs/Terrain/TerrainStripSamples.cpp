// The layout of what the strip's refinement reads of the grid: the height, error and radius of
// each vertex it may test, in the order it tests them (see StripSamples).
#include "Terrain/Terrain.hpp"
#include "Terrain/TerrainBaseMesh.hpp"

using namespace zn::TerrainBaseMesh;

TerrainT::StripNodeT TerrainT::TopNode(uint32_t t) const
{
    return StripNodeT{t * (StripTopSize >> 1), t * ((StripTopSize + 1) >> 1), StripTopSize};
}

void TerrainT::BuildStripSamples()
{
    // The refinement tests the children of a triangle on Level L (2 for the base triangles, one
    // more for each generation below) while L + 1 < NumLevels: NumLevels - 3 generations, the
    // base triangles first. The children of the last one are the finest level's vertices.
    const uint32_t Levels = NumLevels > 3 ? NumLevels - 3 : 0;
    StripTopSize = (uint32_t(1) << Levels) - 1;
    StripSamples.assign(2 * size_t(StripTopSize >> 1) * 8, StripSampleT{});
    StripFinestZ.assign(2 * size_t((StripTopSize + 1) >> 1) * 8, 0.0f);
    if (StripTopSize == 0) return;

    for (uint32_t t = 0; t < 8; t++)
    {
        int32_t A[2], P[2], Q[2];
        BasePlace(Top[t].A, int32_t(SideLength - 1), A[0], A[1]);
        BasePlace(Top[t].P, int32_t(SideLength - 1), P[0], P[1]);
        BasePlace(Top[t].Q, int32_t(SideLength - 1), Q[0], Q[1]);
        BuildStripSamples(A[0], A[1], P[0], P[1], Q[0], Q[1], TopNode(t));
    }
}

// The triangle of apex A and hypotenuse P-Q: its children are (apex mid(P, Q); P, A) and
// (apex mid(P, Q); A, Q), split by mid(P, A) and mid(A, Q).
void TerrainT::BuildStripSamples(int32_t ACol, int32_t ARow, int32_t PCol, int32_t PRow, int32_t QCol, int32_t QRow, StripNodeT Node)
{
    const VertexT& C1 = GetVertex((PCol + ACol) / 2, (PRow + ARow) / 2);
    const VertexT& C2 = GetVertex((ACol + QCol) / 2, (ARow + QRow) / 2);

    if (Node.Size == 1)
    {
        StripFinestZ[2 * size_t(Node.Finest)]     = C1.z;
        StripFinestZ[2 * size_t(Node.Finest) + 1] = C2.z;
        return;
    }

    StripSamples[2 * size_t(Node.Inner)]     = StripSampleT{C1.z, C1.Error, C1.Radius};
    StripSamples[2 * size_t(Node.Inner) + 1] = StripSampleT{C2.z, C2.Error, C2.Radius};

    const int32_t BCol = (PCol + QCol) / 2, BRow = (PRow + QRow) / 2;
    BuildStripSamples(BCol, BRow, PCol, PRow, ACol, ARow, Node.First());
    BuildStripSamples(BCol, BRow, ACol, ARow, QCol, QRow, Node.Second());
}
