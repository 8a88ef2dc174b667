#ifndef ZN_TERRAIN_TESTS_TERRAIN_FIXTURE_HPP
#define ZN_TERRAIN_TESTS_TERRAIN_FIXTURE_HPP

// Test support: terrains built from height functions over a box.
#include "Terrain/Terrain.hpp"

#include <functional>
#include <vector>

// A terrain of Side x Side samples over Box; Height(col, row) gives the raw 16-bit sample.
inline TerrainT MakeTerrain(unsigned long Side, const BoundingBox3T<float>& Box,
                            const std::function<unsigned short(unsigned long, unsigned long)>& Height)
{
    std::vector<unsigned short> Heights(Side * Side);
    for (unsigned long Row = 0; Row < Side; Row++)
        for (unsigned long Col = 0; Col < Side; Col++)
            Heights[Col + Row * Side] = Height(Col, Row);
    return TerrainT(Heights.data(), Side, Box);
}

inline BoundingBox3T<float> MakeBox(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return BoundingBox3T<float>(Vector3T<float>(x0, y0, z0), Vector3T<float>(x1, y1, z1));
}

#endif
