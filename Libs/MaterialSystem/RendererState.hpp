/*
 * Holds the state shared by renderers in plain members, with simple accessors inline and the rest
 * in the source file. A derived renderer inherits these overrides, supplies the remaining
 * interface methods and reads the state when it draws. The current light and matrices live outside
 * their stacks, which hold only saved copies. Pointers and references from the getters lead into
 * the object, so they show later changes and end with it.
 */
#ifndef ZN_MATERIALSYSTEM_RENDERER_STATE_HPP
#define ZN_MATERIALSYSTEM_RENDERER_STATE_HPP

#include "Core/Math3D/Matrix.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <vector>

namespace MatSys
{
    // The state part of a renderer: render pass, lights, eye, the three matrices with their stacks,
    // the current material with its lock, and the lightmap textures. Renderers derive from it and
    // add drawing. It only stores; it never owns the materials or textures it is handed. A pop
    // from an empty stack and a matrix name out of range are ignored.
    class RendererStateT : public RendererI
    {
    public:
        void        SetCurrentRenderPass(RenderPassT Pass) override { CurrentPass = Pass; }
        RenderPassT GetCurrentRenderPass() const override           { return CurrentPass; }

        void SetAmbientLightColor(float r, float g, float b) override;

        void         SetLightPosition(float x, float y, float z) override;
        // Points at three floats of the current light. PopLightState copies into the same place,
        // so the pointer stays valid but its values change.
        const float* GetLightPosition() const override { return Light.Position; }
        void         SetLightRadius(float Radius) override { Light.Radius = Radius; }
        const float& GetLightRadius() const override { return Light.Radius; }
        void         SetLightDiffuseColor(float r, float g, float b) override;
        void         SetLightSpecularColor(float r, float g, float b) override;
        void         SetEyePosition(float x, float y, float z) override;
        const float* GetEyePosition() const override { return EyePosition; }
        // Saves position, radius, diffuse and specular colour together. The ambient colour and the
        // eye position are not part of it and survive a PopLightState unchanged.
        void         PushLightState() override;
        void         PopLightState() override;

        const MatrixT& GetMatrix(MatrixNameT MN) const override;
        const MatrixT& GetModelViewMatrix() const override;
        void           SetMatrix(MatrixNameT MN, const MatrixT& Matrix) override;
        void           Translate(MatrixNameT MN, float x, float y, float z) override;
        void           Scale(MatrixNameT MN, float s) override;
        void           RotateX(MatrixNameT MN, float Angle) override;
        void           RotateY(MatrixNameT MN, float Angle) override;
        void           RotateZ(MatrixNameT MN, float Angle) override;
        void           PushMatrix(MatrixNameT MN) override;
        void           PopMatrix(MatrixNameT MN) override;

        void             SetCurrentMaterial(RenderMaterialT* RenderMaterial) override;
        RenderMaterialT* GetCurrentMaterial() const override { return CurrentMaterial; }
        // Changes only the flag: the material set before locking stays current, and unlocking does
        // not bring an earlier one back. To force a material, set it first and then lock.
        void             LockCurrentMaterial(bool Locked) override { MaterialLocked = Locked; }

        // The material lock has no effect on the two lightmap textures.
        void SetLightMapTexture(TextureMapI* TexMap) override    { LightMap = TexMap; }
        void SetLightDirMapTexture(TextureMapI* TexMap) override { LightDirMap = TexMap; }

        // The getters from here on override nothing, so they are reached through RendererStateT or
        // a class derived from it, not through RendererI.
        const float* GetAmbientLightColor() const  { return AmbientColor; }
        const float* GetLightDiffuseColor() const  { return Light.DiffuseColor; }
        const float* GetLightSpecularColor() const { return Light.SpecularColor; }
        TextureMapI* GetLightMapTexture() const    { return LightMap; }
        TextureMapI* GetLightDirMapTexture() const { return LightDirMap; }

    protected:
        RendererStateT() = default;
        // Protected, so that code outside cannot delete a renderer through a RendererStateT
        // pointer.
        ~RendererStateT() = default;

    private:
        // Grouped so that push and pop save and restore a light with one assignment. A field added
        // here is saved with the others.
        struct LightStateT
        {
            float Position[3]      = {};
            float Radius           = 0.0f;
            float DiffuseColor[3]  = {};
            float SpecularColor[3] = {};
        };

        // Sizes both matrix arrays, and the names index them directly, so the valid names must be
        // the values 0 to 2.
        static constexpr int MatrixCount = 3;
        static bool IsMatrixName(MatrixNameT MN) { return MN >= 0 && MN < MatrixCount; }
        void PostMultiply(MatrixNameT MN, const MatrixT& M);

        RenderPassT              CurrentPass = Ambient;
        float                    AmbientColor[3] = {};
        LightStateT              Light;
        std::vector<LightStateT> LightStack;
        float                    EyePosition[3] = {};
        MatrixT                  Matrices[MatrixCount];
        // One stack for each name, so pushes of different matrices need not be nested in each
        // other.
        std::vector<MatrixT>     MatrixStacks[MatrixCount];
        // Mutable because the const GetModelViewMatrix writes its result here to return a
        // reference. Concurrent calls on one object would therefore write the same matrix.
        mutable MatrixT          ModelView;
        // Not owned: whoever frees the material must first make sure that it is no longer current
        // here.
        RenderMaterialT*         CurrentMaterial = nullptr;
        bool                     MaterialLocked  = false;
        TextureMapI*             LightMap        = nullptr;
        TextureMapI*             LightDirMap     = nullptr;
    };
}

#endif
