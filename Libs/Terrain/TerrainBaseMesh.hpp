#ifndef ZN_TERRAIN_TERRAIN_BASE_MESH_HPP
#define ZN_TERRAIN_TERRAIN_BASE_MESH_HPP

// The 13 vertices and 8 triangles of the coarsest mesh of every terrain strip, from which the
// refinement starts; shared by the strip and by the layout of what the strip reads.
#include <cstdint>

namespace zn::TerrainBaseMesh
{
    // The 13 vertices of the base mesh, as multiples of a quarter of the side: the corners, the
    // centre, the edge midpoints and the quadrant centres.
    enum BaseE { LowLow, HighLow, LowHigh, HighHigh, Centre, EdgeLowY, EdgeHighX, EdgeHighY, EdgeLowX, QuadLL, QuadHL, QuadLH, QuadHH, NumBase };
    constexpr int BaseQuarters[NumBase][2] =
    {
        {0, 0}, {4, 0}, {0, 4}, {4, 4}, {2, 2}, {2, 0}, {4, 2}, {2, 4}, {0, 2}, {1, 1}, {3, 1}, {1, 3}, {3, 3},
    };

    // The eight triangles of the base mesh, around the centre from the low-x edge: apex A, split
    // vertex B, the ends P and Q of the hypotenuse, the parity flags and the vertex that joins
    // each to the next.
    struct TopTriangleT
    {
        BaseE A, B, P, Q;
        bool  p, q;
        BaseE Joint;
    };

    constexpr TopTriangleT Top[8] =
    {
        {EdgeLowX,  QuadLL, LowLow,   Centre,   false, true,  Centre},
        {EdgeLowX,  QuadLH, Centre,   LowHigh,  true,  false, LowHigh},
        {EdgeHighY, QuadLH, LowHigh,  Centre,   false, true,  Centre},
        {EdgeHighY, QuadHH, Centre,   HighHigh, true,  false, HighHigh},
        {EdgeHighX, QuadHH, HighHigh, Centre,   false, true,  Centre},
        {EdgeHighX, QuadHL, Centre,   HighLow,  true,  false, HighLow},
        {EdgeLowY,  QuadHL, HighLow,  Centre,   false, true,  Centre},
        {EdgeLowY,  QuadLL, Centre,   LowLow,   true,  false, LowLow},
    };

    // The grid place of a base vertex on a grid of side Side1 + 1; a quarter is rounded down, so
    // on a 3 x 3 grid the quadrant centres fall onto the low corner.
    inline void BasePlace(BaseE V, int32_t Side1, int32_t& Col, int32_t& Row)
    {
        const int32_t b = Side1 / 2, c = b / 2;
        const int32_t ByQuarters[5] = {0, c, b, b + c, Side1};
        Col = ByQuarters[BaseQuarters[V][0]];
        Row = ByQuarters[BaseQuarters[V][1]];
    }
}

#endif
