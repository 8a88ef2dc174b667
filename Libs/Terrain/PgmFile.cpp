// PGM heightmaps: the header (and "P2" samples) through the text parser, "P5" samples as single
// bytes right after the whitespace that ends the header.
#include "Terrain/HeightMap.hpp"

#include "Core/Bitmap/Bitmap.hpp"
#include "Core/TextParser/TextParser.hpp"
#include "FileSys/File.hpp"
#include "Terrain/HeightMapFile.hpp"

#include <cmath>
#include <new>
#include <string>

namespace
{
    // The whole file; its size is what the file reports, so nothing is allocated beyond it.
    std::string ReadWholeFile(zn::FileSys::InFileI& File)
    {
        const uint32_t Size = File.GetSize();
        if (Size == 0xFFFFFFFFu || !File.Seek(0, zn::FileSys::FROM_BEGINNING)) throw BitmapT::LoadErrorT();

        std::string Data;
        try
        {
            Data.resize(Size);
        }
        catch (const std::bad_alloc&)
        {
            throw BitmapT::LoadErrorT();
        }
        if (Size > 0 && File.Read(Data.data(), Size) != Size) throw BitmapT::LoadErrorT();
        return Data;
    }

    float ToHeight(float Sample, float MaxVal)
    {
        const float h = Sample / MaxVal;
        if (!std::isfinite(h)) throw BitmapT::LoadErrorT();
        return h;
    }
}

namespace zn::TerrainHeightMaps
{
    void ReadPgm(FileSys::InFileI& File, ArrayT<TerrainT::VertexT>& Vertices, uint32_t& SizeX, uint32_t& SizeY)
    {
        const std::string Data = ReadWholeFile(File);

        try
        {
            // The header never holds a NUL, so the parser's text (which ends at the first one)
            // covers all of it; binary samples are taken from Data itself.
            TextParserT TP(Data.c_str(), "", false, '#');

            const std::string Type = TP.GetNextToken();
            if (Type != "P2" && Type != "P5") throw BitmapT::LoadErrorT();

            const int   SX     = TP.GetNextTokenAsInt();
            const int   SY     = TP.GetNextTokenAsInt();
            const float MaxVal = TP.GetNextTokenAsFloat();

            CheckSides(SX, SY);
            // A zero or negative maximum would make every height infinite or turn the terrain over.
            if (!(MaxVal > 0)) throw BitmapT::LoadErrorT();

            const uint64_t Count = uint64_t(SX) * uint64_t(SY);

            if (Type == "P5")
            {
                // The byte after the single whitespace that follows MaxVal.
                const uint64_t Start = uint64_t(TP.GetReadPosByte()) + 1;
                CheckBytesLeft(uint32_t(Data.size()), Start, Count);
                ResetVertices(Vertices, uint32_t(SX), uint32_t(SY));

                for (int r = 0; r < SY; r++)
                    for (int j = 0; j < SX; j++)
                    {
                        const uint8_t Sample = uint8_t(Data[Start + uint64_t(r) * SX + j]);
                        Vertices[j + (SY - 1 - r) * SX].z = ToHeight(float(Sample), MaxVal);
                    }
            }
            else
            {
                // Every sample but the last takes a digit and a blank.
                CheckBytesLeft(uint32_t(Data.size()), 0, 2 * Count - 1);
                ResetVertices(Vertices, uint32_t(SX), uint32_t(SY));

                for (int r = 0; r < SY; r++)
                    for (int j = 0; j < SX; j++)
                        Vertices[j + (SY - 1 - r) * SX].z = ToHeight(TP.GetNextTokenAsFloat(), MaxVal);
            }

            SizeX = uint32_t(SX);
            SizeY = uint32_t(SY);
        }
        catch (const TextParserT::ParseError&)
        {
            throw BitmapT::LoadErrorT();
        }
    }
}
