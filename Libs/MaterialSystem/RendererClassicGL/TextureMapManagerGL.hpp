#ifndef ZN_RENDERER_CLASSIC_GL_TEXTURE_MAP_MANAGER_GL_HPP
#define ZN_RENDERER_CLASSIC_GL_TEXTURE_MAP_MANAGER_GL_HPP

#include "TextureMapGL.hpp"

#include "MaterialSystem/TextureMap.hpp"

#include <memory>

class BitmapT;

namespace ClassicGL
{
    // Makes the renderer's textures. Images larger than the size limit (SetMaxTextureSize, unless
    // the composition says "noScaleDown", and always the context's own limit) are scaled down, and
    // sides that are no power of two are scaled to the next lower one, as OpenGL 1.x needs them.
    // The textures belong to the caller, who gives them back with ReleaseTextureMap.
    class TextureMapManagerGLT final : public MatSys::TextureMapManagerI
    {
    public:
        void SetMaxTextureSize(unsigned MaxSize) override { MaxTextureSize = MaxSize; }

        MatSys::TextureMapI* MakeTextureMap(BitmapT* Bitmap, bool MakePrivateCopy, const MapCompositionT& MapComp) override;
        MatSys::TextureMapI* MakeTextureMap(const char* Data, unsigned Width, unsigned Height, char BytesPerPixel,
                                            bool MakePrivateCopy, const MapCompositionT& MapComp) override;
        void ReleaseTextureMap(MatSys::TextureMapI* TexMap) override;

        // The texture of a material's map composition; an empty composition gives none.
        std::unique_ptr<TextureMapGLT> MakeFromComposition(const MapCompositionT& MapComp) const;

    private:
        std::unique_ptr<TextureMapGLT> MakeFromBitmap(const BitmapT& Bitmap, const MapCompositionT& MapComp) const;

        unsigned MaxTextureSize = 0;   // 0: no limit of the user's
    };
}

#endif
