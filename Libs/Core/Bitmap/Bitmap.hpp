#ifndef ZN_CORE_BITMAP_BITMAP_HPP
#define ZN_CORE_BITMAP_BITMAP_HPP

#include "Core/Templates/Array.hpp"

#include <cstdint>

// An image in memory: SizeX * SizeY pixels, row by row with the top row first, one RGBA word per
// pixel (red in bits 0-7, green 8-15, blue 16-23, alpha 24-31; alpha 255 is opaque). It owns its
// pixels and copies them with the bitmap. Loading reads bmp, tga, png and jpg files through the
// global file manager and fails only with LoadErrorT; saving writes the local disk directly.
class BitmapT
{
public:
    // The exception of every loading failure. It carries no data.
    class LoadErrorT {};

    // An image of the given size; the pixels are copied from Data when given, otherwise they are
    // indeterminate.
    BitmapT(uint32_t SizeX_, uint32_t SizeY_, const uint32_t* Data_ = nullptr);

    // Loads the file (type by the name's ending, without regard to case) through
    // zn::FileSys::FileManager. Throws LoadErrorT.
    explicit BitmapT(const char* FileName);

    // Pixel access; x and y must lie inside the image (nothing is checked).
    // Int channels are 0..255, float channels 0..1; setters clamp, the three-channel ones keep alpha.
    void GetPixel(uint32_t x, uint32_t y, int& r, int& g, int& b) const;
    void GetPixel(uint32_t x, uint32_t y, int& r, int& g, int& b, int& a) const;
    void GetPixel(uint32_t x, uint32_t y, float& r, float& g, float& b) const;
    void GetPixel(uint32_t x, uint32_t y, float& r, float& g, float& b, float& a) const;
    void SetPixel(uint32_t x, uint32_t y, int r, int g, int b);
    void SetPixel(uint32_t x, uint32_t y, int r, int g, int b, int a);
    void SetPixel(uint32_t x, uint32_t y, float r, float g, float b);
    void SetPixel(uint32_t x, uint32_t y, float r, float g, float b, float a);

    // Gamma correction of red, green and blue; alpha stays.
    void ApplyGamma(float Gamma);

    // Resamples by area averaging: horizontally first, then vertically. A new size of 0 or the
    // current size leaves that direction alone.
    void Scale(uint32_t NewSizeX, uint32_t NewSizeY);

    // Writes a bmp, png or jpg file by the name's ending (without regard to case). False for an
    // unknown ending, a file that cannot be created, or one that could not be written completely.
    bool SaveToDisk(const char* FileName) const;

    // The 128 x 16 placeholder for images that cannot be loaded: a question mark and
    // "FILE NOT FOUND" in light blue on dark blue.
    static BitmapT GetBuiltInFileNotFoundBitmap();

    uint32_t         SizeX;
    uint32_t         SizeY;
    ArrayT<uint32_t> Data;   // pixel (x, y) is Data[x + y * SizeX]
};

#endif
