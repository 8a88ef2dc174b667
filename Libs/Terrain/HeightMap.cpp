/*
 * Turns a heightmap file into a grid of vertices with normalised heights, picking the reader by
 * the ending of the name, and provides the checks that the readers share. A reader first checks
 * the sides, then, for files it parses itself, the bytes left, and only then resets the vertices
 * and fills in z. Bad sizes, short files and a lack of memory all surface as BitmapT::LoadErrorT.
 */
#include "Terrain/HeightMap.hpp"

#include "Core/Bitmap/Bitmap.hpp"
#include "Core/TextParser/EndsWith.hpp"
#include "FileSys/LocalInFile.hpp"
#include "Terrain/HeightMapFile.hpp"

#include <new>
#include <string>

namespace zn::TerrainHeightMaps
{
    uint32_t GetSideExponent(uint64_t Side)
    {
        // Starts at 1, so a side of 2 (2^0 + 1) gives 0, while 1025 gives 10. Stopping at 62 keeps
        // the shift within 64 bits.
        for (uint32_t n = 1; n < 63; n++)
            if ((uint64_t(1) << n) + 1 == Side) return n;
        return 0;
    }

    void CheckSides(int64_t SizeX, int64_t SizeY)
    {
        // The signed parameters let a negative size from a file arrive unchanged and fail here,
        // before the cast to unsigned.
        if (SizeX != SizeY || SizeX < 3 || SizeX > TerrainT::MaxSideLength || GetSideExponent(uint64_t(SizeX)) == 0)
            throw BitmapT::LoadErrorT();
    }

    void CheckBytesLeft(uint32_t FileSize, uint64_t Offset, uint64_t Needed)
    {
        // The offset is compared before subtracting: with 20 bytes and an offset of 24 the
        // unsigned difference would wrap to a huge number and pass.
        if (FileSize == 0xFFFFFFFFu || FileSize < Offset || FileSize - Offset < Needed) throw BitmapT::LoadErrorT();
    }

    void ResetVertices(ArrayT<TerrainT::VertexT>& Vertices, uint32_t SizeX, uint32_t SizeY)
    {
        try
        {
            Vertices.Clear();
            Vertices.PushBackEmptyExact(uint64_t(SizeX) * SizeY);
        }
        catch (const std::bad_alloc&)
        {
            throw BitmapT::LoadErrorT();
        }
        // The readers write only z, so the other fields get their start values here.
        for (unsigned long k = 0; k < Vertices.Size(); k++) Vertices[k] = TerrainT::VertexT{0, 0, 0, 0, 0};
    }

    void ReadBitmap(const char* FileName, ArrayT<TerrainT::VertexT>& Vertices, uint32_t& SizeX, uint32_t& SizeY)
    {
        const BitmapT Image(FileName);
        CheckSides(Image.SizeX, Image.SizeY);

        SizeX = Image.SizeX;
        SizeY = Image.SizeY;
        ResetVertices(Vertices, SizeX, SizeY);

        // Image rows run from the top, grid rows from low y: with 3 rows, grid row 0 takes image
        // row 2. The mask keeps the lowest byte, so 255 becomes 1.0.
        for (uint32_t i = 0; i < SizeY; i++)
            for (uint32_t j = 0; j < SizeX; j++)
                Vertices[j + i * SizeX].z = float(Image.Data[j + (SizeY - 1 - i) * SizeX] & 0xFF) / 255.0f;
    }

    void Load(const char* FileName, ArrayT<TerrainT::VertexT>& Vertices, uint32_t& SizeX, uint32_t& SizeY)
    {
        // A std::string cannot be built from a null pointer, so null is replaced first.
        const std::string Name = FileName != nullptr ? FileName : "";
        const bool        IsTerragen = EndsWith(Name, ".ter");

        if (!IsTerragen && !EndsWith(Name, ".pgm"))
        {
            ReadBitmap(Name.c_str(), Vertices, SizeX, SizeY);
            return;
        }

        FileSys::LocalInFileT File(Name, Name);
        if (!File.IsOpen()) throw BitmapT::LoadErrorT();

        if (IsTerragen) ReadTerragen(File, Vertices, SizeX, SizeY);
        else            ReadPgm(File, Vertices, SizeX, SizeY);
    }
}
