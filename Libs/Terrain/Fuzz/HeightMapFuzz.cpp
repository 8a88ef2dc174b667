// Feeds each input to one heightmap reader (chosen by ZN_FUZZ_READER at build time) as a memory
// file. Any outcome but a consistent height grid or BitmapT::LoadErrorT is a finding.
#include "Core/Bitmap/Bitmap.hpp"
#include "FileSys/MemoryInFile.hpp"
#include "Terrain/HeightMap.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    zn::FileSys::MemoryInFileT File("fuzz");
    File.GetBuffer().PushBackEmptyExact(Size);
    for (size_t i = 0; i < Size; i++) File.GetBuffer()[i] = char(Data[i]);

    try
    {
        ArrayT<TerrainT::VertexT> Vertices;
        uint32_t SizeX = 0;
        uint32_t SizeY = 0;
        zn::TerrainHeightMaps::ZN_FUZZ_READER(File, Vertices, SizeX, SizeY);

        if (SizeX != SizeY || uint64_t(SizeX) * SizeY != Vertices.Size()) __builtin_trap();
        for (unsigned long k = 0; k < Vertices.Size(); k++)
            if (!std::isfinite(Vertices[k].z)) __builtin_trap();
    }
    catch (const BitmapT::LoadErrorT&)
    {
    }
    return 0;
}
