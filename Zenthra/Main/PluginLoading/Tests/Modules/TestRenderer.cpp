// A renderer module for the loader tests. Its name, preference and failures are compile
// definitions; it says on the console it was handed that it was bound, and draws nothing.
#include "Console/Console.hpp"
#include "MaterialSystem/RendererState.hpp"
#include "MaterialSystem/TextureMap.hpp"

namespace
{
    class TestRendererT final : public MatSys::RendererStateT
    {
    public:
        bool        IsSupported() const override     { return ZN_TEST_SUPPORTED; }
        // A value of 9 is excluded from the automatic choice and 10 can win it, but loading by
        // path ignores the number.
        int         GetPreferenceNr() const override { return ZN_TEST_PREFERENCE; }
        bool        Initialize() override            { return true; }
        void        Release() override               {}
        const char* GetDescription() const override  { return ZN_TEST_NAME; }

        MatSys::RenderMaterialT* RegisterMaterial(const MaterialT*) override { return nullptr; }
        void FreeMaterial(MatSys::RenderMaterialT*) override {}

        void BeginFrame(double) override {}
        void EndFrame() override {}
        void PreloadMaterials() override {}
        void SetFloatParam(int, float) override {}
        void RenderMesh(const MatSys::MeshT&) override {}
    };

    class TestTextureMapManagerT final : public MatSys::TextureMapManagerI
    {
    public:
        void SetMaxTextureSize(unsigned) override {}
        MatSys::TextureMapI* MakeTextureMap(BitmapT*, bool, const MapCompositionT&) override { return nullptr; }
        MatSys::TextureMapI* MakeTextureMap(const char*, unsigned, unsigned, char, bool, const MapCompositionT&) override { return nullptr; }
        void ReleaseTextureMap(MatSys::TextureMapI*) override {}
    };

    // Both objects live inside the module, so pointers to them dangle once it is freed. The loader
    // therefore has to read the preference before it unloads a candidate.
    TestRendererT          TheRenderer;
    TestTextureMapManagerT TheTextureMapManager;
}

// C linkage keeps the name unmangled and default visibility exports it, so that the loader can
// look it up by name.
extern "C" [[gnu::visibility("default")]] MatSys::RendererI* GetRenderer(zn::ConsoleI* Console, zn::FileSys::FileManI* FileMan)
{
    // Printed before the result is decided, so even a module that returns NULL shows that its
    // factory was called.
    if (Console) Console->Print(std::string(ZN_TEST_NAME) + (FileMan ? " bound with files\n" : " bound\n"));
    // NULL makes the loader report that it could not get the renderer, which differs from a
    // renderer that says it is unsupported.
    return ZN_TEST_RETURNS_NULL ? nullptr : &TheRenderer;
}

extern "C" [[gnu::visibility("default")]] MatSys::TextureMapManagerI* GetTextureMapManager()
{
    return &TheTextureMapManager;
}
