// png files through libpng. Its error callback throws BitmapT::LoadErrorT, which unwinds out of
// the library to the loader or saver below; these then destroy the library's structs.
#include "Core/Bitmap/ImageCodecs.hpp"
#include "FileSys/File.hpp"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace zn::BitmapCodecs;

namespace
{
    // Deflate expands a byte to at most 1032 bytes.
    constexpr uint64_t MaxInflatedBytesPerByte = 1032;
    constexpr uint32_t SignatureSize = 8;

    uint32_t GetU32BE(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

    // The bytes of all IDAT chunks that the file really holds, found by walking the chunk
    // headers: only they hold pixels, so bytes after the end chunk, in other chunks or promised by
    // a length beyond the end of the file do not count. The file is left at the end of the
    // signature.
    uint64_t GetImageDataSize(zn::FileSys::InFileI& File)
    {
        const uint64_t FileSize = File.GetSize();
        uint64_t       Pos      = SignatureSize;
        uint64_t       Size     = 0;
        unsigned char  Header[8];

        while (File.Read(reinterpret_cast<char*>(Header), 8) == 8)
        {
            const uint32_t Length = GetU32BE(Header);
            if (Length > 0x7FFFFFFFu) break;   // not a chunk: libpng refuses it later
            Pos += 8;
            if (std::memcmp(Header + 4, "IDAT", 4) == 0) Size += std::min<uint64_t>(Length, FileSize > Pos ? FileSize - Pos : 0);
            Pos += uint64_t(Length) + 4;
            if (std::memcmp(Header + 4, "IEND", 4) == 0) break;
            if (!File.Seek(int32_t(Length + 4 > 0x7FFFFFFFu ? 0x7FFFFFFFu : Length + 4), zn::FileSys::FROM_CURRENT_POS)) break;
        }

        if (!File.Seek(SignatureSize, zn::FileSys::FROM_BEGINNING)) throw BitmapT::LoadErrorT();
        return Size;
    }

    // As many pixels as the image data can hold at the header's bits per pixel: deflate makes
    // at most 1032 bytes of each, plus a little for the stream's own bytes.
    uint64_t GetMaxPixels(png_structp Png, png_infop Info, uint64_t DataSize)
    {
        const uint64_t BitsPerPixel = uint64_t(png_get_channels(Png, Info)) * png_get_bit_depth(Png, Info);
        return BitsPerPixel == 0 ? 0 : (DataSize + 1) * MaxInflatedBytesPerByte * 8 / BitsPerPixel;
    }

    // libpng takes a chunk's length from the file and allocates that much before it reads the
    // data, even past its own limit for chunk data (which it reports only as a warning when
    // reading): a file of a few bytes could so ask for 2 GB. No allocation that libpng needs is
    // larger than that limit or a row of the widest image it reads (8 bytes for each of
    // PNG_USER_WIDTH_MAX pixels); larger ones are refused, which libpng handles as for memory
    // running out: it skips the chunk, or fails.
    constexpr png_alloc_size_t MaxAllocation = 16u << 20;
    static_assert(PNG_USER_CHUNK_MALLOC_MAX <= MaxAllocation && 8 * uint64_t(PNG_USER_WIDTH_MAX) + 1024 <= MaxAllocation);

    png_voidp PngMalloc(png_structp, png_alloc_size_t Size) { return Size <= MaxAllocation ? std::malloc(Size) : nullptr; }
    void      PngFree(png_structp, png_voidp Pointer) { std::free(Pointer); }

    [[noreturn]] void PngError(png_structp, png_const_charp Message)
    {
        std::fprintf(stderr, "libpng error (handled): %s\n", Message);
        throw BitmapT::LoadErrorT();
    }

    void PngReadData(png_structp Png, png_bytep Data, png_size_t Length)
    {
        auto* File = static_cast<zn::FileSys::InFileI*>(png_get_io_ptr(Png));
        if (File->Read(reinterpret_cast<char*>(Data), Length) != Length) png_error(Png, "Read Error");
    }

    // Transformations that make every image arrive as 8-bit RGBA.
    void SetTransformations(png_structp Png, png_infop Info)
    {
        const int ColourType = png_get_color_type(Png, Info);
        const int BitDepth   = png_get_bit_depth(Png, Info);

        switch (ColourType)
        {
            case PNG_COLOR_TYPE_GRAY:
                if (BitDepth < 8) png_set_expand_gray_1_2_4_to_8(Png);
                if (BitDepth == 16) png_set_strip_16(Png);
                png_set_gray_to_rgb(Png);
                png_set_filler(Png, 0xFF, PNG_FILLER_AFTER);
                break;

            case PNG_COLOR_TYPE_RGB:
                if (BitDepth < 8) png_set_packing(Png);
                if (BitDepth == 16) png_set_strip_16(Png);
                png_set_filler(Png, 0xFF, PNG_FILLER_AFTER);
                break;

            case PNG_COLOR_TYPE_PALETTE:
                png_set_palette_to_rgb(Png);
                if (png_get_valid(Png, Info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(Png);
                png_set_filler(Png, 0xFF, PNG_FILLER_AFTER);
                break;

            case PNG_COLOR_TYPE_GRAY_ALPHA:
                if (BitDepth < 8) png_set_expand_gray_1_2_4_to_8(Png);
                if (BitDepth == 16) png_set_strip_16(Png);
                png_set_gray_to_rgb(Png);
                break;

            default:   // RGBA arrives as it is; 16-bit RGBA is refused by the row size check
                break;
        }
        png_set_interlace_handling(Png);
    }

    // Owns the read structs for their destruction after an error, too.
    struct PngReadT
    {
        png_structp Png  = nullptr;
        png_infop   Info = nullptr;
        ~PngReadT() { png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr); }
    };

    struct PngWriteT
    {
        png_structp Png  = nullptr;
        png_infop   Info = nullptr;
        ~PngWriteT() { png_destroy_write_struct(&Png, Info ? &Info : nullptr); }
    };
}

void zn::BitmapCodecs::LoadPng(FileSys::InFileI& File, BitmapT& Bmp)
{
    png_byte Signature[SignatureSize];
    if (File.Read(reinterpret_cast<char*>(Signature), SignatureSize) != SignatureSize || png_sig_cmp(Signature, 0, SignatureSize) != 0)
        throw BitmapT::LoadErrorT();
    const uint64_t DataSize = GetImageDataSize(File);

    PngReadT Read;
    Read.Png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, PngError, nullptr, nullptr, PngMalloc, PngFree);
    if (!Read.Png) throw BitmapT::LoadErrorT();
    Read.Info = png_create_info_struct(Read.Png);
    if (!Read.Info) throw BitmapT::LoadErrorT();

    try
    {
        png_set_read_fn(Read.Png, &File, PngReadData);
        png_set_sig_bytes(Read.Png, 8);
        png_read_info(Read.Png, Read.Info);
        AllocatePixels(Bmp, png_get_image_width(Read.Png, Read.Info), png_get_image_height(Read.Png, Read.Info),
                       GetMaxPixels(Read.Png, Read.Info, DataSize), File.GetRequestedName());

        SetTransformations(Read.Png, Read.Info);
        png_read_update_info(Read.Png, Read.Info);
        if (png_get_rowbytes(Read.Png, Read.Info) != 4 * uint64_t(Bmp.SizeX)) throw BitmapT::LoadErrorT();

        std::vector<png_bytep> Rows(Bmp.SizeY);
        for (uint32_t y = 0; y < Bmp.SizeY; y++)
            Rows[y] = reinterpret_cast<png_bytep>(&Bmp.Data[uint64_t(y) * Bmp.SizeX]);

        png_read_image(Read.Png, Rows.data());
        png_read_end(Read.Png, nullptr);
    }
    catch (const BitmapT::LoadErrorT&)
    {
        std::fprintf(stderr, "    (A libpng error occurred for file: %s)\n", File.GetRequestedName().c_str());
        throw;
    }
}

bool zn::BitmapCodecs::SavePng(const BitmapT& Bmp, std::FILE* File)
{
    PngWriteT Write;
    Write.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, nullptr);
    if (!Write.Png) return false;
    Write.Info = png_create_info_struct(Write.Png);
    if (!Write.Info) return false;

    try
    {
        png_init_io(Write.Png, File);
        png_set_compression_level(Write.Png, 9);
        png_set_IHDR(Write.Png, Write.Info, Bmp.SizeX, Bmp.SizeY, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(Write.Png, Write.Info);

        std::vector<png_bytep> Rows(Bmp.SizeY);
        for (uint32_t y = 0; y < Bmp.SizeY; y++)
            Rows[y] = reinterpret_cast<png_bytep>(const_cast<uint32_t*>(&Bmp.Data[uint64_t(y) * Bmp.SizeX]));

        png_write_image(Write.Png, Rows.data());
        png_write_end(Write.Png, nullptr);
    }
    catch (const BitmapT::LoadErrorT&)
    {
        return false;
    }
    return true;
}
