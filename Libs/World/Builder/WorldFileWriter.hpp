#ifndef ZN_WORLD_BUILDER_WORLD_FILE_WRITER_HPP
#define ZN_WORLD_BUILDER_WORLD_FILE_WRITER_HPP

#include "SceneGraph/SerializationPool.hpp"

#include "ClipSys/CollTerrainRef.hpp"

#include "Core/Math3D/BoundingBox3.hpp"
#include "Core/Templates/Array.hpp"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

class MapSourceEntityT;
struct PlayerStartT;
struct PointLightT;
namespace zn::SceneGraph { class GenericNodeT; }


namespace zn::WorldBuilder
{
    // A terrain record as the file stores it.
    struct TerrainRecordT
    {
        BoundingBox3T<double>  BB;
        uint32_t               SideLength = 0;
        std::string            MaterialName;
        ArrayT<unsigned short> Heights;   // SideLength squared, row by row
    };

    // Writes a world file section by section, in the order the loader reads them, with the
    // node writers of the scene graph and one pool for the whole file. It writes exactly what it
    // is given (also nonsense, for tests of the loader) and never checks the order of the calls.
    // The stream is the caller's.
    class WorldFileWriterT
    {
    public:
        explicit WorldFileWriterT(std::ostream& OutFile_) : OutFile(OutFile_) {}

        void WriteHeader(uint16_t Version);
        void WriteSettings(float LightMapPatchSize, uint8_t SHLBands, float SHLPatchSize, uint32_t SHLRepresentativesCount);
        void WriteTerrains(const ArrayT<TerrainRecordT>& Terrains);
        void WriteNode(const SceneGraph::GenericNodeT& Node);

        // The collision model of the brushes and patches of Entity and of the terrains.
        void WriteCollisionModel(const MapSourceEntityT& Entity, const ArrayT<ClipSys::CollTerrainRefT>& Terrains = {});

        void WriteFloats(const ArrayT<float>& Values);   // the SHL representatives, without count
        void WritePlayerStarts(const ArrayT<PlayerStartT>& Starts);
        void WritePointLights(const ArrayT<PointLightT>& Lights);
        void WriteCount(uint32_t Count);                 // the game entities' count, before them

        // One game entity; Collision NULL writes one without a collision model.
        void WriteGameEntity(uint32_t MapFileIndex, const ArrayT<TerrainRecordT>& Terrains, const SceneGraph::GenericNodeT& Root,
                             const MapSourceEntityT* Collision, const Vector3T<double>& Origin,
                             const std::map<std::string, std::string>& Properties);

        std::ostream&                   OutFile;
        SceneGraph::SerializationPoolT  Pool;
    };
}

#endif
