/*
 * Keeps what a caller asks to draw or load, so that tests can inspect it afterwards. Registered
 * handles and made textures live on the heap in owning vectors, so the pointers given out hold
 * while the vectors grow, until the matching free or release call destroys the object.
 */
#include "MaterialSystem/RecordingRenderer/RecordingRenderer.hpp"

#include "Core/Bitmap/Bitmap.hpp"

#include <algorithm>

using namespace MatSys;

namespace
{
    // Removes the element that holds Raw; false when there is none.
    template<class T, class BaseT> bool RemoveOwned(std::vector<std::unique_ptr<T>>& Owned, const BaseT* Raw)
    {
        // Only addresses are compared and no stored one is NULL, so a NULL or foreign pointer
        // matches nothing and changes nothing.
        const auto It = std::find_if(Owned.begin(), Owned.end(), [Raw](const std::unique_ptr<T>& P) { return P.get() == Raw; });
        if (It == Owned.end()) return false;
        Owned.erase(It);
        return true;
    }
}

RenderMaterialT* RecordingRendererT::RegisterMaterial(const MaterialT* Material)
{
    RegisteredMaterials.push_back(Material);
    LiveMaterials.push_back(std::make_unique<RecordedMaterialT>(Material));
    return LiveMaterials.back().get();
}

void RecordingRendererT::FreeMaterial(RenderMaterialT* RenderMaterial)
{
    RemoveOwned(LiveMaterials, RenderMaterial);
}

const MaterialT* RecordingRendererT::GetMaterial(const RenderMaterialT* RenderMaterial)
{
    return RenderMaterial ? static_cast<const RecordedMaterialT*>(RenderMaterial)->Material : nullptr;
}

void RecordingRendererT::RenderMesh(const MeshT& Mesh)
{
    RenderMaterialT* const Current = GetCurrentMaterial();

    // The mesh and matrices are copied, so later state changes do not alter the record; the
    // pointers' targets are not. Material is kept beside the handle because the handle dies with
    // FreeMaterial.
    Draws.push_back(RecordedDrawT{ Mesh, GetMatrix(ModelToWorld), GetMatrix(WorldToView), GetMatrix(Projection),
                                   GetCurrentRenderPass(), Current, GetMaterial(Current), GetLightMapTexture(),
                                   GetLightDirMapTexture() });
}

TextureMapI* RecordingTextureMapManagerT::MakeTextureMap(BitmapT* Bitmap, bool MakePrivateCopy, const MapCompositionT& MapComp)
{
    MadeCount++;
    auto Made = std::make_unique<RecordedTextureMapT>(Bitmap ? Bitmap->SizeX : 0, Bitmap ? Bitmap->SizeY : 0);
    if (Bitmap)
        for (unsigned long i = 0; i < Bitmap->Data.Size(); i++) Made->Pixels.push_back(Bitmap->Data[i]);
    Made->MapComp         = MapComp;
    Made->MakePrivateCopy = MakePrivateCopy;
    LiveTextures.push_back(std::move(Made));
    return LiveTextures.back().get();
}

TextureMapI* RecordingTextureMapManagerT::MakeTextureMap(const char* Data, unsigned Width, unsigned Height, char BytesPerPixel,
                                                        bool MakePrivateCopy, const MapCompositionT& MapComp)
{
    MadeCount++;
    auto Made = std::make_unique<RecordedTextureMapT>(Width, Height);
    // Data has to hold Width x Height x BytesPerPixel bytes: 4 x 2 with 3 bytes per pixel reads
    // 24. With NULL Data or a BytesPerPixel of 0 or less RawData stays empty, though Width and
    // Height are kept.
    Made->BytesPerPixel = BytesPerPixel;
    // A renderer reads all pixels that the size promises: so does this one.
    if (Data && BytesPerPixel > 0) Made->RawData.assign(Data, Data + std::size_t(Width) * Height * std::size_t(BytesPerPixel));
    Made->MapComp         = MapComp;
    Made->MakePrivateCopy = MakePrivateCopy;
    LiveTextures.push_back(std::move(Made));
    return LiveTextures.back().get();
}

void RecordingTextureMapManagerT::ReleaseTextureMap(TextureMapI* TexMap)
{
    RemoveOwned(LiveTextures, TexMap);
}
