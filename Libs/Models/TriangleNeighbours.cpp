#include "Models/TriangleNeighbours.hpp"

#include <numeric>

namespace
{
    constexpr uint64_t MaxChecks = uint64_t(1) << 26;

    // The first edge of triangle t that runs from vertex a to vertex b, or -1.
    int FindEdge(const std::vector<uint32_t>& Corners, uint32_t t, uint32_t a, uint32_t b)
    {
        for (int k = 0; k < 3; k++)
            if (Corners[3 * t + k] == a && Corners[3 * t + (k + 1) % 3] == b) return k;
        return -1;
    }
}

bool zn::Models::FindTriangleNeighbours(const std::vector<uint32_t>& Corners, uint32_t NumVertices, std::vector<int32_t>& Neighbours)
{
    const uint32_t NumTris = uint32_t(Corners.size() / 3);

    // The triangles of each vertex, each once, in ascending order.
    std::vector<uint32_t> Start(uint64_t(NumVertices) + 1, 0);
    const auto ForEachUse = [&](auto Func)
    {
        for (uint32_t t = 0; t < NumTris; t++)
            for (int c = 0; c < 3; c++)
            {
                const uint32_t v = Corners[3 * t + c];
                if ((c < 1 || v != Corners[3 * t]) && (c < 2 || v != Corners[3 * t + 1])) Func(v, t);
            }
    };
    ForEachUse([&](uint32_t v, uint32_t) { Start[v + 1]++; });
    std::partial_sum(Start.begin(), Start.end(), Start.begin());

    uint64_t Checks = 0;
    for (uint32_t v : Corners) Checks += Start[v + 1] - Start[v];
    if (Checks > MaxChecks) return false;

    std::vector<uint32_t> Uses(Start.back());
    std::vector<uint32_t> Fill(Start.begin(), Start.end() - 1);
    ForEachUse([&](uint32_t v, uint32_t t) { Uses[Fill[v]++] = t; });

    Neighbours.assign(Corners.size(), -1);
    for (uint32_t t = 0; t < NumTris; t++)
        for (int k = 0; k < 3; k++)
        {
            const uint32_t a = Corners[3 * t + k];
            const uint32_t b = Corners[3 * t + (k + 1) % 3];

            for (uint32_t i = Start[a]; i < Start[a + 1]; i++)
            {
                const uint32_t f = Uses[i];
                if (f == t) continue;
                const int j = FindEdge(Corners, f, b, a);
                if (j < 0) continue;

                int32_t& Own = Neighbours[3 * t + k];
                if (Own == -1) { Own = int32_t(f); continue; }
                if (Own == -2) { Neighbours[3 * f + j] = -2; continue; }

                // A third triangle on this edge: all of them are marked.
                const int g = FindEdge(Corners, uint32_t(Own), b, a);
                if (g >= 0) Neighbours[3 * uint32_t(Own) + g] = -2;
                Neighbours[3 * f + j] = -2;
                Own = -2;
            }
        }
    return true;
}
