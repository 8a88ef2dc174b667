/*
 * Draws meshes in immediate mode through OpenGL's fixed pipeline. Initialize comes first, with the
 * context current; after that each frame runs from BeginFrame through RenderMesh calls to
 * EndFrame. RenderMesh makes a material's textures if needed, loads the matrices, sets the
 * material's state, binds the textures and sends the vertices. The frame time, ambient light and
 * float parameters feed the material expressions, which are evaluated anew for each mesh drawn.
 */
#include "RendererClassicGL.hpp"

#include "ExpressionEval.hpp"

#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/Mesh.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace ClassicGL;

namespace
{
    // Any factor that is not listed becomes GL_ONE. ApplyMaterialState filters out MaterialT::None
    // before it asks.
    GLenum GetGLBlendFactor(int Factor)
    {
        switch (Factor)
        {
            case MaterialT::Zero:             return GL_ZERO;
            case MaterialT::DstColor:         return GL_DST_COLOR;
            case MaterialT::SrcColor:         return GL_SRC_COLOR;
            case MaterialT::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
            case MaterialT::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
            case MaterialT::DstAlpha:         return GL_DST_ALPHA;
            case MaterialT::SrcAlpha:         return GL_SRC_ALPHA;
            case MaterialT::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
            case MaterialT::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
            default:                          return GL_ONE;
        }
    }

    // DrawVertices casts the mesh type straight to a GLenum, so the MeshT values must equal
    // OpenGL's primitive constants. This check keeps other numbers away from glBegin.
    bool IsMeshType(int Type)
    {
        using M = MatSys::MeshT;
        return Type == M::Points || Type == M::Lines || Type == M::Triangles || Type == M::TriangleStrip ||
               Type == M::TriangleFan || Type == M::Quads || Type == M::QuadStrip;
    }

    void SetCapability(GLenum Cap, bool On)
    {
        if (On) glEnable(Cap);
        else    glDisable(Cap);
    }

    float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}

bool RendererClassicGLT::IsSupported() const
{
    const auto* Version = reinterpret_cast<const char*>(glGetString(GL_VERSION));   // NULL without a current context
    if (Version == nullptr || std::strstr(Version, "OpenGL ES") != nullptr) return false;

    int Major = 0, Minor = 0;
    if (std::sscanf(Version, "%d.%d", &Major, &Minor) != 2) return false;
    // The minor number counts only for major version 1: "1.3" is refused, "1.4" and "2.0" pass.
    return Major > 1 || (Major == 1 && Minor >= 4);
}

bool RendererClassicGLT::Initialize()
{
    if (!IsSupported()) return false;

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    // With LEQUAL a mesh drawn again at the same depth still passes, so a later material can blend
    // over an earlier one; OpenGL's default, GL_LESS, would reject it.
    glDepthFunc(GL_LEQUAL);

    // The environment mode belongs to each texture unit. Modulating in both gives vertex colour
    // times diffuse map times lightmap.
    for (const GLenum Unit : { GL_TEXTURE0, GL_TEXTURE1 })
    {
        glActiveTexture(Unit);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    glActiveTexture(GL_TEXTURE0);

    SetAmbientLightColor(1.0f, 1.0f, 1.0f);   // unlit things show their own colours until told otherwise

    // The window set the perspective projection of its size: it is the renderer's own from here
    // on, so that the 3D view starts from it.
    GLfloat Proj[16];
    glGetFloatv(GL_PROJECTION_MATRIX, Proj);
    MatrixT WindowProjection;
    // For example, Proj[14] is column 3, row 2, and lands in m[2][3].
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) WindowProjection.m[r][c] = Proj[c * 4 + r];   // OpenGL's order is by columns
    SetMatrix(Projection, WindowProjection);
    return true;
}

void RendererClassicGLT::Release()
{
    // The handles belong to their owners, who free them before the module goes; the textures of
    // any that are left go with them while the context is still current.
    for (const auto& RM : Materials)
    {
        RM->DiffuseMap.reset();
        RM->LightMap.reset();
        // The handles themselves stay registered, and with the flag cleared a later draw would
        // make their textures again.
        RM->TexturesMade = false;
    }
}

const char* RendererClassicGLT::GetDescription() const
{
    return "Classic OpenGL 1.x renderer (diffuse maps and lightmaps, no shaders)";
}

MatSys::RenderMaterialT* RendererClassicGLT::RegisterMaterial(const MaterialT* Material)
{
    if (Material == nullptr) return nullptr;

    // Each call makes a new handle, even for a material registered before. The unique_ptr keeps
    // its address valid when the vector grows.
    Materials.push_back(std::make_unique<RenderMaterialGLT>(*Material));
    return Materials.back().get();
}

void RendererClassicGLT::FreeMaterial(MatSys::RenderMaterialT* RenderMaterial)
{
    if (RenderMaterial == nullptr) return;
    if (GetCurrentMaterial() == RenderMaterial)
    {
        LockCurrentMaterial(false);
        SetCurrentMaterial(nullptr);   // never draw with a freed handle
    }

    const auto Found = std::find_if(Materials.begin(), Materials.end(),
                                    [RenderMaterial](const auto& RM) { return RM.get() == RenderMaterial; });
    if (Found != Materials.end()) Materials.erase(Found);
}

void RendererClassicGLT::BeginFrame(double Time)
{
    FrameTime = Time;
    // glClear obeys the write masks, and the last material drawn may have left some of them off;
    // without this reset those channels or the depth would keep the previous frame's values.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void RendererClassicGLT::EndFrame()
{
    glFlush();
}

void RendererClassicGLT::PreloadMaterials()
{
    for (const auto& RM : Materials) MakeTextures(*RM);
}

void RendererClassicGLT::SetFloatParam(int Index, float Value)
{
    if (Index >= 0 && Index < FloatParamCount) FloatParams[Index] = Value;
}

void RendererClassicGLT::MakeTextures(RenderMaterialGLT& RM) const
{
    if (RM.TexturesMade) return;
    // Set before loading, so that a composition that yields no texture is not tried again at every
    // draw.
    RM.TexturesMade = true;

    const MaterialT& M = RM.Material;
    RM.DiffuseMap = TexMan.MakeFromComposition(M.DiffuseMap);
    // Only the choice is stored here. The world lightmap itself is looked up at each draw, because
    // the engine can set another one between meshes.
    RM.UsesWorldLightMap = M.LightMap.GetString() == "$lightmap";
    if (!RM.UsesWorldLightMap) RM.LightMap = TexMan.MakeFromComposition(M.LightMap);
}

void RendererClassicGLT::LoadMatrices() const
{
    // MatrixT keeps rows; OpenGL reads columns.
    glMatrixMode(GL_PROJECTION);
    glLoadTransposeMatrixf(&GetMatrix(Projection).m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    glLoadTransposeMatrixf(&GetModelViewMatrix().m[0][0]);
}

void RendererClassicGLT::ApplyMaterialState(const MaterialT& M, int Winding) const
{
    const ExpressionInputsT In{ FrameTime, GetAmbientLightColor(), FloatParams, FloatParamCount };

    SetCapability(GL_CULL_FACE, !M.TwoSided);
    glCullFace(GL_BACK);
    glFrontFace(Winding == MatSys::MeshT::CW ? GL_CW : GL_CCW);

    glPolygonMode(GL_FRONT_AND_BACK, M.PolygonMode == MaterialT::Wireframe ? GL_LINE
                                   : M.PolygonMode == MaterialT::Points    ? GL_POINT : GL_FILL);

    // One value serves as both the slope factor and the constant units; a negative one pulls the
    // surface towards the viewer.
    SetCapability(GL_POLYGON_OFFSET_FILL, M.DepthOffset != 0.0f);
    glPolygonOffset(M.DepthOffset, M.DepthOffset);

    // A negative reference turns the test off. With 0.5 only fragments whose alpha is above 0.5
    // survive; with 0 just the fully transparent ones are dropped.
    const float AlphaRef = Evaluate(M.AlphaTest, In);
    SetCapability(GL_ALPHA_TEST, AlphaRef >= 0.0f);
    glAlphaFunc(GL_GREATER, AlphaRef);

    const bool Blend = M.BlendSrc != MaterialT::None && M.BlendDst != MaterialT::None;
    SetCapability(GL_BLEND, Blend);
    if (Blend) glBlendFunc(GetGLBlendFactor(M.BlendSrc), GetGLBlendFactor(M.BlendDst));

    const bool* Mask = M.AmbientMask;
    // These masks stay in force until the next material is applied or BeginFrame resets them.
    glColorMask(Mask[MaterialT::Mask_Red], Mask[MaterialT::Mask_Green], Mask[MaterialT::Mask_Blue], Mask[MaterialT::Mask_Alpha]);
    glDepthMask(Mask[MaterialT::Mask_Depth]);
}

bool RendererClassicGLT::BindTextures(RenderMaterialGLT& RM) const
{
    // The cast relies on the engine's lightmap having been made by this module's texture map
    // manager.
    TextureMapGLT* LightMap = RM.UsesWorldLightMap ? static_cast<TextureMapGLT*>(GetLightMapTexture()) : RM.LightMap.get();

    glActiveTexture(GL_TEXTURE1);
    // A unit without a texture must be switched off, or the one left by the previous material
    // would colour this mesh too.
    SetCapability(GL_TEXTURE_2D, LightMap != nullptr);
    if (LightMap) LightMap->Bind();

    // Unit 0 comes last so that it is the active unit again on return.
    glActiveTexture(GL_TEXTURE0);
    SetCapability(GL_TEXTURE_2D, RM.DiffuseMap != nullptr);
    if (RM.DiffuseMap) RM.DiffuseMap->Bind();

    return LightMap != nullptr;
}

void RendererClassicGLT::DrawVertices(const MatSys::MeshT& Mesh, const MaterialT& M, bool LightMapped) const
{
    const ExpressionInputsT In{ FrameTime, GetAmbientLightColor(), FloatParams, FloatParamCount };
    // The expressions do not depend on the vertex, so one evaluation serves the whole mesh.
    const float Base[4] = { Evaluate(M.Red, In), Evaluate(M.Green, In), Evaluate(M.Blue, In), Evaluate(M.Alpha, In) };

    // A lightmap brings the light; without one, the ambient light colour does, unless the
    // material takes the colours of the mesh.
    const float* Ambient = GetAmbientLightColor();
    // An ambient light of (0.5, 1, 0) turns a diffuse texel of (200, 100, 50) into (100, 100, 0).
    // Alpha is left at 1, so light never changes the translucency.
    const float  Light[4] = { LightMapped ? 1.0f : Ambient[0], LightMapped ? 1.0f : Ambient[1], LightMapped ? 1.0f : Ambient[2], 1.0f };

    glBegin(GLenum(Mesh.Type));
    for (unsigned long i = 0; i < Mesh.Vertices.Size(); i++)
    {
        const MatSys::MeshT::VertexT& V = Mesh.Vertices[i];
        float Color[4];
        // Mesh colours replace the light factor altogether, also on a lightmapped mesh, where the
        // lightmap still multiplies the result in unit 1.
        for (int c = 0; c < 4; c++) Color[c] = Clamp01(Base[c] * (M.UseMeshColors ? V.Color[c] : Light[c]));

        glColor4fv(Color);
        glMultiTexCoord2fv(GL_TEXTURE0, V.TextureCoord);
        glMultiTexCoord2fv(GL_TEXTURE1, V.LightMapCoord);
        // The position goes last: glVertex emits the vertex with the colour and texture
        // coordinates current at that moment.
        glVertex4dv(V.Origin);
    }
    glEnd();
}

void RendererClassicGLT::RenderMesh(const MatSys::MeshT& Mesh)
{
    // Only the ambient pass draws: this renderer has neither shadow volumes nor dynamic lights.
    if (GetCurrentRenderPass() != Ambient || !IsMeshType(Mesh.Type) || Mesh.Vertices.Size() == 0) return;

    auto* RM = static_cast<RenderMaterialGLT*>(GetCurrentMaterial());
    if (RM == nullptr || RM->Material.NoDraw) return;

    // Must precede BindTextures, which reads the lightmap choice and the textures that are set up
    // here.
    MakeTextures(*RM);
    LoadMatrices();
    ApplyMaterialState(RM->Material, Mesh.Winding);
    // BindTextures runs as an argument, thus before glBegin, as OpenGL does not allow binding
    // between glBegin and glEnd. Its result tells DrawVertices whether to leave out the ambient
    // light.
    DrawVertices(Mesh, RM->Material, BindTextures(*RM));
}
