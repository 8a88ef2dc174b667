#ifndef ZN_MATERIALSYSTEM_RENDERER_HPP
#define ZN_MATERIALSYSTEM_RENDERER_HPP

#include "Core/Math3D/Matrix.hpp"

class MaterialT;

namespace zn
{
    class ConsoleI;
    namespace FileSys { class FileManI; }
}

namespace MatSys
{
    class MeshT;
    class TextureMapI;

    // A material as one renderer registered it. Callers hold it only as a handle and give it back
    // with RendererI::FreeMaterial; only the renderer that made it looks inside.
    class RenderMaterialT
    {
    protected:
        ~RenderMaterialT() = default;
    };

    // Draws meshes with materials, matrices and lights. The object belongs to the renderer module,
    // which the engine loads at run time and reaches through the global Renderer; the slot order
    // is fixed because the pointer crosses module boundaries. It never deletes what callers own.
    class RendererI
    {
    public:
        enum RenderPassT : int { Ambient = 0, StencilShadowVolumes = 1, Lighting = 2 };
        enum MatrixNameT : int { ModelToWorld = 0, WorldToView = 1, Projection = 2 };

        virtual bool        IsSupported() const = 0;
        virtual int         GetPreferenceNr() const = 0;   // below 10: never chosen automatically
        virtual bool        Initialize() = 0;
        virtual void        Release() = 0;
        virtual const char* GetDescription() const = 0;

        // NULL when the material cannot be registered. The handle is freed by its owner.
        virtual RenderMaterialT* RegisterMaterial(const MaterialT* Material) = 0;
        virtual void             FreeMaterial(RenderMaterialT* RenderMaterial) = 0;   // NULL allowed

        virtual void BeginFrame(double Time) = 0;   // seconds; 0.0 on loading screens
        virtual void EndFrame() = 0;
        virtual void PreloadMaterials() = 0;

        virtual void        SetCurrentRenderPass(RenderPassT Pass) = 0;
        virtual RenderPassT GetCurrentRenderPass() const = 0;

        virtual void SetFloatParam(int Index, float Value) = 0;
        virtual void SetAmbientLightColor(float r, float g, float b) = 0;   // each 0..1

        virtual void         SetLightPosition(float x, float y, float z) = 0;
        virtual const float* GetLightPosition() const = 0;
        virtual void         SetLightRadius(float Radius) = 0;
        virtual const float& GetLightRadius() const = 0;
        virtual void         SetLightDiffuseColor(float r, float g, float b) = 0;
        virtual void         SetLightSpecularColor(float r, float g, float b) = 0;
        virtual void         SetEyePosition(float x, float y, float z) = 0;
        virtual const float* GetEyePosition() const = 0;
        virtual void         PushLightState() = 0;
        virtual void         PopLightState() = 0;

        virtual const MatrixT& GetMatrix(MatrixNameT MN) const = 0;
        virtual const MatrixT& GetModelViewMatrix() const = 0;   // WorldToView times ModelToWorld
        virtual void           SetMatrix(MatrixNameT MN, const MatrixT& Matrix) = 0;
        virtual void           Translate(MatrixNameT MN, float x, float y, float z) = 0;
        virtual void           Scale(MatrixNameT MN, float s) = 0;
        virtual void           RotateX(MatrixNameT MN, float Angle) = 0;   // degrees
        virtual void           RotateY(MatrixNameT MN, float Angle) = 0;
        virtual void           RotateZ(MatrixNameT MN, float Angle) = 0;
        virtual void           PushMatrix(MatrixNameT MN) = 0;
        virtual void           PopMatrix(MatrixNameT MN) = 0;

        virtual void             SetCurrentMaterial(RenderMaterialT* RenderMaterial) = 0;
        virtual RenderMaterialT* GetCurrentMaterial() const = 0;
        virtual void             LockCurrentMaterial(bool Locked) = 0;   // while locked, setting is ignored

        virtual void SetLightMapTexture(TextureMapI* TexMap) = 0;      // NULL allowed
        virtual void SetLightDirMapTexture(TextureMapI* TexMap) = 0;   // NULL allowed

        virtual void RenderMesh(const MeshT& Mesh) = 0;   // with the current state

    protected:
        ~RendererI() = default;
    };

    // The renderer of the loaded renderer module, NULL while none is loaded.
    extern RendererI* Renderer;

    // The renderer module's entry point "GetRenderer": it keeps the two pointers for its messages
    // and files and returns its renderer, uninitialised.
    using GetRendererFuncT = RendererI* (*)(zn::ConsoleI* Console, zn::FileSys::FileManI* FileMan);
}

#endif
