#ifndef ZN_SCENEGRAPH_NODEFACTORY_HPP
#define ZN_SCENEGRAPH_NODEFACTORY_HPP

#include "Core/Templates/Array.hpp"

#include <istream>
#include <span>

class PlantDescriptionManagerT;
class TerrainT;

namespace zn::SceneGraph
{
    class GenericNodeT;
    class LightMapManT;
    class LoadBudgetT;
    class SHLMapManT;
    class SerializationPoolT;

    // What a node reader may need: the stream and pool of the world file, the world's shared
    // managers and the terrains of the current scope. The managers are never NULL when ReadNode
    // made the context; each reader takes the ones its record needs. Budget, when not NULL, is
    // the memory budget of the whole load that the readers spend from.
    struct NodeReadContextT
    {
        std::istream&                InFile;
        SerializationPoolT&          Pool;
        LightMapManT*                LMM;
        SHLMapManT*                  SMM;
        PlantDescriptionManagerT*    PDM;
        const ArrayT<TerrainT*>*     Terrains;
        LoadBudgetT*                 Budget = nullptr;
    };

    // Reads the body of one node record; a new node owned by the caller, or NULL after printing
    // why on standard output.
    using NodeReaderT = GenericNodeT* (*)(const NodeReadContextT& Context);

    // One node record type: its exact, case-sensitive type string and its reader. A type whose
    // node class this build lacks has a NULL reader.
    struct NodeTypeT
    {
        const char* Name;
        NodeReaderT Read;
    };

    // The record types of world files, in the order in which ReadNode compares them.
    std::span<const NodeTypeT> GetNodeTypes();

    // Reads one node record: its plain type string, then the body through the reader of that
    // type. Returns the reader's result unchanged; NULL without a message for an unknown type
    // (the stream then stands after the type string). Pool and stream errors throw LoadErrorT.
    GenericNodeT* ReadNode(std::istream& InFile, SerializationPoolT& Pool, LightMapManT& LMM, SHLMapManT& SMM,
                           PlantDescriptionManagerT& PDM, const ArrayT<TerrainT*>& Terrains, LoadBudgetT* Budget = nullptr);

    // ReadNode with the record types given: the dispatch itself.
    GenericNodeT* ReadNodeOfTypes(const NodeReadContextT& Context, std::span<const NodeTypeT> Types);
}

#endif
