// Uncompressed 24-bit bmp files with a 40-byte info header and no palette.
#include "Core/Bitmap/ByteReader.hpp"
#include "Core/Bitmap/ImageCodecs.hpp"
#include "FileSys/File.hpp"

#include <cstring>
#include <vector>

using namespace zn::BitmapCodecs;

namespace
{
    constexpr uint32_t HeaderSize = 54;   // file header and info header

    // Rows of 24-bit pixels are padded to a multiple of 4 bytes, which is SizeX mod 4 bytes.
    uint64_t RowBytes(uint64_t SizeX) { return 3 * SizeX + SizeX % 4; }

    void Check(bool Condition) { if (!Condition) throw BitmapT::LoadErrorT(); }

    void PutU16(std::vector<uint8_t>& Out, uint32_t v) { Out.push_back(uint8_t(v)); Out.push_back(uint8_t(v >> 8)); }
    void PutU32(std::vector<uint8_t>& Out, uint32_t v) { PutU16(Out, v & 0xFFFF); PutU16(Out, v >> 16); }
}

void zn::BitmapCodecs::LoadBmp(FileSys::InFileI& File, BitmapT& Bmp)
{
    ByteReaderT In(File);

    Check(In.ReadU16() == 0x4D42);          // "BM"
    Check(In.ReadU32() > 56);               // the file size field
    In.Skip(4);                             // reserved
    Check(In.ReadU32() == HeaderSize);      // offset of the pixels
    Check(In.ReadU32() == 40);              // info header size

    // Signed in the format; negative (top-down) heights are not supported.
    const int32_t SizeX = int32_t(In.ReadU32());
    const int32_t SizeY = int32_t(In.ReadU32());
    Check(SizeX > 0 && SizeY > 0);

    Check(In.ReadU16() == 1);               // planes
    Check(In.ReadU16() == 24);              // bits per pixel
    Check(In.ReadU32() == 0);               // compression
    In.Skip(5 * 4);                         // image size, resolutions, colour counts

    // Only as many rows as the file really holds.
    const uint64_t Row       = RowBytes(uint64_t(SizeX));
    const uint64_t FileSize  = File.GetSize();
    const uint64_t MaxPixels = FileSize < HeaderSize ? 0 : (FileSize - HeaderSize) / Row * uint64_t(SizeX);
    AllocatePixels(Bmp, uint64_t(SizeX), uint64_t(SizeY), MaxPixels, File.GetRequestedName());

    // Each pixel is one 4-byte load of blue, green, red and the next byte (the line has one
    // spare byte for the last pixel), reversed into red, green, blue and then made opaque. The
    // sizes are in locals: the pixel stores could change them, for all the compiler knows.
    const uint32_t Width = Bmp.SizeX, Height = Bmp.SizeY;
    std::vector<uint8_t> Line(Row + 1);
    for (uint32_t r = 0; r < Height; r++)
    {
        In.Read(Line.data(), Row);
        const uint8_t* Src  = Line.data();
        uint32_t*      Dest = &Bmp.Data[uint64_t(Height - 1 - r) * Width];
        for (uint32_t x = 0; x < Width; x++, Src += 3)
        {
            uint32_t Bgrx;
            std::memcpy(&Bgrx, Src, 4);
            Dest[x] = __builtin_bswap32(Bgrx) >> 8 | 0xFF000000u;
        }
    }
}

bool zn::BitmapCodecs::SaveBmp(const BitmapT& Bmp, std::FILE* File)
{
    const uint64_t Row       = RowBytes(Bmp.SizeX);
    const uint64_t ImageSize = Row * Bmp.SizeY;
    if (HeaderSize + ImageSize > UINT32_MAX || Bmp.SizeX > INT32_MAX || Bmp.SizeY > INT32_MAX) return false;

    std::vector<uint8_t> Header;
    PutU16(Header, 0x4D42);
    PutU32(Header, uint32_t(HeaderSize + ImageSize));
    PutU32(Header, 0);                      // two reserved 16-bit fields
    PutU32(Header, HeaderSize);
    PutU32(Header, 40);
    PutU32(Header, Bmp.SizeX);
    PutU32(Header, Bmp.SizeY);
    PutU16(Header, 1);
    PutU16(Header, 24);
    PutU32(Header, 0);
    PutU32(Header, uint32_t(ImageSize));
    for (int i = 0; i < 4; i++) PutU32(Header, 0);
    if (std::fwrite(Header.data(), 1, Header.size(), File) != Header.size()) return false;

    std::vector<uint8_t> Line(Row, 0);
    for (uint32_t r = 0; r < Bmp.SizeY; r++)
    {
        const uint32_t* Src = &Bmp.Data[uint64_t(Bmp.SizeY - 1 - r) * Bmp.SizeX];
        for (uint32_t x = 0; x < Bmp.SizeX; x++)
        {
            Line[3 * x]     = Blue(Src[x]);
            Line[3 * x + 1] = Green(Src[x]);
            Line[3 * x + 2] = Red(Src[x]);
        }
        if (std::fwrite(Line.data(), 1, Row, File) != Row) return false;
    }
    return true;
}
