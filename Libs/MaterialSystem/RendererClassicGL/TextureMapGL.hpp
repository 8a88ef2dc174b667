#ifndef ZN_RENDERER_CLASSIC_GL_TEXTURE_MAP_GL_HPP
#define ZN_RENDERER_CLASSIC_GL_TEXTURE_MAP_GL_HPP

#include "MaterialSystem/TextureMap.hpp"

#include <cstdint>
#include <vector>

class MapCompositionT;

namespace ClassicGL
{
    // One OpenGL texture with the pixels it is made from and the sampling options of its map
    // composition. The pixels are a private copy, taken at once, so that the caller's bitmap may
    // change or go; the texture object is made at the first Bind, when a context is current,
    // and deleted with this object.
    class TextureMapGLT final : public MatSys::TextureMapI
    {
    public:
        // Width x Height RGBA words (pixel (x, y) at x + y * Width), already within the size
        // limits and a power of two along each side.
        TextureMapGLT(uint32_t Width, uint32_t Height, std::vector<uint32_t> Pixels, const MapCompositionT& MapComp);
        ~TextureMapGLT();

        TextureMapGLT(const TextureMapGLT&) = delete;
        TextureMapGLT& operator=(const TextureMapGLT&) = delete;

        // Binds the texture to the active texture unit, making it first if needed (and a context is current).
        void Bind();

        uint32_t GetWidth() const  { return Width; }
        uint32_t GetHeight() const { return Height; }

    private:
        void Upload();

        const uint32_t        Width;
        const uint32_t        Height;
        std::vector<uint32_t> Pixels;   // emptied once uploaded
        const int             MinFilter;
        const int             MagFilter;
        const int             WrapS;
        const int             WrapT;
        unsigned              Name = 0;   // 0 until made
    };
}

#endif
