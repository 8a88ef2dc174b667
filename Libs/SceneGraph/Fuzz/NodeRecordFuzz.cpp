// Reads one scene graph node record from arbitrary bytes with the world's real managers. The
// first two bytes choose the SHL layout. Every path must end in a node, NULL or LoadErrorT. A
// node that was read is written with its own writer, read back and written again: both
// writings must be the same bytes. Nodes are drawn in every pass; trees are prepared for
// drawing first and queried.
#include "SceneGraph/BspTreeNode.hpp"
#include "SceneGraph/GenericNode.hpp"
#include "SceneGraph/LightMapMan.hpp"
#include "SceneGraph/LoadError.hpp"
#include "SceneGraph/NodeFactory.hpp"
#include "SceneGraph/SHLMapMan.hpp"
#include "SceneGraph/SerializationPool.hpp"

#include "Plants/PlantDescriptionManager.hpp"
#include "Terrain/Terrain.hpp"

#include "SceneGraph/Tests/SceneGraphTestSupport.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

using namespace zn::SceneGraph;

namespace
{
    using namespace zn::SceneGraph::Testing;

    // What a world gives its node readers besides the sheets: plant descriptions (from a
    // directory that does not exist, so every one has its defaults) and one small terrain.
    struct WorldScopeT
    {
        PlantDescriptionManagerT PDM{"/nonexistent/zn-fuzz"};
        TerrainT                 Terrain;
        ArrayT<TerrainT*>        Terrains;

        WorldScopeT() { Terrains.PushBack(&Terrain); }
    };

    // NULL for a record that does not read, whether by NULL or by LoadErrorT.
    std::unique_ptr<GenericNodeT> Read(const std::string& Bytes, LightMapManT& LMM, SHLMapManT& SMM)
    {
        static WorldScopeT World;
        try { return ReadNodeRecord(Bytes, LMM, SMM, &World.PDM, &World.Terrains); }
        catch (const LoadErrorT&) { return nullptr; }
    }

    ClientScopeT& GetClient()
    {
        static ClientScopeT Client;
        static const bool Materials = [] {
            Client.Materials.Add("A", "lightmap $lightmap");
            Client.Materials.Add("B", "blendFunc src_alpha one_minus_src_alpha");
            return true;
        }();
        (void)Materials;
        return Client;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 2) return 0;
    GetClient();
    std::fflush(stdout);

    SHLBands                = uint8_t(Data[0] % 4);
    SHLRepresentativesCount = Data[1] % 3;
    LightMapPatchSize       = 50.0f;

    const std::string Input(reinterpret_cast<const char*>(Data) + 2, Size - 2);

    LightMapManT LMM;
    SHLMapManT   SMM;
    const std::unique_ptr<GenericNodeT> First = Read(Input, LMM, SMM);
    if (!First) return 0;

    const std::string Written = WriteNode(*First);

    LightMapManT LMM2;
    SHLMapManT   SMM2;
    const std::unique_ptr<GenericNodeT> Second = Read(Written, LMM2, SMM2);
    if (!Second || WriteNode(*Second) != Written) std::abort();

    // What the world's users do with a node that loaded.
    const Vector3T<double> Eye(1, 2, 3);
    if (auto* Tree = dynamic_cast<BspTreeNodeT*>(First.get()))
    {
        Tree->InitDrawing();
        const unsigned long Leaf = Tree->WhatLeaf(Eye);
        ArrayT<unsigned long> Leaves;
        Tree->WhatLeaves(Leaves, BoundingBox3T<double>(Eye, Vector3T<double>(40, -30, 20)));
        Tree->IsBoxVisibleFrom(BoundingBox3T<double>(Eye), Leaf);
        Tree->TraceLine(Eye, Vector3T<double>(1, -1, 0.5), 0.0, 999999.0);
        Tree->GetLeavesOrderedBackToFront(Leaves, Eye);
        GetClient().Renderer.SetLightPosition(0, 0, 0);
        GetClient().Renderer.SetLightRadius(1000.0f);
    }
    First->GetBounds();
    First->DrawsOpaque();
    First->DrawAmbientPass(Eye);
    First->DrawShadowVolumes(Eye, 100.0f);
    First->DrawLightPass(Eye, Eye);
    First->DrawTranslucentPass(Eye);
    // The node's materials go with it: no later input may draw with them.
    GetClient().Renderer.SetCurrentMaterial(nullptr);
    GetClient().Renderer.Draws.clear();
    return 0;
}
