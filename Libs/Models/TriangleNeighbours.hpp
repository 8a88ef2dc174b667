#ifndef ZN_MODELS_TRIANGLE_NEIGHBOURS_HPP
#define ZN_MODELS_TRIANGLE_NEIGHBOURS_HPP

#include <cstdint>
#include <vector>

namespace zn::Models
{
    // The neighbours of triangles given as three vertex indices each (all below NumVertices):
    // across edge k (corner k to k + 1) the triangle whose edge runs the other way, -1 for none,
    // -2 when more than two triangles share the edge. Neighbours holds three entries per
    // triangle afterwards. False (Neighbours unset) when the search would take far longer than
    // any real model needs, as when one vertex is in every triangle.
    bool FindTriangleNeighbours(const std::vector<uint32_t>& Corners, uint32_t NumVertices, std::vector<int32_t>& Neighbours);
}

#endif
