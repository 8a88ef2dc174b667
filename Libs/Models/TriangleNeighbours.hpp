#ifndef ZN_MODELS_TRIANGLE_NEIGHBOURS_HPP
#define ZN_MODELS_TRIANGLE_NEIGHBOURS_HPP

#include <cstdint>
#include <vector>

namespace zn::Models
{
    // Beyond this many triangles looked at for the corners of a mesh, it is refused: no real
    // model comes near it, and one vertex in every triangle would take quadratic time.
    constexpr uint64_t MaxCornerChecks = uint64_t(1) << 26;

    // The triangles that use each vertex, each once, in ascending order, of triangles given as
    // three vertex indices each (all below NumVertices).
    class VertexTrianglesT
    {
    public:
        VertexTrianglesT(const std::vector<uint32_t>& Corners, uint32_t NumVertices);

        // How many triangles a look at every corner's vertex visits.
        uint64_t CountCornerChecks(const std::vector<uint32_t>& Corners) const;

        template<class FuncT> void ForEach(uint32_t v, FuncT Func) const
        {
            for (uint32_t i = Start[v]; i < Start[v + 1]; i++) Func(Uses[i]);
        }

    private:
        std::vector<uint32_t> Start;   // per vertex, plus one at the end
        std::vector<uint32_t> Uses;
    };

    // The neighbours of such triangles: across edge k (corner k to k + 1) the triangle whose
    // edge runs the other way, -1 for none, -2 when more than two triangles share the edge.
    // Neighbours holds three entries per triangle afterwards. False (Neighbours unset) when the
    // search would look at more than MaxCornerChecks triangles.
    bool FindTriangleNeighbours(const std::vector<uint32_t>& Corners, uint32_t NumVertices, std::vector<int32_t>& Neighbours);
}

#endif
