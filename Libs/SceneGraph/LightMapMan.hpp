#ifndef ZN_SCENEGRAPH_LIGHTMAPMAN_HPP
#define ZN_SCENEGRAPH_LIGHTMAPMAN_HPP

#include "Core/Templates/Array.hpp"

class BitmapT;
namespace MatSys { class TextureMapI; }

namespace zn::SceneGraph
{
    // The lightmap sheets of one world: for each 256 x 256 sheet a colour and a direction bitmap,
    // and once InitTextures ran a renderer texture for each. Surfaces get their place from
    // Allocate and write their texels straight into the bitmaps. The manager owns the bitmaps and
    // the textures (released through the texture map manager); only the last sheet takes requests.
    class LightMapManT
    {
    public:
        LightMapManT();
        ~LightMapManT();

        LightMapManT(const LightMapManT&) = delete;
        LightMapManT& operator=(const LightMapManT&) = delete;

        // Places a SizeS x SizeT lightmap in the current sheet, or in a new one when it does not
        // fit there. False only for a request larger than a sheet.
        bool Allocate(unsigned SizeS, unsigned SizeT, unsigned long& LightMapNr, unsigned long& PosS, unsigned long& PosT);

        // Makes the renderer textures of all sheets: the colour sheets gamma-corrected and raised
        // to the ambient colour (in a copy: the sheets keep their texels), the direction sheets
        // as they are. Needs the texture map manager; textures of an earlier call are released.
        void InitTextures(float Gamma, int AmbientRed, int AmbientGreen, int AmbientBlue);

        ArrayT<BitmapT*>             Bitmaps;       // colour sheets, new ones opaque black
        ArrayT<BitmapT*>             BitmapsDir;    // direction sheets, new ones (128, 128, 128, 255)
        ArrayT<MatSys::TextureMapI*> Textures;      // NULL until InitTextures
        ArrayT<MatSys::TextureMapI*> TexturesDir;
        ArrayT<unsigned long>        Heights;       // the skyline of the last sheet

    private:
        void ReleaseTextures();
    };
}

#endif
