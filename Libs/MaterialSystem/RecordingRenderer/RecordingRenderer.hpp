#ifndef ZN_MATERIALSYSTEM_RECORDING_RENDERER_HPP
#define ZN_MATERIALSYSTEM_RECORDING_RENDERER_HPP

#include "MaterialSystem/MapComposition.hpp"
#include "MaterialSystem/Mesh.hpp"
#include "MaterialSystem/RendererState.hpp"
#include "MaterialSystem/TextureMap.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace MatSys
{
    // The handle that the recording renderer gives for a registered material.
    class RecordedMaterialT : public RenderMaterialT
    {
    public:
        explicit RecordedMaterialT(const MaterialT* Material_) : Material(Material_) {}
        const MaterialT* const Material;   // as registered, may be NULL
    };

    // One RenderMesh call with the state it was drawn with.
    struct RecordedDrawT
    {
        MeshT                  Mesh;
        MatrixT                ModelToWorld;
        MatrixT                WorldToView;
        MatrixT                Projection;
        RendererI::RenderPassT Pass;
        RenderMaterialT*       RenderMaterial;   // the current material, may be NULL
        const MaterialT*       Material;         // what it was registered with, or NULL
        TextureMapI*           LightMap;
        TextureMapI*           LightDirMap;
    };

    // A renderer for tests, linked into the test program: it keeps a copy of every mesh it was
    // asked to draw together with the matrices, pass and material of the moment, the materials
    // it registered, and the frames. It owns its material handles; a handle given back is freed.
    class RecordingRendererT final : public RendererStateT
    {
    public:
        bool        IsSupported() const override     { return true; }
        int         GetPreferenceNr() const override { return 0; }
        bool        Initialize() override            { return true; }
        void        Release() override               {}
        const char* GetDescription() const override  { return "Recording renderer (for tests)"; }

        RenderMaterialT* RegisterMaterial(const MaterialT* Material) override;
        void             FreeMaterial(RenderMaterialT* RenderMaterial) override;

        void BeginFrame(double Time) override { FrameTimes.push_back(Time); }
        void EndFrame() override              { EndFrameCount++; }
        void PreloadMaterials() override      { PreloadCount++; }
        void SetFloatParam(int Index, float Value) override { FloatParams[Index] = Value; }
        void RenderMesh(const MeshT& Mesh) override;

        // Only for handles that this renderer made.
        static const MaterialT* GetMaterial(const RenderMaterialT* RenderMaterial);

        std::vector<RecordedDrawT>    Draws;
        std::vector<const MaterialT*> RegisteredMaterials;   // in registration order
        std::vector<double>           FrameTimes;            // of each BeginFrame
        std::map<int, float>          FloatParams;           // the last value set for each index
        unsigned                      EndFrameCount = 0;
        unsigned                      PreloadCount  = 0;

        std::size_t GetLiveMaterialCount() const { return LiveMaterials.size(); }

    private:
        std::vector<std::unique_ptr<RecordedMaterialT>> LiveMaterials;
    };

    // The texture maps that the recording texture map manager made, with a copy of the pixels
    // of a bitmap and the composition's options.
    class RecordedTextureMapT : public TextureMapI
    {
    public:
        RecordedTextureMapT(unsigned Width_, unsigned Height_) : Width(Width_), Height(Height_) {}
        const unsigned        Width;    // 0 for a NULL bitmap
        const unsigned        Height;
        std::vector<uint32_t> Pixels;   // of a bitmap, row by row; empty for raw data
        std::vector<char>     RawData;  // of raw data: Width x Height x BytesPerPixel bytes
        int                   BytesPerPixel = 4;
        MapCompositionT       MapComp;
        bool                  MakePrivateCopy = false;
    };

    // A texture map manager for tests: it records each texture it was asked to make and owns them
    // until they are released.
    class RecordingTextureMapManagerT final : public TextureMapManagerI
    {
    public:
        void SetMaxTextureSize(unsigned MaxSize) override { MaxTextureSize = MaxSize; }
        TextureMapI* MakeTextureMap(BitmapT* Bitmap, bool MakePrivateCopy, const MapCompositionT& MapComp) override;
        TextureMapI* MakeTextureMap(const char* Data, unsigned Width, unsigned Height, char BytesPerPixel,
                                    bool MakePrivateCopy, const MapCompositionT& MapComp) override;
        void ReleaseTextureMap(TextureMapI* TexMap) override;

        unsigned    MaxTextureSize = 0;   // 0 until set
        unsigned    MadeCount      = 0;
        std::size_t GetLiveTextureCount() const { return LiveTextures.size(); }

    private:
        std::vector<std::unique_ptr<RecordedTextureMapT>> LiveTextures;
    };
}

#endif
