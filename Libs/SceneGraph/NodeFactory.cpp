/*
 * Turns the next record of a world file into a scene node by matching its type string against a
 * table of readers. ReadNode gathers the stream, pool, managers and terrains into one context and
 * passes it on with the built-in table; ReadNodeOfTypes consumes the type string and lets the
 * matching reader take the body from the same stream.
 */
#include "NodeFactory.hpp"

#include "BezierPatchNode.hpp"
#include "BspTreeNode.hpp"
#include "FaceNode.hpp"
#include "ModelNode.hpp"
#include "PlantNode.hpp"
#include "TerrainNode.hpp"
#include "Stream.hpp"

#include <cstdio>
#include <string>

namespace zn::SceneGraph
{
    namespace
    {
        // Each node class puts its reader here as it joins the scene graph.
        constexpr NodeTypeT NodeTypes[] =
        {
            { "BP",      [](const NodeReadContextT& C) -> GenericNodeT* { return BezierPatchNodeT::Read(C); } },
            { "BspTree", [](const NodeReadContextT& C) -> GenericNodeT* { return BspTreeNodeT::Read(C); } },
            { "Face",    [](const NodeReadContextT& C) -> GenericNodeT* { return FaceNodeT::Read(C); } },
            { "Terrain", [](const NodeReadContextT& C) -> GenericNodeT* { return TerrainNodeT::Read(C); } },
            { "Plant",   [](const NodeReadContextT& C) -> GenericNodeT* { return PlantNodeT::Read(C); } },
            { "Model",   [](const NodeReadContextT& C) -> GenericNodeT* { return ModelNodeT::Read(C); } },
        };
    }

    std::span<const NodeTypeT> GetNodeTypes() { return NodeTypes; }

    GenericNodeT* ReadNode(std::istream& InFile, SerializationPoolT& Pool, LightMapManT& LMM, SHLMapManT& SMM,
                           PlantDescriptionManagerT& PDM, const ArrayT<TerrainT*>& Terrains, LoadBudgetT* Budget)
    {
        return ReadNodeOfTypes(NodeReadContextT{ InFile, Pool, &LMM, &SMM, &PDM, &Terrains, Budget }, NodeTypes);
    }

    GenericNodeT* ReadNodeOfTypes(const NodeReadContextT& Context, std::span<const NodeTypeT> Types)
    {
        // The type string is stored plainly and not pooled, so it takes no pool index.
        const std::string TypeName = ReadCString(Context.InFile);

        for (const NodeTypeT& Type : Types)
        {
            if (TypeName != Type.Name) continue;

            // Nothing skips the body on this path: the stream is left at its start, so the caller
            // cannot simply go on to a following record.
            if (!Type.Read)
            {
                std::printf("Scene graph node records of type \"%s\" cannot be read by this program.\n", Type.Name);
                return nullptr;
            }
            return Type.Read(Context);
        }
        return nullptr;
    }
}
