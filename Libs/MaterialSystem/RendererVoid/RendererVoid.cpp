// The null renderer module: it accepts every call, also NULL materials and textures, keeps the
// state that callers read back, and draws nothing. The dedicated server and tests use it.
#include "MaterialSystem/RendererState.hpp"
#include "MaterialSystem/TextureMap.hpp"

#include <type_traits>

namespace
{
    // Handles without content: nothing is ever drawn with them.
    class RenderMaterialVoidT : public MatSys::RenderMaterialT {};
    class TextureMapVoidT : public MatSys::TextureMapI {};

    // Its handles are plain allocations, freed when the caller gives them back.
    class RendererVoidT final : public MatSys::RendererStateT
    {
    public:
        bool        IsSupported() const override     { return true; }
        int         GetPreferenceNr() const override { return 1; }   // only ever chosen by name
        bool        Initialize() override            { return true; }
        void        Release() override               {}
        const char* GetDescription() const override  { return "Null renderer (draws nothing)"; }

        MatSys::RenderMaterialT* RegisterMaterial(const MaterialT*) override { return new RenderMaterialVoidT; }
        void FreeMaterial(MatSys::RenderMaterialT* RM) override { delete static_cast<RenderMaterialVoidT*>(RM); }

        void BeginFrame(double) override {}
        void EndFrame() override {}
        void PreloadMaterials() override {}
        void SetFloatParam(int, float) override {}
        void RenderMesh(const MatSys::MeshT&) override {}
    };

    class TextureMapManagerVoidT final : public MatSys::TextureMapManagerI
    {
    public:
        void SetMaxTextureSize(unsigned) override {}

        MatSys::TextureMapI* MakeTextureMap(BitmapT*, bool, const MapCompositionT&) override
        {
            return new TextureMapVoidT;
        }

        MatSys::TextureMapI* MakeTextureMap(const char*, unsigned, unsigned, char, bool, const MapCompositionT&) override
        {
            return new TextureMapVoidT;
        }

        void ReleaseTextureMap(MatSys::TextureMapI* TexMap) override { delete static_cast<TextureMapVoidT*>(TexMap); }
    };

    // Both live as long as the module is loaded.
    RendererVoidT          TheRenderer;
    TextureMapManagerVoidT TheTextureMapManager;

    zn::ConsoleI*          Console = nullptr;
    zn::FileSys::FileManI* FileMan = nullptr;
}

extern "C" [[gnu::visibility("default")]] MatSys::RendererI* GetRenderer(zn::ConsoleI* Console_, zn::FileSys::FileManI* FileMan_)
{
    Console = Console_;   // kept as the interface asks; nothing is ever printed or read
    FileMan = FileMan_;
    return &TheRenderer;
}

extern "C" [[gnu::visibility("default")]] MatSys::TextureMapManagerI* GetTextureMapManager()
{
    return &TheTextureMapManager;
}

static_assert(std::is_same_v<decltype(&GetRenderer), MatSys::GetRendererFuncT>);
static_assert(std::is_same_v<decltype(&GetTextureMapManager), MatSys::GetTextureMapManagerFuncT>);
