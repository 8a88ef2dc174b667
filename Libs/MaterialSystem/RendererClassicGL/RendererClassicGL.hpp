#ifndef ZN_RENDERER_CLASSIC_GL_RENDERER_CLASSIC_GL_HPP
#define ZN_RENDERER_CLASSIC_GL_RENDERER_CLASSIC_GL_HPP

#include "RenderMaterialGL.hpp"
#include "TextureMapManagerGL.hpp"

#include "MaterialSystem/RendererState.hpp"

#include <memory>
#include <vector>

class MaterialT;

namespace ClassicGL
{
    // A fixed-function OpenGL 1.x renderer for the OpenGL context that is current. It draws the
    // ambient pass only: each mesh with its material's diffuse map (texture unit 0) and lightmap
    // (unit 1), coloured by the material's colour expressions times the mesh colours, the
    // ambient light colour, or nothing when a lightmap lights it; with the material's blending,
    // alpha test, masks, depth offset, polygon mode and face culling. Shadow volumes and dynamic
    // lights are not drawn. It owns the material handles it made; their owners give them back.
    class RendererClassicGLT final : public MatSys::RendererStateT
    {
    public:
        explicit RendererClassicGLT(const TextureMapManagerGLT& TexMan_) : TexMan(TexMan_) {}

        // A current context of OpenGL 1.4 or later (not OpenGL ES).
        bool        IsSupported() const override;
        int         GetPreferenceNr() const override { return 20; }
        bool        Initialize() override;
        void        Release() override;
        const char* GetDescription() const override;

        MatSys::RenderMaterialT* RegisterMaterial(const MaterialT* Material) override;
        void                     FreeMaterial(MatSys::RenderMaterialT* RenderMaterial) override;

        void BeginFrame(double Time) override;
        void EndFrame() override;
        void PreloadMaterials() override;

        void SetFloatParam(int Index, float Value) override;
        void RenderMesh(const MatSys::MeshT& Mesh) override;

    private:
        static constexpr int FloatParamCount = 32;

        void MakeTextures(RenderMaterialGLT& RM) const;
        void LoadMatrices() const;
        void ApplyMaterialState(const MaterialT& Material, int Winding) const;
        bool BindTextures(RenderMaterialGLT& RM) const;   // true when a lightmap is bound
        void DrawVertices(const MatSys::MeshT& Mesh, const MaterialT& Material, bool LightMapped) const;

        const TextureMapManagerGLT&                     TexMan;
        std::vector<std::unique_ptr<RenderMaterialGLT>> Materials;
        double                                          FrameTime = 0.0;
        float                                           FloatParams[FloatParamCount] = {};
    };
}

#endif
