// Terragen heightmaps: a 16-byte signature, then 4-byte chunk markers with their data, all
// little-endian. Only the size chunks and the altitudes matter to a terrain.
#include "Terrain/HeightMap.hpp"

#include "Core/Bitmap/Bitmap.hpp"
#include "Core/Bitmap/ByteReader.hpp"
#include "FileSys/File.hpp"
#include "Terrain/HeightMapFile.hpp"

#include <cstring>
#include <vector>

namespace
{
    using zn::BitmapCodecs::ByteReaderT;

    int16_t ReadInt16(ByteReaderT& In) { return int16_t(In.ReadU16()); }

    // Reads the SizeY rows of SizeX samples of "ALTW"; Consumed is how far into the file they start.
    void ReadAltitudes(ByteReaderT& In, uint32_t FileSize, uint64_t Consumed, int64_t SizeX, int64_t SizeY,
                       ArrayT<TerrainT::VertexT>& Vertices)
    {
        zn::TerrainHeightMaps::CheckSides(SizeX, SizeY);
        zn::TerrainHeightMaps::CheckBytesLeft(FileSize, Consumed, uint64_t(SizeX * SizeY) * 2);
        zn::TerrainHeightMaps::ResetVertices(Vertices, uint32_t(SizeX), uint32_t(SizeY));

        std::vector<uint8_t> Row(size_t(SizeX) * 2);
        for (int64_t i = 0; i < SizeY; i++)
        {
            In.Read(Row.data(), Row.size());
            for (int64_t j = 0; j < SizeX; j++)
            {
                const int16_t v = int16_t(uint16_t(Row[2 * j] | Row[2 * j + 1] << 8));
                Vertices[j + i * SizeX].z = float(int32_t(v) + 32768) / 65536.0f;
            }
        }
    }
}

namespace zn::TerrainHeightMaps
{
    void ReadTerragen(FileSys::InFileI& File, ArrayT<TerrainT::VertexT>& Vertices, uint32_t& SizeX, uint32_t& SizeY)
    {
        const uint32_t FileSize = File.GetSize();
        ByteReaderT    In(File);   // throws LoadErrorT at the end of the file
        uint64_t       Consumed = 0;

        uint8_t Signature[16];
        In.Read(Signature, 16);
        Consumed += 16;
        if (std::memcmp(Signature, "TERRAGENTERRAIN ", 16) != 0) throw BitmapT::LoadErrorT();

        int64_t SX = 0;
        int64_t SY = 0;

        // A file that ends, or says "EOF ", before its altitudes has no heights.
        while (true)
        {
            uint8_t Marker[4];
            In.Read(Marker, 4);
            Consumed += 4;

            const auto Is = [&](const char* m) { return std::memcmp(Marker, m, 4) == 0; };

            if      (Is("EOF ")) break;
            else if (Is("XPTS")) { SX = ReadInt16(In); In.Skip(2); Consumed += 4; }
            else if (Is("YPTS")) { SY = ReadInt16(In); In.Skip(2); Consumed += 4; }
            else if (Is("SIZE")) { SX = SY = int64_t(ReadInt16(In)) + 1; In.Skip(2); Consumed += 4; }
            else if (Is("SCAL")) { In.Skip(12); Consumed += 12; }
            else if (Is("CRAD")) { In.Skip(4);  Consumed += 4; }
            else if (Is("CRVM")) { In.Skip(4);  Consumed += 4; }
            else if (Is("ALTW"))
            {
                In.Skip(4);   // height scale and base height, not used by terrains
                Consumed += 4;
                ReadAltitudes(In, FileSize, Consumed, SX, SY, Vertices);
                SizeX = uint32_t(SX);
                SizeY = uint32_t(SY);
                return;
            }
            else throw BitmapT::LoadErrorT();
        }
        throw BitmapT::LoadErrorT();
    }
}
