#ifndef ZN_TERRAIN_HEIGHTMAPFILE_HPP
#define ZN_TERRAIN_HEIGHTMAPFILE_HPP

#include "Terrain/Terrain.hpp"

#include <cstdint>

// What the heightmap readers share: the size check made before allocating and the reset of the
// vertex array. Internal to the readers.
namespace zn::TerrainHeightMaps
{
    // Throws LoadErrorT unless the sides are equal, 3..32769 and of the form 2^n + 1, so that
    // nothing is allocated for a size the terrain would refuse anyway.
    void CheckSides(int64_t SizeX, int64_t SizeY);

    // Throws LoadErrorT when a file of FileSize bytes (0xFFFFFFFF: unknown) cannot hold Needed
    // more bytes after Offset.
    void CheckBytesLeft(uint32_t FileSize, uint64_t Offset, uint64_t Needed);

    // Vertices holds SizeX * SizeY zeroed entries afterwards; a lack of memory is a LoadErrorT.
    void ResetVertices(ArrayT<TerrainT::VertexT>& Vertices, uint32_t SizeX, uint32_t SizeY);
}

#endif
