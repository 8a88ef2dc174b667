// True-colour tga files, uncompressed (type 2) or run-length encoded (type 10), 24 or 32 bits.
#include "Core/Bitmap/ByteReader.hpp"
#include "Core/Bitmap/ImageCodecs.hpp"
#include "FileSys/File.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

using namespace zn::BitmapCodecs;

namespace
{
    constexpr uint32_t HeaderSize = 18;

    void Check(bool Condition) { if (!Condition) throw BitmapT::LoadErrorT(); }

    // Where the file's pixels go: the descriptor's bit 0x10 mirrors the columns, bit 0x20 marks
    // top-down rows (else the first file row is the bottom one).
    struct PlacementT
    {
        const BitmapT& Bmp;
        bool           RightToLeft;
        bool           TopDown;

        uint64_t Index(uint32_t Column, uint32_t Row) const
        {
            const uint32_t x = RightToLeft ? Bmp.SizeX - 1 - Column : Column;
            const uint32_t y = TopDown ? Row : Bmp.SizeY - 1 - Row;
            return x + uint64_t(y) * Bmp.SizeX;
        }
    };

    uint32_t ReadPixel(ByteReaderT& In, uint32_t BytesPerPixel)
    {
        uint8_t p[4] = {0, 0, 0, 255};
        In.Read(p, BytesPerPixel);
        return MakePixel(p[2], p[1], p[0], p[3]);
    }
}

void zn::BitmapCodecs::LoadTga(FileSys::InFileI& File, BitmapT& Bmp)
{
    ByteReaderT In(File);

    const uint8_t IdLength = In.ReadU8();
    Check(In.ReadU8() == 0);                // no colour map
    const uint8_t ImageType = In.ReadU8();
    Check(ImageType == 2 || ImageType == 10);
    In.Skip(5);                             // colour map specification
    In.Skip(4);                             // x and y origin
    const uint16_t SizeX = In.ReadU16();
    const uint16_t SizeY = In.ReadU16();
    const uint8_t  Depth = In.ReadU8();
    Check(Depth == 24 || Depth == 32);
    const uint8_t Descriptor = In.ReadU8();
    In.Skip(IdLength);

    // As many pixels as the rest of the file can hold: plain pixels take their bytes each; a
    // run-length row needs at least one packet (a header and a pixel) per 128 pixels.
    const uint32_t BytesPerPixel = Depth / 8;
    const uint64_t FileSize      = File.GetSize();
    const uint64_t Left          = FileSize < HeaderSize + IdLength ? 0 : FileSize - HeaderSize - IdLength;
    const uint64_t PacketsPerRow = (uint64_t(SizeX) + 127) / 128;
    const uint64_t MaxPixels     = ImageType == 2 ? Left / BytesPerPixel
                                 : SizeX == 0 ? 0 : Left / ((1 + BytesPerPixel) * PacketsPerRow) * SizeX;
    AllocatePixels(Bmp, SizeX, SizeY, MaxPixels, File.GetRequestedName());

    const PlacementT Place{Bmp, (Descriptor & 0x10) != 0, (Descriptor & 0x20) != 0};

    // 32-bit pixels take as many bytes as pixel words: the file's rows are read straight into the
    // image in one go, then each row is moved to its place with blue and red swapped.
    if (ImageType == 2 && BytesPerPixel == 4 && !Place.RightToLeft)
    {
        static_assert(std::endian::native == std::endian::little, "file bytes are read as pixel words");
        uint32_t* const Pixels = &Bmp.Data[0];
        In.Read(reinterpret_cast<uint8_t*>(Pixels), uint64_t(Bmp.SizeX) * Bmp.SizeY * 4);

        const auto Swap = [](uint32_t Bgra) { return (Bgra & 0xFF00FF00u) | (Bgra >> 16 & 0xFFu) | (Bgra & 0xFFu) << 16; };
        const uint64_t W = Bmp.SizeX;
        for (uint64_t y = 0, Top = Bmp.SizeY - 1; Place.TopDown ? y < Bmp.SizeY : 2 * y <= Top; y++)
        {
            uint32_t* A = Pixels + y * W;
            uint32_t* B = Pixels + (Place.TopDown ? y : Top - y) * W;
            for (uint64_t x = 0; x < W; x++)
            {
                const uint32_t a = A[x];
                A[x] = Swap(B[x]);
                B[x] = Swap(a);
            }
        }
        return;
    }

    // Other uncompressed rows are read many at a time (about 1 MB), each read straight into the buffer.
    const size_t         RowBytes  = size_t(Bmp.SizeX) * BytesPerPixel;
    const uint32_t       ChunkRows = ImageType == 2 ? uint32_t(std::clamp<size_t>((1u << 20) / RowBytes, 1, Bmp.SizeY)) : 0;
    std::vector<uint8_t> Chunk(size_t(ChunkRows) * RowBytes);
    const uint8_t*       p = Chunk.data();

    for (uint32_t Row = 0; Row < Bmp.SizeY; Row++)
    {
        if (ImageType == 2)
        {
            if (Row % ChunkRows == 0)
            {
                const uint32_t Rows = std::min(ChunkRows, Bmp.SizeY - Row);
                In.Read(Chunk.data(), size_t(Rows) * RowBytes);
                p = Chunk.data();
            }
            uint32_t* Dest = &Bmp.Data[Place.Index(0, Row)];
            const int Step = Place.RightToLeft ? -1 : 1;
            if (BytesPerPixel == 4)
                for (uint32_t Column = 0; Column < Bmp.SizeX; Column++, p += 4, Dest += Step)
                {
                    uint32_t Bgra;   // blue in the low byte: swapping blue and red gives the pixel word
                    std::memcpy(&Bgra, p, 4);
                    *Dest = (Bgra & 0xFF00FF00u) | (Bgra >> 16 & 0xFFu) | (Bgra & 0xFFu) << 16;
                }
            else
                for (uint32_t Column = 0; Column < Bmp.SizeX; Column++, p += 3, Dest += Step) *Dest = MakePixel(p[2], p[1], p[0]);
            continue;
        }

        // Each row starts with a new packet. A packet that reaches past the row's end is read
        // whole, and its surplus pixels are dropped.
        for (uint32_t Column = 0; Column < Bmp.SizeX; )
        {
            const uint8_t  Header = In.ReadU8();
            const uint32_t Count  = (Header & 0x7Fu) + 1;
            const bool     IsRun  = (Header & 0x80) != 0;
            const uint32_t Pixel  = IsRun ? ReadPixel(In, BytesPerPixel) : 0;

            for (uint32_t i = 0; i < Count; i++, Column++)
            {
                const uint32_t p = IsRun ? Pixel : ReadPixel(In, BytesPerPixel);
                if (Column < Bmp.SizeX) Bmp.Data[Place.Index(Column, Row)] = p;
            }
        }
    }
}
