/*
 * Loads the void renderer as a shared library and reaches it only through its two exported
 * functions, from start-up through one frame to release. NULL bitmaps, materials and textures are
 * passed on purpose, and the calls that make something must still return a usable handle. The
 * order matters: the renderer and the texture map manager come from the module, so the calls on
 * them have to be over before FreeModule.
 */
#include "Core/Platform/Module.hpp"
#include "MaterialSystem/MapComposition.hpp"
#include "MaterialSystem/Mesh.hpp"
#include "MaterialSystem/Renderer.hpp"
#include "MaterialSystem/TextureMap.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace MatSys;

TEST(RendererVoid, LoadsBindsAcceptsEverythingAndUnloads)
{
    zn::ModuleT* Module = zn::LoadModule(std::string(ZN_LIBS_MODULE_DIR) + "/MaterialSystem/RendererVoid.so");
    ASSERT_NE(Module, nullptr) << zn::GetLastModuleError();

    // The names are spelled with the 32-bit stdcall decoration: the number after the @ is the size
    // of the arguments in bytes, 8 for two of 4 bytes and 0 for none.
    const auto GetRenderer = zn::GetModuleFunction<GetRendererFuncT>(Module, "_GetRenderer@8");
    const auto GetTexMan   = zn::GetModuleFunction<GetTextureMapManagerFuncT>(Module, "_GetTextureMapManager@0");
    ASSERT_NE(GetRenderer, nullptr);
    ASSERT_NE(GetTexMan, nullptr);

    RendererI* R = GetRenderer(nullptr, nullptr);
    ASSERT_NE(R, nullptr);
    EXPECT_EQ(GetRenderer(nullptr, nullptr), R);   // one renderer per module
    EXPECT_TRUE(R->IsSupported());
    EXPECT_LT(R->GetPreferenceNr(), 10);           // never chosen automatically
    EXPECT_NE(std::string(R->GetDescription()), "");
    EXPECT_TRUE(R->Initialize());

    TextureMapManagerI* TM = GetTexMan();
    ASSERT_NE(TM, nullptr);
    TM->SetMaxTextureSize(256);
    const MapCompositionT MapComp;
    const char            Pixels[4 * 3] = {};
    // Even without a bitmap the result must not be NULL, since callers take NULL for a failure.
    TextureMapI*          FromBitmap = TM->MakeTextureMap(nullptr, false, MapComp);
    TextureMapI*          FromData   = TM->MakeTextureMap(Pixels, 2, 2, 3, true, MapComp);
    EXPECT_NE(FromBitmap, nullptr);
    EXPECT_NE(FromData, nullptr);
    TM->ReleaseTextureMap(FromBitmap);
    TM->ReleaseTextureMap(FromData);
    TM->ReleaseTextureMap(nullptr);

    // NULL materials and textures are accepted like any other.
    RenderMaterialT* RM = R->RegisterMaterial(nullptr);
    EXPECT_NE(RM, nullptr);
    R->BeginFrame(0.0);
    R->SetCurrentRenderPass(RendererI::Lighting);
    R->SetCurrentMaterial(RM);
    R->SetLightMapTexture(nullptr);
    R->SetLightDirMapTexture(nullptr);
    R->Translate(RendererI::ModelToWorld, 1.0f, 2.0f, 3.0f);

    MeshT Mesh(MeshT::Triangles);
    Mesh.Vertices.PushBackEmpty(3);
    R->RenderMesh(Mesh);
    R->SetCurrentMaterial(nullptr);
    R->RenderMesh(Mesh);
    R->EndFrame();

    EXPECT_EQ(R->GetCurrentRenderPass(), RendererI::Lighting);
    // The matrix is still tracked and outlives the frame: the y part of the translation, 2, stands
    // in row 1, column 3.
    EXPECT_EQ(R->GetMatrix(RendererI::ModelToWorld).m[1][3], 2.0f);
    R->FreeMaterial(RM);
    R->FreeMaterial(nullptr);

    R->Release();
    zn::FreeModule(Module);
    EXPECT_EQ(zn::GetLastModuleError(), "");
}
