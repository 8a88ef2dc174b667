#include "Core/Bitmap/Bitmap.hpp"

#include "Core/Bitmap/ImageCodecs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using namespace zn::BitmapCodecs;

BitmapT::BitmapT(uint32_t SizeX_, uint32_t SizeY_, const uint32_t* Data_)
    : SizeX(SizeX_), SizeY(SizeY_)
{
    Data.PushBackEmptyExact(uint64_t(SizeX) * SizeY);
    if (Data_)
        for (unsigned long i = 0; i < Data.Size(); i++) Data[i] = Data_[i];
}

void zn::BitmapCodecs::AllocatePixels(BitmapT& Bmp, uint64_t SizeX, uint64_t SizeY, uint64_t MaxPixels, const std::string& FileName)
{
    // The pixel array addresses at most 2^32 bytes; sizes beyond that could only wrap around.
    const uint64_t MaxAddressable = UINT32_MAX / sizeof(uint32_t);

    if (SizeX == 0 || SizeY == 0) throw BitmapT::LoadErrorT();
    if (SizeX > MaxAddressable || SizeY > MaxAddressable) throw BitmapT::LoadErrorT();

    // A size that the file cannot hold, or that no image may have, is said on the error stream
    // beside the libraries' own messages: the load then fails like that of a damaged file.
    const uint64_t Pixels = SizeX * SizeY;
    const uint64_t Limit  = std::min({MaxAddressable, MaxPixels, MaxPixelsOfAnyFile});
    if (Pixels > Limit)
    {
        std::fprintf(stderr, "    (The image in %s is %llu x %llu pixels, more than %s: at most %llu pixels.)\n", FileName.c_str(),
                     (unsigned long long)SizeX, (unsigned long long)SizeY,
                     Limit == MaxPixelsOfAnyFile ? "any image may have" : "its data can hold", (unsigned long long)Limit);
        throw BitmapT::LoadErrorT();
    }

    Bmp.Data.Clear();
    Bmp.Data.PushBackEmptyExact(Pixels);
    Bmp.SizeX = uint32_t(SizeX);
    Bmp.SizeY = uint32_t(SizeY);
}

namespace
{
    uint8_t ClampByte(int c) { return uint8_t(std::clamp(c, 0, 255)); }

    // Clamped to 0..1, times 255, truncated. NaN counts as 0.
    uint8_t FloatToByte(float c)
    {
        if (!(c > 0.0f)) return 0;
        if (c > 1.0f) return 255;
        return uint8_t(c * 255.0f);
    }
}

void BitmapT::GetPixel(uint32_t x, uint32_t y, int& r, int& g, int& b) const
{
    const uint32_t p = Data[x + y * SizeX];
    r = Red(p); g = Green(p); b = Blue(p);
}

void BitmapT::GetPixel(uint32_t x, uint32_t y, int& r, int& g, int& b, int& a) const
{
    GetPixel(x, y, r, g, b);
    a = Alpha(Data[x + y * SizeX]);
}

void BitmapT::GetPixel(uint32_t x, uint32_t y, float& r, float& g, float& b) const
{
    float a;
    GetPixel(x, y, r, g, b, a);
}

void BitmapT::GetPixel(uint32_t x, uint32_t y, float& r, float& g, float& b, float& a) const
{
    int ri, gi, bi, ai;
    GetPixel(x, y, ri, gi, bi, ai);
    r = ri / 255.0f; g = gi / 255.0f; b = bi / 255.0f; a = ai / 255.0f;
}

void BitmapT::SetPixel(uint32_t x, uint32_t y, int r, int g, int b)
{
    SetPixel(x, y, r, g, b, Alpha(Data[x + y * SizeX]));
}

void BitmapT::SetPixel(uint32_t x, uint32_t y, int r, int g, int b, int a)
{
    Data[x + y * SizeX] = MakePixel(ClampByte(r), ClampByte(g), ClampByte(b), ClampByte(a));
}

void BitmapT::SetPixel(uint32_t x, uint32_t y, float r, float g, float b)
{
    SetPixel(x, y, FloatToByte(r), FloatToByte(g), FloatToByte(b));
}

void BitmapT::SetPixel(uint32_t x, uint32_t y, float r, float g, float b, float a)
{
    SetPixel(x, y, FloatToByte(r), FloatToByte(g), FloatToByte(b), FloatToByte(a));
}

void BitmapT::ApplyGamma(float Gamma)
{
    uint8_t Table[256];
    for (int i = 0; i < 256; i++)
    {
        const float v = 255.0f * std::pow(i / 255.0f, 1.0f / Gamma);
        // A NaN (from a NaN gamma) counts as 0, like any value below the range.
        Table[i] = uint8_t((v > 0.0f ? std::min(v, 255.0f) : 0.0f) + 0.49f);
    }

    for (unsigned long i = 0; i < Data.Size(); i++)
    {
        const uint32_t p = Data[i];
        Data[i] = MakePixel(Table[Red(p)], Table[Green(p)], Table[Blue(p)], Alpha(p));
    }
}
