// Reads one scene graph node record from arbitrary bytes with the world's real managers. The
// first two bytes choose the SHL layout. Every path must end in a node, NULL or LoadErrorT. A
// node that was read is written with its own writer, read back and written again: both
// writings must be the same bytes. Trees are also prepared for drawing, drawn and queried.
#include "SceneGraph/GenericNode.hpp"
#include "SceneGraph/LightMapMan.hpp"
#include "SceneGraph/LoadError.hpp"
#include "SceneGraph/NodeFactory.hpp"
#include "SceneGraph/SHLMapMan.hpp"
#include "SceneGraph/SerializationPool.hpp"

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
    struct ReadResultT
    {
        std::unique_ptr<GenericNodeT> Node;
        bool                          Failed = false;   // LoadErrorT
    };

    ReadResultT Read(const std::string& Bytes, LightMapManT& LMM, SHLMapManT& SMM)
    {
        std::istringstream In(Bytes);
        SerializationPoolT Pool;
        ReadResultT R;
        try { R.Node.reset(ReadNodeOfTypes(NodeReadContextT{ In, Pool, &LMM, &SMM, nullptr, nullptr }, GetNodeTypes())); }
        catch (const LoadErrorT&) { R.Failed = true; }
        return R;
    }

    std::string Write(const GenericNodeT& Node)
    {
        SerializationPoolT Pool;
        std::ostringstream Out;
        Node.Serialize(Out, Pool);
        return Out.str();
    }

    zn::SceneGraph::Testing::ClientScopeT& GetClient()
    {
        static zn::SceneGraph::Testing::ClientScopeT Client;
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
    const ReadResultT First = Read(Input, LMM, SMM);
    if (!First.Node) return 0;

    const std::string Written = Write(*First.Node);

    LightMapManT LMM2;
    SHLMapManT   SMM2;
    const ReadResultT Second = Read(Written, LMM2, SMM2);
    if (!Second.Node || Write(*Second.Node) != Written) std::abort();

    // What the world's users do with a node that loaded.
    const Vector3T<double> Eye(1, 2, 3);
    First.Node->GetBounds();
    First.Node->DrawsOpaque();
    First.Node->DrawAmbientPass(Eye);
    First.Node->DrawShadowVolumes(Eye, 100.0f);
    First.Node->DrawLightPass(Eye, Eye);
    First.Node->DrawTranslucentPass(Eye);
    GetClient().Renderer.Draws.clear();
    return 0;
}
