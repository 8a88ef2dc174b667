#ifndef ZN_SCENEGRAPH_TESTS_SCENEGRAPHTESTSUPPORT_HPP
#define ZN_SCENEGRAPH_TESTS_SCENEGRAPHTESTSUPPORT_HPP

#include "SceneGraph/Globals.hpp"

#include "Core/TextParser/TextParser.hpp"
#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/MaterialManager.hpp"
#include "MaterialSystem/RecordingRenderer/RecordingRenderer.hpp"
#include "MaterialSystem/Renderer.hpp"
#include "MaterialSystem/TextureMap.hpp"

#include <map>
#include <memory>
#include <string>

namespace zn::SceneGraph::Testing
{
    // A material manager of materials given as script blocks in the test.
    class TestMaterialManagerT : public MaterialManagerI
    {
    public:
        MaterialT* Add(const std::string& Name, const std::string& Body)
        {
            const std::string Text = "{ " + Body + " }";
            TextParserT TP(Text.c_str(), "({[]}),", false, 0);
            auto& Slot = Materials[Name];
            Slot = std::make_unique<MaterialT>(Name, "", TP, ArrayT<TableT*>());
            return Slot.get();
        }

        ArrayT<MaterialT*> RegisterMaterialScript(const std::string&, const std::string&) override { return {}; }
        ArrayT<MaterialT*> RegisterMaterialScriptsInDir(const std::string&, const std::string&, bool) override { return {}; }

        MaterialT* GetMaterial(const std::string& Name) override
        {
            const auto It = Materials.find(Name);
            return It == Materials.end() ? nullptr : It->second.get();
        }

    private:
        std::map<std::string, std::unique_ptr<MaterialT>> Materials;
    };

    // The global material manager, renderer and texture map manager of a client, for one test;
    // the lightmap settings are restored afterwards as well.
    class ClientScopeT
    {
    public:
        ClientScopeT()
        {
            MaterialManager            = &Materials;
            MatSys::Renderer           = &Renderer;
            MatSys::TextureMapManager  = &Textures;
        }

        ~ClientScopeT()
        {
            MaterialManager           = nullptr;
            MatSys::Renderer          = nullptr;
            MatSys::TextureMapManager = nullptr;
            LightMapPatchSize         = SavedPatchSize;
            SHLBands                  = SavedBands;
            SHLRepresentativesCount   = SavedRepresentatives;
        }

        ClientScopeT(const ClientScopeT&) = delete;
        ClientScopeT& operator=(const ClientScopeT&) = delete;

        TestMaterialManagerT                Materials;
        MatSys::RecordingRendererT          Renderer;
        MatSys::RecordingTextureMapManagerT Textures;

    private:
        const float    SavedPatchSize       = LightMapPatchSize;
        const uint8_t  SavedBands           = SHLBands;
        const uint32_t SavedRepresentatives = SHLRepresentativesCount;
    };
}

#endif
