#ifndef ZN_CORE_BITMAP_TESTS_IMAGE_FILE_FIXTURE_HPP
#define ZN_CORE_BITMAP_TESTS_IMAGE_FILE_FIXTURE_HPP

// Test support: a directory of the test's own, mounted as the global file manager's only file
// system, and writers of image files (bmp and tga by hand, png and jpg with the libraries).
#include "Core/Bitmap/Bitmap.hpp"
#include "Core/Testing/TempDir.hpp"
#include "FileSys/FileManImpl.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zip.h>

using BytesT = std::vector<uint8_t>;

// A fresh directory of the test's own, mounted with the mount name "", so that names relative to
// it load through BitmapT's file constructor. Undone at the end of the test.
class ImageFileTest : public ::testing::Test
{
protected:
    ImageFileTest()
        : Dir(Temp.Path()),
          PrevFileManager(zn::FileSys::FileManager)
    {
        FileMan.Mount(zn::FileSys::FILESYS_LOCAL_DIR, Dir.string() + "/", "", "");
        zn::FileSys::FileManager = &FileMan;
    }

    ~ImageFileTest() override { zn::FileSys::FileManager = PrevFileManager; }

    std::string Path(const std::string& Name) const { return (Dir / Name).string(); }

    void WriteFile(const std::string& Name, const BytesT& Bytes) const
    {
        std::ofstream Out(Path(Name), std::ios::binary);
        Out.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
    }

    BytesT ReadFile(const std::string& Name) const
    {
        std::ifstream In(Path(Name), std::ios::binary);
        return BytesT(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }

    const zn::TempDirT          Temp{"zn_bitmap"};
    const std::filesystem::path Dir;
    zn::FileSys::FileManImplT   FileMan;
    zn::FileSys::FileManI*      PrevFileManager;
};

inline void PutU16(BytesT& Out, uint32_t v) { Out.push_back(uint8_t(v)); Out.push_back(uint8_t(v >> 8)); }
inline void PutU32(BytesT& Out, uint32_t v) { PutU16(Out, v & 0xFFFF); PutU16(Out, v >> 16); }
inline void Append(BytesT& Out, const BytesT& More) { Out.insert(Out.end(), More.begin(), More.end()); }

// The 54 header bytes of a bmp file; the pixel bytes follow.
struct BmpHeaderT
{
    int32_t  SizeX = 3, SizeY = 2;
    uint16_t Bits = 24;
    uint32_t Compression = 0;
    uint32_t DataOffset = 54;

    BytesT Bytes() const
    {
        BytesT b;
        PutU16(b, 0x4D42);
        PutU32(b, 0x1000);                  // the file size field, only checked for > 56
        PutU32(b, 0);
        PutU32(b, DataOffset);
        PutU32(b, 40);
        PutU32(b, uint32_t(SizeX));
        PutU32(b, uint32_t(SizeY));
        PutU16(b, 1);
        PutU16(b, Bits);
        PutU32(b, Compression);
        for (int i = 0; i < 5; i++) PutU32(b, 0);
        return b;
    }
};

// The 18 header bytes of a tga file (no image ID); the pixel bytes follow.
inline BytesT TgaHeader(uint8_t Type, uint16_t SizeX, uint16_t SizeY, uint8_t Depth, uint8_t Descriptor,
                        uint8_t ColourMapType = 0)
{
    BytesT b = {0, ColourMapType, Type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutU16(b, SizeX);
    PutU16(b, SizeY);
    b.push_back(Depth);
    b.push_back(Descriptor);
    return b;
}

// A png file written by libpng: Rows are the rows' raw bytes as the colour type and depth have them.
struct PngSpecT
{
    uint32_t              SizeX, SizeY;
    int                   ColourType, BitDepth;
    std::vector<BytesT>   Rows;
    std::vector<png_color> Palette = {};
    BytesT                Transparency = {};   // tRNS alpha values of a palette image
};

inline BytesT WritePng(const PngSpecT& Spec)
{
    BytesT Out;
    png_structp Png  = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop   Info = png_create_info_struct(Png);
    png_set_write_fn(Png, &Out,
                     [](png_structp p, png_bytep Data, png_size_t Length)
                     {
                         auto* o = static_cast<BytesT*>(png_get_io_ptr(p));
                         o->insert(o->end(), Data, Data + Length);
                     },
                     nullptr);
    png_set_IHDR(Png, Info, Spec.SizeX, Spec.SizeY, Spec.BitDepth, Spec.ColourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!Spec.Palette.empty()) png_set_PLTE(Png, Info, Spec.Palette.data(), int(Spec.Palette.size()));
    if (!Spec.Transparency.empty())
        png_set_tRNS(Png, Info, Spec.Transparency.data(), int(Spec.Transparency.size()), nullptr);
    png_write_info(Png, Info);
    for (const BytesT& Row : Spec.Rows) png_write_row(Png, Row.data());
    png_write_end(Png, nullptr);
    png_destroy_write_struct(&Png, &Info);
    return Out;
}

// A jpg file written by libjpeg, every pixel the same Components bytes; Huffman-coded unless
// Arithmetic.
inline BytesT WriteJpeg(uint32_t SizeX, uint32_t SizeY, J_COLOR_SPACE ColourSpace, int Components, const BytesT& Pixel,
                        bool Arithmetic = false, bool Progressive = false)
{
    jpeg_compress_struct Info;
    jpeg_error_mgr       Errors;
    Info.err = jpeg_std_error(&Errors);
    jpeg_create_compress(&Info);

    unsigned char* Buffer = nullptr;
    unsigned long  Size   = 0;
    jpeg_mem_dest(&Info, &Buffer, &Size);
    Info.image_width      = SizeX;
    Info.image_height     = SizeY;
    Info.input_components = Components;
    Info.in_color_space   = ColourSpace;
    jpeg_set_defaults(&Info);
    Info.arith_code = Arithmetic;
    if (Progressive) jpeg_simple_progression(&Info);
    jpeg_start_compress(&Info, TRUE);

    BytesT Row;
    for (uint32_t x = 0; x < SizeX; x++) Append(Row, Pixel);
    while (Info.next_scanline < SizeY)
    {
        JSAMPROW p = Row.data();
        jpeg_write_scanlines(&Info, &p, 1);
    }
    jpeg_finish_compress(&Info);
    jpeg_destroy_compress(&Info);

    BytesT Out(Buffer, Buffer + Size);
    std::free(Buffer);
    return Out;
}

// A zip archive made with minizip's writer, each entry deflated.
inline bool WriteZip(const std::string& ZipPath, const std::vector<std::pair<std::string, BytesT>>& Entries)
{
    zipFile Zip = zipOpen(ZipPath.c_str(), APPEND_STATUS_CREATE);
    if (!Zip) return false;

    bool Ok = true;
    for (const auto& [Name, Data] : Entries)
    {
        zip_fileinfo Info = {};
        Ok = Ok && zipOpenNewFileInZip(Zip, Name.c_str(), &Info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                       Z_DEFAULT_COMPRESSION) == ZIP_OK;
        Ok = Ok && zipWriteInFileInZip(Zip, Data.data(), unsigned(Data.size())) == ZIP_OK;
        Ok = Ok && zipCloseFileInZip(Zip) == ZIP_OK;
    }
    return zipClose(Zip, nullptr) == ZIP_OK && Ok;
}

#endif
