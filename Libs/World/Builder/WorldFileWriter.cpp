/*
 * Writes the parts of a world file to OutFile, one method per part. Fields go out in sequence
 * without names or tags, so the order of the calls, and of the writes within each, is the file
 * format and must match what the reader expects. Nodes and collision models share one Pool across
 * the whole file.
 */
#include "WorldFileWriter.hpp"

#include "World/World.hpp"
#include "World/WorldFile.hpp"

#include "SceneGraph/GenericNode.hpp"
#include "SceneGraph/Stream.hpp"

namespace zn::WorldBuilder
{
    using namespace SceneGraph;

    void WorldFileWriterT::WriteHeader(uint16_t Version)
    {
        // The array is zeroed first, so the bytes after the copied HeaderCheckBytes are written as
        // zeros and the header keeps its fixed size.
        char Header[WorldFile::HeaderBytes] = {};
        std::memcpy(Header, WorldFile::HeaderText, WorldFile::HeaderCheckBytes);
        OutFile.write(Header, sizeof(Header));
        WriteUInt16(OutFile, Version);
    }

    void WorldFileWriterT::WriteSettings(float LightMapPatchSize, uint8_t SHLBands, float SHLPatchSize, uint32_t SHLRepresentativesCount)
    {
        WriteFloat(OutFile, LightMapPatchSize);
        WriteUInt8(OutFile, SHLBands);
        WriteFloat(OutFile, SHLPatchSize);
        WriteUInt32(OutFile, SHLRepresentativesCount);
    }

    void WorldFileWriterT::WriteTerrains(const ArrayT<TerrainRecordT>& Terrains)
    {
        WriteUInt32(OutFile, uint32_t(Terrains.Size()));
        for (unsigned long i = 0; i < Terrains.Size(); i++)
        {
            const TerrainRecordT& T = Terrains[i];
            WriteRawVector3d(OutFile, T.BB.Min);
            WriteRawVector3d(OutFile, T.BB.Max);
            WriteUInt32(OutFile, T.SideLength);
            WriteCString(OutFile, T.MaterialName);
            // The number of heights is not written, so a reader has to get it from the fields
            // before them.
            for (unsigned long h = 0; h < T.Heights.Size(); h++) WriteUInt16(OutFile, T.Heights[h]);
        }
    }

    void WorldFileWriterT::WriteNode(const GenericNodeT& Node)
    {
        Node.Serialize(OutFile, Pool);
    }

    void WorldFileWriterT::WriteFloats(const ArrayT<float>& Values)
    {
        // Unlike the other lists, this one is written without its length; a reader must learn it
        // elsewhere.
        for (unsigned long i = 0; i < Values.Size(); i++) WriteFloat(OutFile, Values[i]);
    }

    void WorldFileWriterT::WritePlayerStarts(const ArrayT<PlayerStartT>& Starts)
    {
        WriteUInt32(OutFile, uint32_t(Starts.Size()));
        for (unsigned long i = 0; i < Starts.Size(); i++)
        {
            WriteRawVector3d(OutFile, Starts[i].Origin);
            WriteUInt16(OutFile, Starts[i].Heading);
            WriteUInt16(OutFile, Starts[i].Pitch);
            WriteUInt16(OutFile, Starts[i].Bank);
        }
    }

    void WorldFileWriterT::WritePointLights(const ArrayT<PointLightT>& Lights)
    {
        WriteUInt32(OutFile, uint32_t(Lights.Size()));
        for (unsigned long i = 0; i < Lights.Size(); i++)
        {
            WriteRawVector3d(OutFile, Lights[i].A);
            WriteRawVector3d(OutFile, Lights[i].B);
            WriteFloat(OutFile, Lights[i].C);
            WriteRawVector3d(OutFile, Lights[i].D);
        }
    }

    void WorldFileWriterT::WriteCount(uint32_t Count)
    {
        WriteUInt32(OutFile, Count);
    }

    // A game entity repeats the world's building blocks in its own order: terrains, node tree,
    // collision model, then origin and properties. Collision may be null.
    void WorldFileWriterT::WriteGameEntity(uint32_t MapFileIndex, const ArrayT<TerrainRecordT>& Terrains, const GenericNodeT& Root,
                                           const MapSourceEntityT* Collision, const Vector3T<double>& Origin,
                                           const std::map<std::string, std::string>& Properties)
    {
        WriteUInt32(OutFile, MapFileIndex);
        WriteTerrains(Terrains);
        WriteNode(Root);

        // The flag byte tells the reader whether a collision model follows; after a 0 the origin
        // comes next.
        WriteUInt8(OutFile, Collision ? 1 : 0);
        if (Collision) WriteCollisionModel(*Collision);

        WriteRawVector3d(OutFile, Origin);
        WriteUInt32(OutFile, uint32_t(Properties.size()));
        // std::map iterates in key order, so equal properties give the same bytes each time.
        for (const auto& [Key, Value] : Properties)
        {
            WriteCString(OutFile, Key);
            WriteCString(OutFile, Value);
        }
    }
}
