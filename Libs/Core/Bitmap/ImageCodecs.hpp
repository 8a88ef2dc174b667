#ifndef ZN_CORE_BITMAP_IMAGE_CODECS_HPP
#define ZN_CORE_BITMAP_IMAGE_CODECS_HPP

#include "Core/Bitmap/Bitmap.hpp"

#include <cstdint>
#include <cstdio>
#include <string>

namespace zn::FileSys { class InFileI; }

// The image file codecs behind BitmapT's file constructor and SaveToDisk. A loader reads an open
// engine file into Bmp (which it resizes) or throws BitmapT::LoadErrorT; it never closes the file.
// A saver writes to an open stdio file and returns false when the library reports an error; the
// caller closes the file and checks that too.
namespace zn::BitmapCodecs
{
    void LoadBmp(FileSys::InFileI& File, BitmapT& Bmp);
    void LoadTga(FileSys::InFileI& File, BitmapT& Bmp);
    void LoadPng(FileSys::InFileI& File, BitmapT& Bmp);
    void LoadJpeg(FileSys::InFileI& File, BitmapT& Bmp);

    bool SaveBmp(const BitmapT& Bmp, std::FILE* File);
    bool SavePng(const BitmapT& Bmp, std::FILE* File);
    bool SaveJpeg(const BitmapT& Bmp, std::FILE* File);

    // No image file, however it is packed, is loaded beyond this many pixels (8192 x 4096, 128 MiB
    // in memory): far above any texture, lightmap or heightmap, and a bound on what one load may
    // take when a well-packed file holds a huge flat image.
    constexpr uint64_t MaxPixelsOfAnyFile = uint64_t(8192) * 4096;

    // Gives Bmp the size read from a file, after checking it: a zero size, a pixel array too
    // large to address or beyond MaxPixelsOfAnyFile, or more pixels than the file can hold
    // (MaxPixels, worked out by the loader from the file's size) throws LoadErrorT before
    // anything is allocated; a size beyond a limit is said on the error stream with FileName.
    void AllocatePixels(BitmapT& Bmp, uint64_t SizeX, uint64_t SizeY, uint64_t MaxPixels, const std::string& FileName);

    // The bytes of one pixel word: red, green, blue, alpha.
    inline uint32_t MakePixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
    }
    inline uint8_t Red(uint32_t Pixel)   { return uint8_t(Pixel); }
    inline uint8_t Green(uint32_t Pixel) { return uint8_t(Pixel >> 8); }
    inline uint8_t Blue(uint32_t Pixel)  { return uint8_t(Pixel >> 16); }
    inline uint8_t Alpha(uint32_t Pixel) { return uint8_t(Pixel >> 24); }
}

#endif
