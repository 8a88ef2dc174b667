#ifndef ZN_SCENEGRAPH_SURFACELIGHTMAP_HPP
#define ZN_SCENEGRAPH_SURFACELIGHTMAP_HPP

#include "SheetTexels.hpp"

#include "Core/Math3D/Vector3.hpp"

#include <cstdint>

class BitmapT;
class MaterialT;
namespace MatSys
{
    class RendererI;
    class RenderMaterialT;
}

// What the lightmapped surfaces of a world (faces and Bezier patches) do alike: choose their pass
// by the material's blend function, draw with their lightmap sheet's textures, start with a
// default lightmap, and store the results of the radiosity tools into their texels.
namespace zn::SceneGraph
{
    class LightMapManT;

    // Opaque when either blend factor is none, or the material blends one with zero.
    // A surface without a material counts as opaque.
    bool IsOpaqueBlend(const MaterialT* Material);

    // The material's lightmap is "$lightmap".
    bool UsesLightMap(const MaterialT* Material);

    // Makes RenderMaterial current and, once the world's lightmap textures exist, binds the colour
    // and direction textures of sheet LightMapNr.
    void SetSurfaceMaterial(MatSys::RendererI& Renderer, MatSys::RenderMaterialT* RenderMaterial, const LightMapManT& LMM,
                            unsigned LightMapNr);

    // Places a SizeS x SizeT lightmap and fills it with white light from straight above the
    // surface; Info then tells where. False after printing "LightMapMan.Allocate() failed!\n".
    bool AllocateDefaultLightMap(LightMapManT& LMM, unsigned short SizeS, unsigned short SizeT, LightMapInfoT& Info);

    // A channel value of the radiosity tools as a byte value, clamped to 0 .. 255.
    int ToChannel(double Value);

    // The colour texel (x, y) from a patch colour (channels in 0 .. 255, rounded at .51).
    void StoreColourTexel(BitmapT& Sheet, uint32_t x, uint32_t y, const Vector3T<double>& Colour);

    // The direction texel (x, y) from the light direction in the surface's tangent space
    // (normalised, each component mapped from -1 .. 1 to 0 .. 255) and its alpha.
    void StoreDirectionTexel(BitmapT& Sheet, uint32_t x, uint32_t y, const Vector3T<double>& LocalDir, int Alpha);

    // The alpha of a direction texel: how straight the light falls onto the surface, 1 .. 255.
    int GetDirectionAlpha(const Vector3T<double>& Normal, const Vector3T<double>& Dir);
}

#endif
