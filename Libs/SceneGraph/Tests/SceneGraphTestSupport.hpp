#ifndef ZN_SCENEGRAPH_TESTS_SCENEGRAPHTESTSUPPORT_HPP
#define ZN_SCENEGRAPH_TESTS_SCENEGRAPHTESTSUPPORT_HPP

#include "SceneGraph/GenericNode.hpp"
#include "SceneGraph/Globals.hpp"
#include "SceneGraph/NodeFactory.hpp"
#include "SceneGraph/SerializationPool.hpp"

#include "Core/Testing/ScopedOverride.hpp"

#include "Core/TextParser/TextParser.hpp"
#include "MaterialSystem/Material.hpp"
#include "MaterialSystem/MaterialManager.hpp"
#include "MaterialSystem/RecordingRenderer/RecordingRenderer.hpp"
#include "MaterialSystem/Renderer.hpp"
#include "MaterialSystem/TextureMap.hpp"

#include <map>
#include <memory>
#include <sstream>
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
        TestMaterialManagerT                Materials;
        MatSys::RecordingRendererT          Renderer;
        MatSys::RecordingTextureMapManagerT Textures;

    private:
        // After the objects, so that the globals are restored before the objects go.
        ScopedOverrideT<MaterialManagerI*>            MaterialsGlobal{ MaterialManager, &Materials };
        ScopedOverrideT<MatSys::RendererI*>           RendererGlobal{ MatSys::Renderer, &Renderer };
        ScopedOverrideT<MatSys::TextureMapManagerI*>  TexturesGlobal{ MatSys::TextureMapManager, &Textures };
        ScopedOverrideT<float>                        PatchSize{ LightMapPatchSize, LightMapPatchSize };
        ScopedOverrideT<uint8_t>                      Bands{ SHLBands, SHLBands };
        ScopedOverrideT<uint32_t>                     Representatives{ SHLRepresentativesCount, SHLRepresentativesCount };
    };

    // A node's complete record, written with a fresh pool.
    inline std::string WriteNode(const GenericNodeT& Node)
    {
        SerializationPoolT Pool;
        std::ostringstream Out;
        Node.Serialize(Out, Pool);
        return Out.str();
    }

    // One node record read with a fresh pool and the given managers and terrains (NULL where
    // the test has none). Stream errors throw LoadErrorT, as they do in the world loader.
    inline std::unique_ptr<GenericNodeT> ReadNodeRecord(const std::string& Bytes, LightMapManT* LMM, SHLMapManT* SMM,
                                                        PlantDescriptionManagerT* PDM = nullptr,
                                                        const ArrayT<TerrainT*>* Terrains = nullptr)
    {
        std::istringstream In(Bytes);
        SerializationPoolT Pool;
        return std::unique_ptr<GenericNodeT>(ReadNodeOfTypes(NodeReadContextT{ In, Pool, LMM, SMM, PDM, Terrains }, GetNodeTypes()));
    }

    inline std::unique_ptr<GenericNodeT> ReadNodeRecord(const std::string& Bytes, LightMapManT& LMM, SHLMapManT& SMM,
                                                        PlantDescriptionManagerT* PDM = nullptr,
                                                        const ArrayT<TerrainT*>* Terrains = nullptr)
    {
        return ReadNodeRecord(Bytes, &LMM, &SMM, PDM, Terrains);
    }
}

#endif
