/*
 * Makes textures from bitmaps, raw bytes or map compositions by bringing them to one form, a
 * BitmapT, and passing that to MakeFromBitmap. There the size is chosen, the pixels are scaled if
 * needed and copied into a TextureMapGLT. The public interface gives out raw pointers that the
 * caller owns until ReleaseTextureMap. The one OpenGL call made here asks for the size limit; the
 * upload waits for the texture's first Bind.
 */
#include "TextureMapManagerGL.hpp"

#include "Core/Bitmap/Bitmap.hpp"
#include "MaterialSystem/MapComposition.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

using namespace ClassicGL;

namespace
{
    // Raw images larger than this along a side are refused rather than read.
    constexpr unsigned MaxRawSide = 16384;

    // Doubles p while it still fits into n: 100 gives 64, 64 stays 64, and 0 gives 1. The second
    // condition ends the loop at the top bit, where p * 2 wraps to 0 and would pass the first one.
    uint32_t LowerPowerOfTwo(uint32_t n)
    {
        uint32_t p = 1;
        while (p * 2 <= n && p < 0x80000000u) p *= 2;
        return p;
    }

    // Red goes into the lowest byte: (1, 2, 3, 4) gives 0x04030201, which lies in memory as R, G,
    // B, A on a little-endian machine, the order the upload names.
    uint32_t MakePixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
    {
        return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
    }

    // The context's own limit, or a safe one without a context.
    uint32_t GetContextMaxSize()
    {
        // Stays 0 when the query writes nothing, which selects the fallback below.
        GLint Max = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &Max);
        return Max > 0 ? uint32_t(Max) : 1024;
    }
}

std::unique_ptr<TextureMapGLT> TextureMapManagerGLT::MakeFromBitmap(const BitmapT& Bitmap, const MapCompositionT& MapComp) const
{
    // The product is formed in size_t so that large sides cannot wrap in 32 bits and pass the
    // check.
    if (Bitmap.SizeX == 0 || Bitmap.SizeY == 0 || Bitmap.Data.Size() < std::size_t(Bitmap.SizeX) * Bitmap.SizeY) return nullptr;

    uint32_t Limit = GetContextMaxSize();
    if (MaxTextureSize > 0 && !MapComp.NoScaleDown) Limit = std::min<uint32_t>(Limit, MaxTextureSize);

    // The sides are limited and rounded separately, so proportions can change: 300 x 100 with a
    // limit of 128 becomes 128 x 64.
    const uint32_t Width  = LowerPowerOfTwo(std::min(Bitmap.SizeX, Limit));
    const uint32_t Height = LowerPowerOfTwo(std::min(Bitmap.SizeY, Limit));

    if (Width == Bitmap.SizeX && Height == Bitmap.SizeY)
        return std::make_unique<TextureMapGLT>(Width, Height, std::vector<uint32_t>(&Bitmap.Data[0], &Bitmap.Data[0] + Width * Height), MapComp);

    BitmapT Scaled(Bitmap);
    Scaled.Scale(Width, Height);
    return std::make_unique<TextureMapGLT>(Width, Height, std::vector<uint32_t>(&Scaled.Data[0], &Scaled.Data[0] + Width * Height), MapComp);
}

std::unique_ptr<TextureMapGLT> TextureMapManagerGLT::MakeFromComposition(const MapCompositionT& MapComp) const
{
    // Checked before GetBitmap, which would give the placeholder image for an empty composition.
    if (MapComp.Type == MapCompositionT::Empty) return nullptr;

    const std::unique_ptr<BitmapT> Bitmap(MapComp.GetBitmap());   // never NULL: a placeholder stands in for missing files
    return MakeFromBitmap(*Bitmap, MapComp);
}

MatSys::TextureMapI* TextureMapManagerGLT::MakeTextureMap(BitmapT* Bitmap, bool, const MapCompositionT& MapComp)
{
    if (Bitmap == nullptr) return nullptr;
    return MakeFromBitmap(*Bitmap, MapComp).release();   // the pixels are always copied
}

MatSys::TextureMapI* TextureMapManagerGLT::MakeTextureMap(const char* Data, unsigned Width, unsigned Height, char BytesPerPixel,
                                                          bool, const MapCompositionT& MapComp)
{
    const int Bpp = BytesPerPixel;
    if (Data == nullptr || Width == 0 || Height == 0 || Width > MaxRawSide || Height > MaxRawSide) return nullptr;
    if (Bpp != 1 && Bpp != 3 && Bpp != 4) return nullptr;

    BitmapT Bitmap(Width, Height);
    const auto* Bytes = reinterpret_cast<const uint8_t*>(Data);

    for (std::size_t i = 0; i < std::size_t(Width) * Height; i++)
    {
        const uint8_t* p = Bytes + i * Bpp;
        Bitmap.Data[i] = Bpp == 1 ? MakePixel(p[0], p[0], p[0], 255)
                       : Bpp == 3 ? MakePixel(p[0], p[1], p[2], 255)
                                  : MakePixel(p[0], p[1], p[2], p[3]);
    }

    return MakeFromBitmap(Bitmap, MapComp).release();
}

void TextureMapManagerGLT::ReleaseTextureMap(MatSys::TextureMapI* TexMap)
{
    // The cast is unchecked: the pointer must come from this manager.
    delete static_cast<TextureMapGLT*>(TexMap);
}
