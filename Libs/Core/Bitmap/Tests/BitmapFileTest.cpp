/*
 * Builds small bmp, tga, png and jpg files in memory, many of them deliberately damaged or lying
 * about their size, and checks that BitmapT loads them to known pixels or throws LoadErrorT. The
 * helpers at the top produce the bytes, and one table of cases drives the first test through files
 * written to disk. Further tests replace the global zn::FileSys::FileManager by one that serves
 * memory files, which lets them inject exceptions into reads or record how much a loader asks for.
 * Such a test must point the global back to the fixture's FileMan before its own manager goes out
 * of scope. The last tests cover saving: the round trip from disk and from a zip, and writes that
 * must be reported as failed.
 */
#include "Core/Bitmap/Tests/ImageFileFixture.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

#include "FileSys/MemoryInFile.hpp"

namespace
{
    // Red sits in the lowest byte, so Rgba(1, 2, 3, 4) is 0x04030201. The arguments are not
    // masked: a value above 255 would run into the next channel, so callers keep within a byte or
    // mask first.
    constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255)
    {
        return r | g << 8 | b << 16 | a << 24;
    }

    // One image file that must load (with its size and, when given, its pixels) or must throw.
    struct LoadCaseT
    {
        const char*           Case;
        std::string           FileName;
        BytesT                Bytes;
        uint32_t              SizeX = 0, SizeY = 0;    // 0: loading must throw LoadErrorT
        // In the order of BitmapT::Data: top row first, whatever the row order in the file.
        std::vector<uint32_t> Pixels = {};             // empty: only the size is checked
        int                   Tolerance = 0;           // per channel, for lossy files
    };

    // The limit to the size of b lets a Count that is too large give an empty file instead of an
    // iterator before the beginning.
    BytesT Cut(BytesT b, size_t Count) { b.erase(b.end() - std::ptrdiff_t(std::min(Count, b.size())), b.end()); return b; }

    // 3 x 2 pixels, bottom row first, blue-green-red, rows padded to 12 bytes.
    BytesT BmpPixels3x2()
    {
        return {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0};
    }
    // The file's second row comes first here, as memory starts with the top row. Its first pixel
    // is stored as 10, 11, 12 in blue, green, red and so becomes Rgba(12, 11, 10).
    const std::vector<uint32_t> Bmp3x2 = {Rgba(12, 11, 10), Rgba(15, 14, 13), Rgba(18, 17, 16),
                                          Rgba(3, 2, 1),    Rgba(6, 5, 4),    Rgba(9, 8, 7)};

    // The header is not adjusted to the pixels that follow. That lets a case claim 1000 x 1000
    // pixels in front of the same 24 bytes and see the loader refuse it.
    BytesT Bmp(BmpHeaderT Header, const BytesT& Pixels = BmpPixels3x2())
    {
        BytesT b = Header.Bytes();
        Append(b, Pixels);
        return b;
    }

    // The sizes are signed so that a case can ask for a negative height. The defaults describe
    // what loads: 24 bits, no compression, and pixels right behind the 54 header bytes.
    BmpHeaderT BmpWith(int32_t SizeX, int32_t SizeY, uint16_t Bits = 24, uint32_t Compression = 0, uint32_t Offset = 54)
    {
        BmpHeaderT h;
        h.SizeX = SizeX; h.SizeY = SizeY; h.Bits = Bits; h.Compression = Compression; h.DataOffset = Offset;
        return h;
    }

    // Four tga pixels p0..p3 (blue, green, red) and what they are in memory.
    const BytesT   Tga4 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const uint32_t P0 = Rgba(3, 2, 1), P1 = Rgba(6, 5, 4), P2 = Rgba(9, 8, 7), P3 = Rgba(12, 11, 10);

    BytesT Tga(BytesT Header, const BytesT& Pixels)
    {
        Append(Header, Pixels);
        return Header;
    }

    // 3 x 2 top-down: row 0 one run of 3 A; row 1 one raw B, then a run of 2 C.
    const BytesT TgaRle3x2 = {0x82, 1, 2, 3, 0x00, 4, 5, 6, 0x81, 7, 8, 9};

    // Red, green, blue. The palette case gives one alpha value, 128, for these two entries: pixel
    // 0 takes it, and pixel 1, whose entry has none, must come out opaque.
    std::vector<png_color> Palette2 = {{10, 20, 30}, {40, 50, 60}};

    // A valid png with the size in its IHDR chunk replaced (and the chunk's checksum fixed).
    BytesT PngWithSize(uint32_t SizeX, uint32_t SizeY)
    {
        // Only one pixel's worth of data stays behind the new size. At 32 bits per pixel
        // GetMaxPixels allows 1032 * 8 / 32 = 258 pixels for a byte of image data, so 20000 x
        // 20000 pixels would need about 1.5 million bytes and is refused before any pixel is
        // allocated.
        BytesT b = WritePng({1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{1, 2, 3, 4}}});
        // Most significant byte first, as png stores its numbers: 20000 is 0x4E20 and becomes 00
        // 00 4E 20.
        const auto Put32 = [&](size_t At, uint32_t v) { for (int i = 0; i < 4; i++) b[At + i] = uint8_t(v >> (24 - 8 * i)); };
        // The signature takes bytes 0 to 7, the chunk's length 8 to 11 and its type 12 to 15. The
        // width therefore starts at 16 and the height at 20, and the 13 bytes of data end where
        // the checksum starts, at 29.
        Put32(16, SizeX);
        Put32(20, SizeY);
        // The checksum covers the 4 type bytes and 13 data bytes, and must be computed after both
        // sizes are in place. With the old one libpng would reject the header itself, and the size
        // limit would not be reached.
        Put32(29, uint32_t(crc32(0, b.data() + 12, 17)));   // over the chunk type and data
        return b;
    }

    // A valid jpg with the size in its start-of-frame marker replaced.
    BytesT JpegWithSize(uint16_t SizeX, uint16_t SizeY, bool Arithmetic = false)
    {
        BytesT b = WriteJpeg(8, 8, JCS_RGB, 3, {50, 60, 70}, Arithmetic);
        // The bound keeps b[i + 8], the last byte written below, inside the file.
        for (size_t i = 0; i + 8 < b.size(); i++)
            if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC9))   // baseline, or arithmetic
            {
                // Behind the two marker bytes come two of length and one of precision, then the
                // height and after it the width, high bytes first. A height of 512 is stored as 02
                // 00. The scan data is still that of the 8 x 8 image.
                b[i + 5] = uint8_t(SizeY >> 8); b[i + 6] = uint8_t(SizeY);
                b[i + 7] = uint8_t(SizeX >> 8); b[i + 8] = uint8_t(SizeX);
                break;
            }
        return b;
    }

    // A black 1-bit gray png, which deflate packs into about a thousandth of its rows' bytes.
    BytesT FlatGrayPng(uint32_t SizeX, uint32_t SizeY)
    {
        // Eight pixels share a byte and a row's last byte may be partly used: 8192 pixels take
        // 1024 bytes, 9 pixels take 2. Since the data packs so well, a size of 8192 x 4097 passes
        // the limit derived from the data and meets the one for the largest image.
        return WritePng({SizeX, SizeY, PNG_COLOR_TYPE_GRAY, 1, std::vector<BytesT>(SizeY, BytesT((SizeX + 7) / 8, 0))});
    }

    std::vector<LoadCaseT> LoadCases()
    {
        // A case that stops after its bytes keeps SizeX at 0 and so expects a throw. In the tga
        // case with crossing packets, 0x83 announces a run of 4 pixels, of which the 2-pixel row
        // keeps P0, P0. Then 0x02 announces 3 raw pixels, of which the next row keeps P1, P2. The
        // 16-bit rgba png must throw because SetTransformations leaves it at 8 bytes per pixel,
        // while LoadPng insists on rows of 4 bytes per pixel.
        return {
            // bmp
            {"bmp 3x2 bottom-up, padded rows", "a.bmp", Bmp(BmpHeaderT()), 3, 2, Bmp3x2},
            {"bmp extension in capitals", "a.BMP", Bmp(BmpHeaderT()), 3, 2, Bmp3x2},
            {"bmp 4 wide, rows without padding", "a.bmp", Bmp(BmpWith(4, 2), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                                                             13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}),
             4, 2, {Rgba(15, 14, 13), Rgba(18, 17, 16), Rgba(21, 20, 19), Rgba(24, 23, 22),
                    Rgba(3, 2, 1), Rgba(6, 5, 4), Rgba(9, 8, 7), Rgba(12, 11, 10)}},
            {"bmp 32 bits per pixel", "a.bmp", Bmp(BmpWith(3, 2, 32), BytesT(24, 0))},
            {"bmp with palette", "a.bmp", Bmp(BmpWith(3, 2, 8, 0, 54 + 1024), BytesT(1030, 0))},
            {"bmp run-length compressed", "a.bmp", Bmp(BmpWith(3, 2, 24, 1))},
            {"bmp negative height", "a.bmp", Bmp(BmpWith(3, -2))},
            {"bmp zero width", "a.bmp", Bmp(BmpWith(0, 2))},
            {"bmp byte count overflows", "a.bmp", Bmp(BmpWith(0x7FFFFFFF, 0x7FFFFFFF))},
            {"bmp larger than the file", "a.bmp", Bmp(BmpWith(1000, 1000))},
            {"bmp truncated in the last row", "a.bmp", Cut(Bmp(BmpHeaderT()), 5)},
            {"bmp truncated in the header", "a.bmp", Cut(Bmp(BmpHeaderT()), 24 + 10)},
            {"bmp wrong magic", "a.bmp", [] { BytesT b = Bmp(BmpHeaderT()); b[0] = 'X'; return b; }()},

            // tga
            {"tga bottom-up", "a.tga", Tga(TgaHeader(2, 2, 2, 24, 0x00), Tga4), 2, 2, {P2, P3, P0, P1}},
            {"tga top-down (bit 0x20)", "a.tga", Tga(TgaHeader(2, 2, 2, 24, 0x20), Tga4), 2, 2, {P0, P1, P2, P3}},
            {"tga mirrored (bit 0x10)", "a.tga", Tga(TgaHeader(2, 2, 2, 24, 0x10), Tga4), 2, 2, {P3, P2, P1, P0}},
            {"tga 32 bits keeps alpha", "a.tga", Tga(TgaHeader(2, 2, 1, 32, 0x28), {1, 2, 3, 4, 5, 6, 7, 8}), 2, 1,
             {Rgba(3, 2, 1, 4), Rgba(7, 6, 5, 8)}},
            {"tga run-length rows", "a.tga", Tga(TgaHeader(10, 3, 2, 24, 0x20), TgaRle3x2), 3, 2,
             {P0, P0, P0, Rgba(6, 5, 4), Rgba(9, 8, 7), Rgba(9, 8, 7)}},
            {"tga run-length packets crossing the row end are cut", "a.tga",
             Tga(TgaHeader(10, 2, 2, 24, 0x20), {0x83, 1, 2, 3, 0x02, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 2, 2,
             {P0, P0, P1, P2}},
            {"tga with image ID", "a.tga",
             [] { BytesT b = Tga(TgaHeader(2, 1, 1, 24, 0), {1, 2, 3}); b[0] = 2; b.insert(b.begin() + 18, {'i', 'd'}); return b; }(),
             1, 1, {P0}},
            {"tga with colour map", "a.tga", Tga(TgaHeader(2, 2, 2, 24, 0, 1), Tga4)},
            {"tga colour-mapped type", "a.tga", Tga(TgaHeader(1, 2, 2, 24, 0), Tga4)},
            {"tga 16 bits", "a.tga", Tga(TgaHeader(2, 2, 2, 16, 0), Tga4)},
            {"tga zero width", "a.tga", Tga(TgaHeader(2, 0, 2, 24, 0), Tga4)},
            {"tga truncated pixels", "a.tga", Cut(Tga(TgaHeader(2, 2, 2, 24, 0), Tga4), 2)},
            {"tga truncated run-length data", "a.tga", Cut(Tga(TgaHeader(10, 3, 2, 24, 0x20), TgaRle3x2), 3)},
            {"tga run-length larger than the file", "a.tga", Tga(TgaHeader(10, 65535, 65535, 32, 0), {0xFF, 1, 2, 3, 4})},
            {"tga truncated header", "a.tga", BytesT{0, 0, 2, 0, 0}},

            // png
            {"png rgba", "a.png", WritePng({2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{1, 2, 3, 4, 5, 6, 7, 8}}}), 2, 1,
             {Rgba(1, 2, 3, 4), Rgba(5, 6, 7, 8)}},
            {"png gray", "a.png", WritePng({2, 1, PNG_COLOR_TYPE_GRAY, 8, {{10, 200}}}), 2, 1,
             {Rgba(10, 10, 10), Rgba(200, 200, 200)}},
            {"png gray 1 bit", "a.png", WritePng({2, 1, PNG_COLOR_TYPE_GRAY, 1, {{0x40}}}), 2, 1,
             {Rgba(0, 0, 0), Rgba(255, 255, 255)}},
            {"png 16-bit rgb is stripped", "a.png", WritePng({1, 1, PNG_COLOR_TYPE_RGB, 16, {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}}}),
             1, 1, {Rgba(0x12, 0x56, 0x9A)}},
            {"png 16-bit gray with alpha is stripped", "a.png",
             WritePng({1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {{0x12, 0x34, 0x56, 0x78}}}), 1, 1, {Rgba(0x12, 0x12, 0x12, 0x56)}},
            {"png palette with transparency", "a.png",
             WritePng({2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}}, Palette2, {128}}), 2, 1,
             {Rgba(10, 20, 30, 128), Rgba(40, 50, 60)}},
            {"png 16-bit rgba", "a.png", WritePng({1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {BytesT(8, 7)}})},
            {"png truncated", "a.png",
             [] { BytesT b = WritePng({8, 8, PNG_COLOR_TYPE_RGB_ALPHA, 8, std::vector<BytesT>(8, BytesT(32, 9))}); return Cut(b, b.size() / 2); }()},
            {"png wrong signature", "a.png", [] { BytesT b = WritePng({1, 1, PNG_COLOR_TYPE_GRAY, 8, {{1}}}); b[1] = 'X'; return b; }()},
            {"png byte count overflows", "a.png", PngWithSize(900000, 900000)},
            {"png larger than the file", "a.png", PngWithSize(20000, 20000)},

            // jpg
            {"jpg rgb", "a.jpg", WriteJpeg(16, 8, JCS_RGB, 3, {200, 40, 90}), 16, 8,
             std::vector<uint32_t>(128, Rgba(200, 40, 90)), 4},
            {"jpg gray gives gray rgb", "a.jpeg", WriteJpeg(8, 8, JCS_GRAYSCALE, 1, {100}), 8, 8,
             std::vector<uint32_t>(64, Rgba(100, 100, 100)), 1},
            {"jpeg extension in capitals", "A.JPEG", WriteJpeg(8, 8, JCS_GRAYSCALE, 1, {100}), 8, 8},
            {"jpg truncated ends with the warning", "a.jpg",
             Cut(WriteJpeg(64, 64, JCS_RGB, 3, {10, 20, 30}), 10), 64, 64},
            {"jpg cmyk", "a.jpg", WriteJpeg(8, 8, JCS_CMYK, 4, {1, 2, 3, 4})},
            {"jpg empty file", "a.jpg", BytesT()},
            {"jpg not a jpeg", "a.jpg", BytesT(100, 0x42)},
            {"jpg larger than the file", "a.jpg", JpegWithSize(20000, 20000)},
            // a bit per 8 x 8 block of each of the three components is more than its data holds,
            // and bytes after the end of the image are no data
            {"jpg components beyond their data", "a.jpg", JpegWithSize(512, 512)},
            {"jpg padded after its end", "a.jpg", [] { BytesT b = JpegWithSize(512, 512); Append(b, BytesT(20000, 0)); return b; }()},
            {"jpg with bytes after its end", "a.jpg", [] { BytesT b = WriteJpeg(16, 8, JCS_RGB, 3, {200, 40, 90}); Append(b, BytesT(999, 0xFF)); return b; }(),
             16, 8, std::vector<uint32_t>(16 * 8, Rgba(200, 40, 90)), 3},
            // progressive files keep tables between their scans, which are no data either
            {"jpg progressive", "a.jpg", WriteJpeg(64, 48, JCS_RGB, 3, {20, 200, 90}, false, true), 64, 48,
             std::vector<uint32_t>(64 * 48, Rgba(20, 200, 90)), 3},
            {"jpg progressive, flat and large", "a.jpg", WriteJpeg(1024, 1024, JCS_RGB, 3, {90, 90, 90}, false, true), 1024, 1024},
            // arithmetic coding packs a flat image into far less than a bit per 8 x 8 block
            {"jpg arithmetic-coded, flat", "a.jpg", WriteJpeg(1024, 1024, JCS_GRAYSCALE, 1, {90}, true), 1024, 1024,
             std::vector<uint32_t>(1024 * 1024, Rgba(90, 90, 90)), 1},
            {"jpg arithmetic-coded, larger than the file", "a.jpg", JpegWithSize(20000, 20000, true)},

            // a well-packed 1-bit image larger than any image is loaded
            {"png beyond the largest image", "a.png", FlatGrayPng(8192, 4097)},
            {"png as wide as any image", "a.png", FlatGrayPng(8192, 16), 8192, 16},
            // libpng's row buffers for the widest image it reads stay within what it may allocate
            {"png as wide as libpng reads, 16 bits", "a.png",
             WritePng({PNG_USER_WIDTH_MAX, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {BytesT(4 * PNG_USER_WIDTH_MAX, 0)}}), PNG_USER_WIDTH_MAX, 1},

            // names
            {"other extension", "a.gif", Bmp(BmpHeaderT())},
            {"name of 4 characters", ".bmp", Bmp(BmpHeaderT())},
        };
    }

    void ExpectPixels(const BitmapT& Bmp, const std::vector<uint32_t>& Pixels, int Tolerance)
    {
        // A wrong count ends this helper before the loop could index past the bitmap's data. The
        // calling test goes on after it.
        ASSERT_EQ(Bmp.Data.Size(), Pixels.size());
        for (size_t i = 0; i < Pixels.size(); i++)
            for (int Shift = 0; Shift < 32; Shift += 8)
                EXPECT_NEAR(int(Bmp.Data[i] >> Shift & 0xFF), int(Pixels[i] >> Shift & 0xFF), Tolerance)
                    << "pixel " << i << ", bits " << Shift;
    }

    // A bitmap with every channel varying; alpha opaque unless asked.
    BitmapT TestImage(uint32_t SizeX, uint32_t SizeY, bool VaryAlpha)
    {
        // In a 7 pixel wide image of 5 rows, x + y * 7 gives each pixel an alpha of its own, from
        // 0 to 34, so pixels that change places in a round trip are noticed.
        BitmapT Bmp(SizeX, SizeY);
        for (uint32_t y = 0; y < SizeY; y++)
            for (uint32_t x = 0; x < SizeX; x++)
                Bmp.Data[x + y * SizeX] = Rgba((x * 37) & 0xFF, (y * 59) & 0xFF, (x * y * 13) & 0xFF,
                                               VaryAlpha ? (x + y * 7) & 0xFF : 255);
        return Bmp;
    }

    // A smooth image, so that jpg keeps it close.
    BitmapT Gradient(uint32_t SizeX, uint32_t SizeY)
    {
        BitmapT Bmp(SizeX, SizeY);
        // Nothing is masked here, so neither side may exceed 64 pixels, where the last value is 63
        // * 4 = 252. The 32 x 24 image in use reaches 124 in red and 92 in green.
        for (uint32_t y = 0; y < SizeY; y++)
            for (uint32_t x = 0; x < SizeX; x++) Bmp.Data[x + y * SizeX] = Rgba(x * 4, y * 4, 128);
        return Bmp;
    }

    std::optional<BitmapT> TryLoad(const std::string& Name)
    {
        // Only LoadErrorT becomes an empty result. Any other exception leaves the helper and fails
        // the test, so a loader that lets bad_alloc out is not mistaken for one that refuses a
        // file.
        try { return BitmapT(Name.c_str()); }
        catch (const BitmapT::LoadErrorT&) { return std::nullopt; }
    }
}

TEST_F(ImageFileTest, ImageFilesLoadOrThrow)
{
    for (const LoadCaseT& c : LoadCases())
    {
        SCOPED_TRACE(c.Case);
        WriteFile(c.FileName, c.Bytes);

        if (c.SizeX == 0)
        {
            EXPECT_THROW(BitmapT(c.FileName.c_str()), BitmapT::LoadErrorT);
            continue;
        }

        const std::optional<BitmapT> Bmp = TryLoad(c.FileName);
        // This has to be an ASSERT, as the lines below dereference Bmp. It also ends the test, so
        // the cases after the first one that fails to load are not run.
        ASSERT_TRUE(Bmp.has_value());
        EXPECT_EQ(Bmp->SizeX, c.SizeX);
        EXPECT_EQ(Bmp->SizeY, c.SizeY);
        EXPECT_EQ(Bmp->Data.Size(), uint64_t(c.SizeX) * c.SizeY);
        if (!c.Pixels.empty()) ExpectPixels(*Bmp, c.Pixels, c.Tolerance);
    }
}

// A png file of one IHDR for a SizeX x SizeY RGBA image, an IDAT chunk that promises IdatLength
// bytes and the 100 bytes that follow it.
BytesT PngPromisingData(uint32_t SizeX, uint32_t SizeY, uint32_t IdatLength)
{
    const auto PutU32BE = [](BytesT& b, uint32_t v) { for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s)); };
    // Length is written as given, independent of the size of Data, while the checksum covers the
    // bytes that are there. This is how the IDAT chunk can promise more than follows it.
    const auto Chunk = [&](BytesT& Out, const char* Type, const BytesT& Data, uint32_t Length)
    {
        BytesT Body(Type, Type + 4);
        Append(Body, Data);
        PutU32BE(Out, Length);
        Append(Out, Body);
        PutU32BE(Out, uint32_t(crc32(0, Body.data(), uInt(Body.size()))));
    };

    BytesT Png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, Header;
    PutU32BE(Header, SizeX);
    PutU32BE(Header, SizeY);
    // 8 bits per channel, colour type 6 for RGBA, then the standard compression and filter methods
    // and no interlacing.
    Append(Header, {8, 6, 0, 0, 0});
    Chunk(Png, "IHDR", Header, 13);
    Chunk(Png, "IDAT", BytesT(100, 0), IdatLength);
    return Png;
}

TEST_F(ImageFileTest, SizesBeyondALimitAreSaid)
{
    // 8192 x 4097 is one row more than the 8192 * 4096 = 33554432 pixels allowed. The 6144 blocks
    // are 64 * 64 = 4096 for one component of the 512 x 512 jpg and 32 * 32 = 1024 for each of the
    // two others. For d.png, GetImageDataSize counts the 104 bytes left in the file behind the
    // IDAT header, which allow 105 * 258 = 27090 pixels. Taking the promised 0x01000000 bytes at
    // their word would let all 4096 x 4096 through.
    const struct { const char* Name; BytesT Bytes; const char* Message; } Cases[] = {
        {"a.png", FlatGrayPng(8192, 4097), "    (The image in a.png is 8192 x 4097 pixels, more than any image may have: at most 33554432 pixels.)\n"},
        {"b.bmp", Bmp(BmpWith(1000, 1000)), "    (The image in b.bmp is 1000 x 1000 pixels, more than its data can hold: at most 0 pixels.)\n"},
        {"c.jpg", JpegWithSize(512, 512), "    (The image in c.jpg has 6144 blocks of 8 x 8 pixels, more than its "},
        // what a chunk promises beyond the end of the file is no data
        {"d.png", PngPromisingData(4096, 4096, 0x01000000), "    (The image in d.png is 4096 x 4096 pixels, more than its data can hold"},
    };
    for (const auto& c : Cases)
    {
        WriteFile(c.Name, c.Bytes);
        testing::internal::CaptureStderr();
        EXPECT_THROW(BitmapT{c.Name}, BitmapT::LoadErrorT);
        const std::string Err = testing::internal::GetCapturedStderr();
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix. The limits and further messages that follow it are not compared.
        EXPECT_EQ(Err.rfind(c.Message, 0), 0u) << Err;
    }
}

TEST_F(ImageFileTest, MissingFileNullNameAndNoFileManagerThrow)
{
    EXPECT_THROW(BitmapT("missing.png"), BitmapT::LoadErrorT);
    EXPECT_THROW(BitmapT(nullptr), BitmapT::LoadErrorT);

    // The file is a valid one, so that the missing manager is the sole reason left for the throw.
    WriteFile("a.bmp", Bmp(BmpHeaderT()));
    zn::FileSys::FileManager = nullptr;
    EXPECT_THROW(BitmapT("a.bmp"), BitmapT::LoadErrorT);
}

// A file manager that opens every name as a memory file of the same bytes, of the kind that
// MakeFile makes, so a test sees how a loader uses its file.
class MemoryFileManT : public zn::FileSys::FileManI
{
public:
    using MakeFileT = std::function<zn::FileSys::MemoryInFileT*(const std::string&)>;

    MemoryFileManT(const BytesT& Bytes_, MakeFileT MakeFile_) : Bytes(Bytes_), MakeFile(std::move(MakeFile_)) {}

    zn::FileSys::FileSystemT* Mount(zn::FileSys::FileSystemTypeT, const std::string&, const std::string&, const std::string&) override { return nullptr; }
    void Unmount(zn::FileSys::FileSystemT*) override {}

    // Makes a new file for each call and fills it with a copy of the bytes. The caller owns it
    // until it hands it to CloseFile, which deletes it, so MakeFile must return an object made
    // with new.
    zn::FileSys::InFileI* OpenInput(const std::string& FileName) override
    {
        zn::FileSys::MemoryInFileT* File = MakeFile(FileName);
        for (uint8_t b : Bytes) File->GetBuffer().PushBack(char(b));
        return File;
    }

    void CloseFile(zn::FileSys::FileI* File) override { delete File; }

private:
    BytesT    Bytes;
    MakeFileT MakeFile;
};

// A file that runs out of memory after its first few bytes, as a loader's allocation would under
// a memory limit.
class OutOfMemoryFileT : public zn::FileSys::MemoryInFileT
{
public:
    // The error is held as an exception_ptr so that one class can throw different types with their
    // type kept.
    OutOfMemoryFileT(const std::string& Name, std::exception_ptr Error_) : MemoryInFileT(Name), Error(Error_) {}

    uint32_t Read(char* Buffer, uint32_t Size) override
    {
        // The first read succeeds with up to 16 bytes, enough for the 8-byte png signature, so
        // LoadPng gets past its first check. The next read, for a chunk header in
        // GetImageDataSize, throws. LoadPng catches nothing but LoadErrorT and makes no
        // conversion, so turning this into a LoadErrorT is up to the code that calls it.
        if (Reads++ > 0) std::rethrow_exception(Error);
        return MemoryInFileT::Read(Buffer, std::min(Size, 16u));
    }

private:
    std::exception_ptr Error;
    int                Reads = 0;
};

TEST_F(ImageFileTest, AllocationFailuresAreLoadErrors)
{
    const BytesT Files[] = {Bmp(BmpHeaderT()), WriteJpeg(8, 8, JCS_RGB, 3, {1, 2, 3}), FlatGrayPng(8, 8)};
    const char*  Names[] = {"a.bmp", "a.jpg", "a.png"};

    // Both types can come from a container that grows: bad_alloc when memory runs out,
    // length_error when the requested size is more than a std::vector can ever have.
    for (const std::exception_ptr& Error : {std::make_exception_ptr(std::bad_alloc()),
                                            std::make_exception_ptr(std::length_error("too long"))})
        for (int i = 0; i < 3; i++)
        {
            SCOPED_TRACE(Names[i]);
            MemoryFileManT Failing(Files[i], [&](const std::string& Name) { return new OutOfMemoryFileT(Name, Error); });
            zn::FileSys::FileManager = &Failing;
            // The braces matter: with parentheses, BitmapT(Names[i]) as a statement would declare
            // an array called Names instead of loading a file.
            EXPECT_THROW(BitmapT{Names[i]}, BitmapT::LoadErrorT);
            // Failing is destroyed at the end of this round, so the global must not keep pointing
            // at it. EXPECT_THROW catches whatever is thrown, so this line is reached after an
            // unexpected exception too.
            zn::FileSys::FileManager = &FileMan;
        }
}

// A file that notes the largest read asked of it: a loader reads a chunk of data into a buffer
// of that size.
class LargestReadFileT : public zn::FileSys::MemoryInFileT
{
public:
    LargestReadFileT(const std::string& Name, uint32_t& Largest_) : MemoryInFileT(Name), Largest(Largest_) {}

    uint32_t Read(char* Buffer, uint32_t Size) override
    {
        // The maximum is kept in the test's variable, because the file itself belongs to the
        // loader and is deleted by CloseFile before the test looks at the result.
        Largest = std::max(Largest, Size);
        return MemoryInFileT::Read(Buffer, Size);
    }

private:
    uint32_t& Largest;
};

TEST_F(ImageFileTest, PngChunksPromisingMoreThanTheFileHoldsTakeNoBufferOfThatSize)
{
    // A valid image with one more chunk before its pixels, whose length promises far more than
    // the few bytes that follow.
    const auto WithChunk = [](const char* Type, uint32_t Length)
    {
        const BytesT Png = WritePng({2, 2, PNG_COLOR_TYPE_RGB, 8, {BytesT(6, 1), BytesT(6, 2)}});
        const char*  IdatType = "IDAT";
        // The search finds the chunk's type, and its length field lies 4 bytes before that.
        // Inserting there puts the new chunk between the header and the pixels, where
        // png_read_info has to go through it.
        const auto   Idat = std::search(Png.begin(), Png.end(), IdatType, IdatType + 4) - Png.begin() - 4;   // at its length
        BytesT       Chunk;
        for (int s = 24; s >= 0; s -= 8) Chunk.push_back(uint8_t(Length >> s));
        Append(Chunk, BytesT(Type, Type + 4));
        // There are just 20 bytes and no checksum. By its length the chunk swallows these, the
        // real IDAT and the end chunk, and then runs out of file, at which PngReadData raises the
        // error that the test expects.
        Append(Chunk, BytesT(20, 'x'));
        BytesT Out(Png.begin(), Png.begin() + Idat);
        Append(Out, Chunk);
        Out.insert(Out.end(), Png.begin() + Idat, Png.end());
        return Out;
    };

    for (const char* Type : {"tEXt", "zTXt", "iTXt", "sPLT", "pCAL", "sCAL"})
        for (const uint32_t Length : {0x40000000u, 0x7FFFFFFFu})
        {
            SCOPED_TRACE(std::string(Type) + " of " + std::to_string(Length) + " bytes");
            uint32_t       Largest = 0;
            MemoryFileManT Recording(WithChunk(Type, Length), [&](const std::string& Name) { return new LargestReadFileT(Name, Largest); });
            zn::FileSys::FileManager = &Recording;
            EXPECT_THROW(BitmapT{"a.png"}, BitmapT::LoadErrorT);
            // The same 16 MB as MaxAllocation in PngFile.cpp. PngMalloc refuses larger buffers, so
            // no single read can ask for more; if that limit is raised, this bound has to follow.
            EXPECT_LE(Largest, 16u << 20);
            zn::FileSys::FileManager = &FileMan;
        }
}

TEST_F(ImageFileTest, SavedFilesLoadBackFromDiskAndFromAZip)
{
    const BitmapT Opaque      = TestImage(7, 5, false);   // bmp keeps no alpha
    const BitmapT Transparent = TestImage(7, 5, true);
    const BitmapT Smooth      = Gradient(32, 24);

    ASSERT_TRUE(Opaque.SaveToDisk(Path("rt.bmp").c_str()));
    ASSERT_TRUE(Transparent.SaveToDisk(Path("rt.png").c_str()));
    // The capitals check that saving, like loading, accepts an extension in either case.
    ASSERT_TRUE(Smooth.SaveToDisk(Path("rt.JPG").c_str()));

    // The bmp's size field is the file's real size: 54 + 5 rows of 21 + 3 padding bytes.
    const BytesT BmpBytes = ReadFile("rt.bmp");
    ASSERT_EQ(BmpBytes.size(), 54u + 5 * 24);
    EXPECT_EQ(BmpBytes[2] | BmpBytes[3] << 8 | BmpBytes[4] << 16 | BmpBytes[5] << 24, int(BmpBytes.size()));

    ASSERT_TRUE(WriteZip(Path("Images.zip"), {{"Sub/rt.bmp", BmpBytes}, {"Sub/rt.png", ReadFile("rt.png")},
                                               {"Sub/rt.JPG", ReadFile("rt.JPG")}}));
    // The mount point replaces nothing inside the archive: the entry Sub/rt.bmp is opened as
    // Zip/Sub/rt.bmp, which is the second prefix below.
    FileMan.Mount(zn::FileSys::FILESYS_ZIP_ARCHIVE, Path("Images.zip"), "Zip/", "");

    for (const std::string Prefix : {"", "Zip/Sub/"})
    {
        SCOPED_TRACE("from '" + Prefix + "'");
        const BitmapT FromBmp(std::string(Prefix + "rt.bmp").c_str());
        const BitmapT FromPng(std::string(Prefix + "rt.png").c_str());
        const BitmapT FromJpg(std::string(Prefix + "rt.JPG").c_str());

        EXPECT_EQ(FromBmp.SizeX, 7u); EXPECT_EQ(FromBmp.SizeY, 5u);
        // Zero tolerance includes alpha: the bmp file stores none and must load as 255, which is
        // what TestImage wrote for Opaque. The png must return the varying alpha unchanged, while
        // the lossy jpg may differ by 6 per channel.
        ExpectPixels(FromBmp, std::vector<uint32_t>(&Opaque.Data[0], &Opaque.Data[0] + Opaque.Data.Size()), 0);
        EXPECT_EQ(FromPng.SizeX, 7u); EXPECT_EQ(FromPng.SizeY, 5u);
        ExpectPixels(FromPng, std::vector<uint32_t>(&Transparent.Data[0], &Transparent.Data[0] + Transparent.Data.Size()), 0);
        EXPECT_EQ(FromJpg.SizeX, 32u); EXPECT_EQ(FromJpg.SizeY, 24u);
        ExpectPixels(FromJpg, std::vector<uint32_t>(&Smooth.Data[0], &Smooth.Data[0] + Smooth.Data.Size()), 6);
    }
}

TEST_F(ImageFileTest, SavesThatCannotWriteEverythingFail)
{
    const BitmapT Image = TestImage(64, 64, true);

    // Names that end in a known extension but lead to a device that is always full.
    for (const char* Name : {"full.bmp", "full.png", "full.jpg"})
    {
        SCOPED_TRACE(Name);
        // Opening and buffering succeed on this device, but writing to it fails for lack of space.
        // The link gives it a name whose extension selects the format.
        std::filesystem::create_symlink("/dev/full", Path(Name));
        EXPECT_FALSE(Image.SaveToDisk(Path(Name).c_str()));
        // A file this small can stay in the buffer until it is flushed or closed, so no write call
        // before that reports the error. SavePng itself checks no flush and would return true
        // here, which leaves it to SaveToDisk to check the end of the writing as well.
        EXPECT_FALSE(TestImage(1, 1, true).SaveToDisk(Path(Name).c_str()));   // fits in the stdio buffer
    }

    EXPECT_FALSE(Image.SaveToDisk(Path("no/such/dir/x.png").c_str()));
    // A tga can be loaded but not saved, so its name is refused just like an unknown extension.
    for (const char* Name : {"x.tga", "x.gif"}) EXPECT_FALSE(Image.SaveToDisk(Path(Name).c_str())) << Name;
    // A bare extension is no file name for saving, matching the load case called .bmp.
    EXPECT_FALSE(Image.SaveToDisk(".png"));
    EXPECT_FALSE(Image.SaveToDisk(nullptr));
}
