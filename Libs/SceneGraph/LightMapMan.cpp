/*
 * Packs lightmaps into sheets and makes renderer textures from them. The bitmap and texture arrays
 * run in parallel: one lightmap number indexes all four. Surfaces first allocate their places and
 * write their texels, then InitTextures uploads the sheets; colour texels changed after that show
 * only when it runs again.
 */
#include "LightMapMan.hpp"

#include "SheetSkyline.hpp"

#include "Core/Bitmap/Bitmap.hpp"
#include "MaterialSystem/MapComposition.hpp"
#include "MaterialSystem/TextureMap.hpp"

#include <algorithm>
#include <memory>

namespace zn::SceneGraph
{
    namespace
    {
        constexpr uint32_t NewColourTexel    = 0xFF000000;   // opaque black
        constexpr uint32_t NewDirectionTexel = 0xFF808080;   // (128, 128, 128, 255)

        std::unique_ptr<BitmapT> MakeSheet(uint32_t Texel)
        {
            auto Sheet = std::make_unique<BitmapT>(SheetSize, SheetSize);
            for (unsigned long i = 0; i < Sheet->Data.Size(); i++) Sheet->Data[i] = Texel;
            return Sheet;
        }

        // Raises red, green and blue of every texel to at least the ambient values; alpha stays.
        void RaiseToAmbient(BitmapT& Bitmap, const int Ambient[3])
        {
            // With an ambient of (40, 40, 40), a texel of (10, 90, 30) becomes (40, 90, 40).
            for (uint32_t y = 0; y < Bitmap.SizeY; y++)
                for (uint32_t x = 0; x < Bitmap.SizeX; x++)
                {
                    int c[4];
                    Bitmap.GetPixel(x, y, c[0], c[1], c[2], c[3]);
                    for (int i = 0; i < 3; i++) c[i] = std::max(c[i], Ambient[i]);
                    Bitmap.SetPixel(x, y, c[0], c[1], c[2], c[3]);
                }
        }
    }

    // Starting with a full skyline makes the first real request find no room, so the first sheet
    // comes about in the same way as later ones.
    LightMapManT::LightMapManT() : Heights(MakeFullSkyline()) {}

    LightMapManT::~LightMapManT()
    {
        ReleaseTextures();
        for (unsigned long i = 0; i < Bitmaps.Size(); i++) delete Bitmaps[i];
        for (unsigned long i = 0; i < BitmapsDir.Size(); i++) delete BitmapsDir[i];
    }

    bool LightMapManT::Allocate(unsigned SizeS, unsigned SizeT, unsigned long& LightMapNr, unsigned long& PosS, unsigned long& PosT)
    {
        // Checked before anything changes, so a refused request adds no sheet. It also ensures
        // that the request fits an empty sheet, which the second placement below relies on, as its
        // result is not tested.
        if (SizeS > SheetSize || SizeT > SheetSize) return false;

        if (!PlaceInSkyline(Heights, SizeS, SizeT, PosS, PosT))
        {
            // Both sheets are made before either is added, so that a failure adds neither.
            std::unique_ptr<BitmapT> Colour    = MakeSheet(NewColourTexel);
            std::unique_ptr<BitmapT> Direction = MakeSheet(NewDirectionTexel);

            Bitmaps.PushBack(Colour.release());
            BitmapsDir.PushBack(Direction.release());
            Textures.PushBack(nullptr);
            TexturesDir.PushBack(nullptr);

            // From here on the skyline describes the new sheet, and the room left in the previous
            // one is given up.
            ClearSkyline(Heights);
            PlaceInSkyline(Heights, SizeS, SizeT, PosS, PosT);
        }

        // With no sheet yet (a request of width 0), all bits set: no sheet has that number.
        LightMapNr = Bitmaps.Size() - 1;
        return true;
    }

    void LightMapManT::InitTextures(float Gamma, int AmbientRed, int AmbientGreen, int AmbientBlue)
    {
        MatSys::TextureMapManagerI* const TMM = MatSys::TextureMapManager;
        if (!TMM) return;

        // Must come before the loop, which overwrites the entries and would lose the only pointers
        // to the old textures.
        ReleaseTextures();

        const MapCompositionT Composition(MapCompositionT::Linear, MapCompositionT::Linear,
                                          MapCompositionT::Repeat, MapCompositionT::Repeat, true, true);
        const int Ambient[3] = { AmbientRed, AmbientGreen, AmbientBlue };

        for (unsigned long i = 0; i < Bitmaps.Size(); i++)
        {
            // A fresh copy for each call keeps gamma from being applied twice when the textures
            // are made again.
            BitmapT Colour(*Bitmaps[i]);

            if (Gamma != 1.0f) Colour.ApplyGamma(Gamma);
            // Raising after the gamma step makes the ambient values the floor of the final texels,
            // not themselves gamma-corrected.
            if (AmbientRed > 0 || AmbientGreen > 0 || AmbientBlue > 0) RaiseToAmbient(Colour, Ambient);

            Textures[i]    = TMM->MakeTextureMap(&Colour, true, Composition);
            TexturesDir[i] = TMM->MakeTextureMap(BitmapsDir[i], true, Composition);
        }
    }

    void LightMapManT::ReleaseTextures()
    {
        MatSys::TextureMapManagerI* const TMM = MatSys::TextureMapManager;

        for (unsigned long i = 0; i < Textures.Size(); i++)
        {
            if (TMM) TMM->ReleaseTextureMap(Textures[i]);
            if (TMM) TMM->ReleaseTextureMap(TexturesDir[i]);
            // Clearing the entries keeps a later call from releasing the same texture twice.
            Textures[i]    = nullptr;
            TexturesDir[i] = nullptr;
        }
    }
}
