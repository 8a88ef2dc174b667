#ifndef ZN_MATERIALSYSTEM_TEXTURE_MAP_HPP
#define ZN_MATERIALSYSTEM_TEXTURE_MAP_HPP

class BitmapT;
class MapCompositionT;

namespace MatSys
{
    // A texture that a renderer made. Callers hold it only as a handle: they never look inside and
    // never delete it, but give it back with TextureMapManagerI::ReleaseTextureMap.
    class TextureMapI
    {
    protected:
        ~TextureMapI() = default;
    };

    // Makes the renderer's textures from bitmaps or raw pixel data. The object belongs to the
    // renderer module; the engine reaches it through the global TextureMapManager. The slot order
    // is fixed: the pointer crosses module boundaries.
    class TextureMapManagerI
    {
    public:
        // At most this many pixels along a side; larger images are scaled down.
        virtual void SetMaxTextureSize(unsigned MaxSize) = 0;

        // The options come from the composition; the caller keeps the bitmap. NULL when failed.
        virtual TextureMapI* MakeTextureMap(BitmapT* Bitmap, bool MakePrivateCopy, const MapCompositionT& MapComp) = 0;

        // The same from raw pixel rows of Width x Height, BytesPerPixel each.
        virtual TextureMapI* MakeTextureMap(const char* Data, unsigned Width, unsigned Height, char BytesPerPixel,
                                            bool MakePrivateCopy, const MapCompositionT& MapComp) = 0;

        virtual void ReleaseTextureMap(TextureMapI* TexMap) = 0;   // NULL allowed

    protected:
        ~TextureMapManagerI() = default;
    };

    // The texture map manager of the loaded renderer module, NULL while none is loaded.
    extern TextureMapManagerI* TextureMapManager;

    // The renderer module's entry point "GetTextureMapManager".
    using GetTextureMapManagerFuncT = TextureMapManagerI* (*)();
}

#endif
