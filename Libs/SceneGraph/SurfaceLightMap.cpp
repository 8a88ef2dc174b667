/*
 * Three jobs meet here: choosing how a surface is drawn, giving it an initial lightmap, and
 * turning computed light into bytes. A surface holds only a LightMapInfoT, whose sheet number
 * indexes both the bitmaps written here and the textures bound for drawing. Colour and direction
 * texels share one position in two parallel sheets, and both store functions pass their components
 * through ToChannel().
 */
#include "SurfaceLightMap.hpp"

#include "LightMapMan.hpp"

#include "Core/Bitmap/Bitmap.hpp"
#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <algorithm>
#include <cstdio>

namespace zn::SceneGraph
{
    bool IsOpaqueBlend(const MaterialT* Material)
    {
        if (!Material) return true;

        const int Src = Material->BlendSrc;
        const int Dst = Material->BlendDst;

        return Src == MaterialT::None || Dst == MaterialT::None || (Src == MaterialT::One && Dst == MaterialT::Zero);
    }

    bool UsesLightMap(const MaterialT* Material)
    {
        return Material && Material->LightMap.GetString() == "$lightmap";
    }

    void SetSurfaceMaterial(MatSys::RendererI& Renderer, MatSys::RenderMaterialT* RenderMaterial, const LightMapManT& LMM,
                            unsigned LightMapNr)
    {
        Renderer.SetCurrentMaterial(RenderMaterial);
        // Before the textures exist this test fails for any sheet number, and the lightmaps bound
        // earlier stay in place.
        if (LightMapNr < LMM.Textures.Size())
        {
            Renderer.SetLightMapTexture(LMM.Textures[LightMapNr]);
            Renderer.SetLightDirMapTexture(LMM.TexturesDir[LightMapNr]);
        }
    }

    bool AllocateDefaultLightMap(LightMapManT& LMM, unsigned short SizeS, unsigned short SizeT, LightMapInfoT& Info)
    {
        unsigned long Nr = 0, PosS = 0, PosT = 0;
        if (!LMM.Allocate(SizeS, SizeT, Nr, PosS, PosT))
        {
            std::printf("LightMapMan.Allocate() failed!\n");
            return false;
        }

        // Info is written only after a successful placement, so a failure leaves the caller's
        // values untouched.
        Info.LightMapNr = static_cast<unsigned short>(Nr);
        Info.PosS       = static_cast<unsigned short>(PosS);
        Info.PosT       = static_cast<unsigned short>(PosT);
        Info.SizeS      = SizeS;
        Info.SizeT      = SizeT;

        for (unsigned t = 0; t < SizeT; t++)
            for (unsigned s = 0; s < SizeS; s++)
            {
                LMM.Bitmaps[Nr]->SetPixel(Info.PosS + s, Info.PosT + t, 255, 255, 255);
                LMM.BitmapsDir[Nr]->SetPixel(Info.PosS + s, Info.PosT + t, 128, 128, 255, 255);
            }
        return true;
    }

    // Clamping comes before the conversion, because converting a double beyond the range of int is
    // undefined. NaN fails the comparison and gives 0.
    int ToChannel(double Value) { return Value > 0.0 ? int(std::min(Value, 255.0)) : 0; }

    void StoreColourTexel(BitmapT& Sheet, uint32_t x, uint32_t y, const Vector3T<double>& Colour)
    {
        Sheet.SetPixel(x, y, ToChannel(Colour.x + 0.49), ToChannel(Colour.y + 0.49), ToChannel(Colour.z + 0.49));
    }

    void StoreDirectionTexel(BitmapT& Sheet, uint32_t x, uint32_t y, const Vector3T<double>& LocalDir, int Alpha)
    {
        // After normalising, a component of -1 becomes 0, 0 becomes 127 (127.99 cut off) and 1
        // becomes 255.
        const Vector3T<double> d = LocalDir.GetNormalized(0.0);
        Sheet.SetPixel(x, y, ToChannel((d.x + 1.0) / 2.0 * 255.0 + 0.49), ToChannel((d.y + 1.0) / 2.0 * 255.0 + 0.49),
                       ToChannel((d.z + 1.0) / 2.0 * 255.0 + 0.49), Alpha);
    }

    int GetDirectionAlpha(const Vector3T<double>& Normal, const Vector3T<double>& Dir)
    {
        // The cosine is cut off, not rounded: 0.5 gives 127. Light from the side or from behind
        // gives 1, never 0.
        return std::clamp(ToChannel(255.0 * dot(Normal, Dir)), 1, 255);
    }
}
