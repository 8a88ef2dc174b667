#ifndef ZN_TERRAIN_HEIGHTMAP_HPP
#define ZN_TERRAIN_HEIGHTMAP_HPP

#include "Terrain/Terrain.hpp"

#include <cstdint>

namespace zn::FileSys { class InFileI; }

// The heightmap readers of terrains. Each fills Vertices (reset to SizeX * SizeY entries,
// row-major, row 0 at low y) with normalised heights in z and throws BitmapT::LoadErrorT on any
// failure. Sizes read from a file are checked (a square of 2^n + 1 samples, 3 to 32769) and
// compared with what the file holds before anything is allocated. The readers never close the
// file they are handed.
namespace zn::TerrainHeightMaps
{
    // n >= 1 with 2^n + 1 == Side, or 0 when Side has no such form.
    uint32_t GetSideExponent(uint64_t Side);

    // By the name's (case-sensitive) ending: ".ter" Terragen, ".pgm" PGM, anything else a bitmap.
    // Terragen and PGM files are read by their path on the local disk, bitmaps through BitmapT
    // (and so through the global file manager).
    void Load(const char* FileName, ArrayT<TerrainT::VertexT>& Vertices, uint32_t& SizeX, uint32_t& SizeY);

    // Terragen: little-endian chunks after "TERRAGENTERRAIN ".
    void ReadTerragen(FileSys::InFileI& File, ArrayT<TerrainT::VertexT>& Vertices, uint32_t& SizeX, uint32_t& SizeY);

    // PGM "P2" (text samples) or "P5" (8-bit binary samples); the file's top row becomes the highest y.
    void ReadPgm(FileSys::InFileI& File, ArrayT<TerrainT::VertexT>& Vertices, uint32_t& SizeX, uint32_t& SizeY);

    // Any image that BitmapT reads; the height is red / 255, the image's top row the highest y.
    void ReadBitmap(const char* FileName, ArrayT<TerrainT::VertexT>& Vertices, uint32_t& SizeX, uint32_t& SizeY);
}

#endif
