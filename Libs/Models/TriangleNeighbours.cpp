/*
 * Indexes which triangles use each vertex, then uses that index to find the triangle across each
 * edge. Two triangles match only if they run along the shared edge in opposite directions, so
 * neighbours must be wound alike. The index also tells in advance how long the search would take,
 * so that it can be refused before Neighbours is touched.
 */
#include "Models/TriangleNeighbours.hpp"

#include <numeric>

namespace
{
    // The first edge of triangle t that runs from vertex a to vertex b, or -1.
    int FindEdge(const std::vector<uint32_t>& Corners, uint32_t t, uint32_t a, uint32_t b)
    {
        for (int k = 0; k < 3; k++)
            if (Corners[3 * t + k] == a && Corners[3 * t + (k + 1) % 3] == b) return k;
        return -1;
    }

    // Calls Func(v, t) once for each distinct vertex of a triangle: corners 5, 5, 7 give 5 and 7.
    template<class FuncT> void ForEachUse(const std::vector<uint32_t>& Corners, FuncT Func)
    {
        for (uint32_t t = 0; t < Corners.size() / 3; t++)
            for (int c = 0; c < 3; c++)
            {
                const uint32_t v = Corners[3 * t + c];
                if ((c < 1 || v != Corners[3 * t]) && (c < 2 || v != Corners[3 * t + 1])) Func(v, t);
            }
    }
}

zn::Models::VertexTrianglesT::VertexTrianglesT(const std::vector<uint32_t>& Corners, uint32_t NumVertices)
    : Start(uint64_t(NumVertices) + 1, 0)
{
    // Counted one place higher, so that the sums make Start[v] the beginning of v's range: uses 2,
    // 1 become 0, 2, 3.
    ForEachUse(Corners, [&](uint32_t v, uint32_t) { Start[v + 1]++; });
    std::partial_sum(Start.begin(), Start.end(), Start.begin());

    Uses.resize(Start.back());
    // The next free place per vertex; Start itself must stay unchanged.
    std::vector<uint32_t> Fill(Start.begin(), Start.end() - 1);
    ForEachUse(Corners, [&](uint32_t v, uint32_t t) { Uses[Fill[v]++] = t; });
}

uint64_t zn::Models::VertexTrianglesT::CountCornerChecks(const std::vector<uint32_t>& Corners) const
{
    uint64_t Checks = 0;
    for (const uint32_t v : Corners) Checks += Start[v + 1] - Start[v];
    return Checks;
}

bool zn::Models::FindTriangleNeighbours(const std::vector<uint32_t>& Corners, uint32_t NumVertices, std::vector<int32_t>& Neighbours)
{
    const VertexTrianglesT Uses(Corners, NumVertices);
    if (Uses.CountCornerChecks(Corners) > MaxCornerChecks) return false;

    Neighbours.assign(Corners.size(), -1);
    for (uint32_t t = 0; t < Corners.size() / 3; t++)
        for (int k = 0; k < 3; k++)
        {
            const uint32_t a = Corners[3 * t + k];
            const uint32_t b = Corners[3 * t + (k + 1) % 3];

            Uses.ForEach(a, [&](uint32_t f)
            {
                if (f == t) return;
                const int j = FindEdge(Corners, f, b, a);
                if (j < 0) return;

                int32_t& Own = Neighbours[3 * t + k];
                if (Own == -1) { Own = int32_t(f); return; }
                // The mark may stem from an earlier triangle's turn. It is final and passed on to
                // f.
                if (Own == -2) { Neighbours[3 * f + j] = -2; return; }

                // A third triangle on this edge: all of them are marked.
                const int g = FindEdge(Corners, uint32_t(Own), b, a);
                if (g >= 0) Neighbours[3 * uint32_t(Own) + g] = -2;
                Neighbours[3 * f + j] = -2;
                Own = -2;
            });
        }
    return true;
}
