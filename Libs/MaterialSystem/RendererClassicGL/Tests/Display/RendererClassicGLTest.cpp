#include "Core/Bitmap/Bitmap.hpp"
#include "Core/Platform/Module.hpp"
#include "Core/Testing/TempDir.hpp"
#include "Core/Util/ScopedOverride.hpp"
#include "FileSys/FileManImpl.hpp"
#include "GuiSys/GlyphFont.hpp"
#include "MaterialSystem/MapComposition.hpp"
#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"
#include "MaterialSystem/Mesh.hpp"
#include "MaterialSystem/Renderer.hpp"
#include "MaterialSystem/TextureMap.hpp"
#include "Window/SingleOpenGLWindow.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

using namespace MatSys;

namespace
{
    const unsigned Width = 640, Height = 480;

    struct RgbT { int r, g, b; };
    std::ostream& operator<<(std::ostream& os, const RgbT& c) { return os << c.r << "," << c.g << "," << c.b; }

    ::testing::AssertionResult IsNear(const RgbT& Got, const RgbT& Want)
    {
        const auto Near = [](int a, int b) { return std::abs(a - b) <= 3; };
        if (Near(Got.r, Want.r) && Near(Got.g, Want.g) && Near(Got.b, Want.b)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pixel " << Got << ", expected " << Want;
    }

    // A quad from (x0, y0) to (x1, y1) in the 640 x 480 screen with y down, clockwise on screen.
    MeshT MakeQuad(float x0, float y0, float x1, float y1)
    {
        MeshT Quad(MeshT::Quads);
        const float Corners[4][2] = { { x0, y0 }, { x1, y0 }, { x1, y1 }, { x0, y1 } };
        for (const auto& C : Corners)
        {
            MeshT::VertexT V;
            V.Origin[0]        = C[0];
            V.Origin[1]        = C[1];
            V.TextureCoord[0]  = C[0] == x0 ? 0.0f : 1.0f;
            V.TextureCoord[1]  = C[1] == y0 ? 0.0f : 1.0f;
            V.LightMapCoord[0] = V.TextureCoord[0];
            V.LightMapCoord[1] = V.TextureCoord[1];
            Quad.Vertices.PushBack(V);
        }
        return Quad;
    }

    // The renderer module with a window of its own, and the material scripts and images of a test
    // in a temporary directory that the module reads through the file manager.
    class RendererClassicGLTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";

            Module = zn::LoadModule(std::string(ZN_LIBS_MODULE_DIR) + "/MaterialSystem/RendererClassicGL.so");
            ASSERT_NE(Module, nullptr) << zn::GetLastModuleError();
            const auto GetRenderer = zn::GetModuleFunction<GetRendererFuncT>(Module, "_GetRenderer@8");
            const auto GetTexMan   = zn::GetModuleFunction<GetTextureMapManagerFuncT>(Module, "_GetTextureMapManager@0");
            ASSERT_NE(GetRenderer, nullptr);
            ASSERT_NE(GetTexMan, nullptr);

            FileMan.Mount(zn::FileSys::FILESYS_LOCAL_DIR, Dir.Path().string() + "/", "", "");
            R  = GetRenderer(nullptr, &FileMan);
            TM = GetTexMan();
            ASSERT_NE(R, nullptr);
            ASSERT_NE(TM, nullptr);
        }

        void TearDown() override
        {
            for (RenderMaterialT* RM : Registered) R->FreeMaterial(RM);
            if (R) R->Release();
            SingleOpenGLWindow->Close();
            zn::FreeModule(Module);
        }

        void OpenWindow()
        {
            const char* Error = SingleOpenGLWindow->Open("Zenthra renderer test", Width, Height, 32, false);
            ASSERT_EQ(Error, nullptr) << Error;
        }

        void SaveImage(const std::string& Name, int r, int g, int b)
        {
            BitmapT Image(4, 4);
            for (uint32_t y = 0; y < 4; y++)
                for (uint32_t x = 0; x < 4; x++) Image.SetPixel(x, y, r, g, b, 255);
            ASSERT_TRUE(Image.SaveToDisk((Dir / Name).c_str()));
        }

        // Registers the script's materials with a manager of the test and the renderer.
        RenderMaterialT* Register(const std::string& Name)
        {
            const MaterialT* Material = MatMan.GetMaterial(Name);
            EXPECT_NE(Material, nullptr) << Name;
            RenderMaterialT* RM = R->RegisterMaterial(Material);
            EXPECT_NE(RM, nullptr) << Name;
            Registered.push_back(RM);
            return RM;
        }

        void LoadScript(const std::string& Script)
        {
            MatMan.RegisterMaterialScript(Dir.Write("Test.zmat", Script), "");
        }

        void SetScreenMatrices()
        {
            R->SetMatrix(RendererI::Projection, MatrixT::GetProjOrthoMatrix(0.0f, float(Width), float(Height), 0.0f, -1.0f, 1.0f));
            R->SetMatrix(RendererI::ModelToWorld, MatrixT());
            R->SetMatrix(RendererI::WorldToView, MatrixT());
        }

        void Draw(RenderMaterialT* RM, const MeshT& Mesh)
        {
            R->SetCurrentMaterial(RM);
            R->RenderMesh(Mesh);
        }

        // The pixel at (x, y) of the frame buffer, y down.
        RgbT ReadPixel(unsigned x, unsigned y)
        {
            unsigned W = 0, H = 0;
            const uint32_t* Pixels = SingleOpenGLWindow->GetFrameBuffer(W, H);
            if (Pixels == nullptr || x >= W || y >= H) return { -1, -1, -1 };
            const uint32_t p = Pixels[x + y * W];
            return { int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF) };
        }

        zn::TempDirT                  Dir;
        zn::FileSys::FileManImplT     FileMan;
        MaterialManagerImplT          MatMan;
        zn::ModuleT*                  Module = nullptr;
        RendererI*                    R      = nullptr;
        TextureMapManagerI*           TM     = nullptr;
        std::vector<RenderMaterialT*> Registered;
    };
}

TEST_F(RendererClassicGLTest, SupportedOnlyWithACurrentContextAndChosenAutomatically)
{
    EXPECT_FALSE(R->IsSupported());   // no window, no context
    OpenWindow();
    EXPECT_TRUE(R->IsSupported());
    EXPECT_GE(R->GetPreferenceNr(), 10);
    EXPECT_TRUE(R->Initialize());
    EXPECT_NE(std::string(R->GetDescription()), "");

    // The perspective projection that the window set for its size is the renderer's own, the
    // one the 3D views start from: 67.5 degrees high, the window's aspect, near plane 100.
    const MatrixT& P = R->GetMatrix(RendererI::Projection);
    const float    f = 1.0f / std::tan(0.5890486225481251f);
    EXPECT_NEAR(P.m[1][1], f, 1e-5f);
    EXPECT_NEAR(P.m[0][0], f * float(Height) / float(Width), 1e-5f);
    EXPECT_NEAR(P.m[3][2], -1.0f, 1e-6f);
    EXPECT_NEAR(P.m[2][3], -200.0f, 1e-3f);
}

TEST_F(RendererClassicGLTest, DrawsDiffuseMapsLightmapsAmbientColourAndBlending)
{
    SaveImage("Orange.png", 200, 100, 50);
    SaveImage("White.png", 255, 255, 255);
    LoadScript("Test/Diffuse\n{\n    diffusemap Orange.png\n}\n"
               "Test/LightMapped\n{\n    diffusemap Orange.png\n    lightmap $lightmap\n}\n"
               "Test/Blended\n{\n    diffusemap White.png\n    alpha 0.5\n    blendFunc src_alpha one_minus_src_alpha\n}\n"
               "Test/MeshColors\n{\n    diffusemap White.png\n    useMeshColors\n}\n"
               "Test/NoDraw\n{\n    diffusemap White.png\n    noDraw\n}\n");

    OpenWindow();
    ASSERT_TRUE(R->Initialize());
    RenderMaterialT* Diffuse     = Register("Test/Diffuse");
    RenderMaterialT* LightMapped = Register("Test/LightMapped");
    RenderMaterialT* Blended     = Register("Test/Blended");
    RenderMaterialT* MeshColors  = Register("Test/MeshColors");
    RenderMaterialT* NoDraw      = Register("Test/NoDraw");

    // A lightmap of 2 x 2 RGB texels, as the world's lightmap manager makes them.
    const unsigned char LightTexels[4 * 3] = { 128, 255, 0, 128, 255, 0, 128, 255, 0, 128, 255, 0 };
    const MapCompositionT LightMapOptions(MapCompositionT::Linear, MapCompositionT::Linear, MapCompositionT::ClampToEdge, MapCompositionT::ClampToEdge);
    TextureMapI* LightMap = TM->MakeTextureMap(reinterpret_cast<const char*>(LightTexels), 2, 2, 3, false, LightMapOptions);
    ASSERT_NE(LightMap, nullptr);

    R->BeginFrame(0.0);
    SetScreenMatrices();

    Draw(Diffuse, MakeQuad(0, 0, 320, 240));                    // top left: the diffuse map as it is
    R->SetLightMapTexture(LightMap);
    Draw(LightMapped, MakeQuad(320, 0, 640, 240));              // top right: diffuse times lightmap
    R->SetAmbientLightColor(0.5f, 1.0f, 0.0f);
    Draw(Diffuse, MakeQuad(0, 240, 320, 480));                  // bottom left: diffuse times ambient light
    R->SetAmbientLightColor(1.0f, 1.0f, 1.0f);
    Draw(Blended, MakeQuad(0, 240, 160, 480));                  // half over the bottom left one

    MeshT Colored = MakeQuad(320, 240, 640, 480);               // bottom right: the mesh's own colours
    for (unsigned long i = 0; i < Colored.Vertices.Size(); i++)
    {
        Colored.Vertices[i].Color[0] = 0.0f;
        Colored.Vertices[i].Color[2] = 0.0f;
    }
    Draw(MeshColors, Colored);

    // Neither a noDraw material nor the passes of shadows and lights draw anything.
    Draw(NoDraw, MakeQuad(0, 0, 640, 480));
    for (const auto Pass : { RendererI::StencilShadowVolumes, RendererI::Lighting })
    {
        R->SetCurrentRenderPass(Pass);
        Draw(Diffuse, MakeQuad(0, 0, 640, 480));
    }
    R->SetCurrentRenderPass(RendererI::Ambient);
    R->EndFrame();

    EXPECT_TRUE(IsNear(ReadPixel(160, 120), { 200, 100, 50 }));
    EXPECT_TRUE(IsNear(ReadPixel(480, 120), { 100, 100, 0 }));
    EXPECT_TRUE(IsNear(ReadPixel(240, 360), { 100, 100, 0 }));
    EXPECT_TRUE(IsNear(ReadPixel(80, 360), { 178, 178, 128 }));   // half white over (100, 100, 0)
    EXPECT_TRUE(IsNear(ReadPixel(480, 360), { 0, 255, 0 }));

    R->SetLightMapTexture(nullptr);
    TM->ReleaseTextureMap(LightMap);
}

TEST_F(RendererClassicGLTest, RefusesRawImagesItCannotRead)
{
    const MapCompositionT Options;
    const char            Texel[4] = {};

    EXPECT_EQ(TM->MakeTextureMap(Texel, 0, 1, 4, false, Options), nullptr);
    EXPECT_EQ(TM->MakeTextureMap(Texel, 1, 1, 2, false, Options), nullptr);
    EXPECT_EQ(TM->MakeTextureMap(nullptr, 1, 1, 4, false, Options), nullptr);
    EXPECT_EQ(TM->MakeTextureMap(nullptr, false, Options), nullptr);
    EXPECT_EQ(R->RegisterMaterial(nullptr), nullptr);
}

// The engine's own font, printed as the GUIs print text: in the colour asked, inside the box the
// font measures, on an untouched background.
TEST_F(RendererClassicGLTest, PrintsTheEngineFont)
{
    const std::filesystem::path PreviousDir = std::filesystem::current_path();
    std::filesystem::current_path(std::string(ZN_SOURCE_DIR) + "/Zenthra");   // fonts are read by path, as the engine runs
    FileMan.Mount(zn::FileSys::FILESYS_LOCAL_DIR, "./", "", "");

    OpenWindow();
    ASSERT_TRUE(R->Initialize());
    {
        const zn::ScopedOverrideT<MatSys::RendererI*> RendererScope(MatSys::Renderer, R);
        const zn::ScopedOverrideT<MaterialManagerI*>  MaterialsScope(MaterialManager, &MatMan);
        const zn::GuiSys::GlyphFontT                  Font("Fonts/Arial");

        const float Scale = 0.5f, x = 40.0f, Baseline = 100.0f;
        const float Width = Font.GetWidth("Zenthra", Scale), Ascender = Font.GetAscender(Scale);
        ASSERT_GT(Width, 20.0f);

        R->BeginFrame(0.0);
        SetScreenMatrices();
        Font.Print(x, Baseline, Scale, 0xFFC800, "%s", "Zenthra");   // 0xRRGGBB: orange
        R->EndFrame();

        // Text pixels are shades of the text colour; at least some are drawn in full.
        unsigned Lit = 0, Full = 0, Wrong = 0;
        for (unsigned y = unsigned(Baseline - Ascender); y < unsigned(Baseline + 4); y++)
            for (unsigned px = unsigned(x); px < unsigned(x + Width); px++)
            {
                const RgbT p = ReadPixel(px, y);
                if (p.r > 0) Lit++;
                if (p.r > 240 && p.g > 190) Full++;
                if (p.b > 3 || std::abs(p.g - p.r * 200 / 255) > 4) Wrong++;
            }
        EXPECT_GT(Lit, 50u);
        EXPECT_GT(Full, 10u);
        EXPECT_EQ(Wrong, 0u);
        EXPECT_TRUE(IsNear(ReadPixel(320, 300), { 0, 0, 0 }));
    }
    std::filesystem::current_path(PreviousDir);
}
