#ifndef ZN_BOTH_ENTITY_MANAGER_HPP
#define ZN_BOTH_ENTITY_MANAGER_HPP

#include "Both/EngineEntity.hpp"
#include "Both/EntityWorld.hpp"
#include "Core/Templates/Array.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class NetDataT;

namespace zn
{
    // Stands for "no further ID" when two frames' lists of visible entity IDs are walked side by
    // side, on the server (writing a delta) and on the client (reading one).
    constexpr uint32_t EndOfEntityIDs = 0x99999999;

    inline uint32_t EntityIDAt(const ArrayT<uint32_t>& IDs, unsigned long i) { return i < IDs.Size() ? IDs[i] : EndOfEntityIDs; }

    // All engine entities of one loaded world, indexed by entity ID; it owns them. The server side
    // creates entities, lets them think and writes baselines and per-client frame updates; the
    // client side creates entities from baselines, applies frame updates, predicts the own entity
    // and draws. IDs are never reused on the server; the client places each entity at the ID its
    // baseline names. An ID without entity is ignored by every call.
    class EntityManagerT
    {
    public:
        static constexpr uint32_t NoEntity     = 0xFFFFFFFF;   // a refused creation; no own entity
        static constexpr uint32_t NrOfPVSLists = 17;           // delta bases at most 16 frames back
        static constexpr uint32_t MaxFrameSize = 1250;         // beyond it only the own entity is written

        // The highest entity ID a client accepts from a baseline, so that a hostile ID cannot make
        // it allocate an index of gigabytes; a server reaches it only after millions of creations.
        static constexpr uint32_t MaxEntityID  = 0x3FFFFF;

        // The most live entities a client keeps: far more than any world needs, and so few that a
        // hostile server cannot grow the client's memory without bound (each costs kilobytes of
        // state history). Baselines beyond it are refused with a warning.
        static constexpr uint32_t MaxLiveEntities = 4096;

        explicit EntityManagerT(EntityWorldI& World);
        ~EntityManagerT();

        EntityManagerT(const EntityManagerT&) = delete;
        EntityManagerT& operator=(const EntityManagerT&) = delete;

        // The new entity's ID, or NoEntity when the game module refused it (CollisionModel, of
        // which the caller acquired a reference for the entity, is then released).
        uint32_t CreateEntity(const std::map<std::string, std::string>& Properties, const SceneGraph::GenericNodeT* RootNode,
                              const ClipSys::CollisionModelT* CollisionModel, uint32_t WorldFileIndex, uint32_t MapFileIndex,
                              uint32_t CreationFrameNr, const Vector3T<double>& Origin, const char* PlayerName,
                              const char* ModelName);

        // Deferred to the end of the think while entities think.
        void RemoveEntity(uint32_t ID);

        void                  ListEntityIDs(ArrayT<uint32_t>& IDs) const;   // appends, ascending
        GameSys::GameEntityI* GetGameEntity(uint32_t ID) const;
        void                  ApplyNamedValue(uint32_t ID, const void* Data, const char* Name);

        // --- Server ---

        void Think(float FrameTime, uint32_t ServerFrameNr);
        void WriteBaseLines(uint32_t SentClientBaseLineFrameNr, ArrayT<ArrayT<char>>& OutDatas) const;

        // Appends the SC1_ServerFrame of one client to OutData: delta records of the entities in
        // the client's view against the frame it acknowledged (or against the baselines), and
        // keeps the visible IDs in the client's ring of PVS lists. Called in every server frame
        // whose packet goes to the client; AdvancePVSRing in every other frame.
        void WriteFrameUpdate(uint32_t OwnEntityID, uint32_t ServerFrameNr, uint32_t ClientFrameNr,
                              ArrayT<ArrayT<uint32_t>>& PVSLists, uint32_t& CurrentPVSIndex, NetDataT& OutData) const;

        // The client's ring of PVS lists moves on by one frame; the new current list is empty.
        static void AdvancePVSRing(ArrayT<ArrayT<uint32_t>>& PVSLists, uint32_t& CurrentPVSIndex);

        // --- Client ---

        // InData stands behind the type byte of an SC1_EntityBaseLine. False when the entity could
        // not be made (a line in the diagnostic queue) or the message is short; InData is then
        // behind the message all the same, or has its overflow flag set.
        bool CreateEntityFromBaseLine(NetDataT& InData);

        // The rest of an SC1_EntityDelta whose FieldMask was read. For an ID without entity the
        // fields are read and dropped, with a line in the diagnostic queue; false.
        bool ParseEntityUpdate(uint32_t EntityID, uint32_t DeltaFrameNr, uint32_t ServerFrameNr, uint32_t FieldMask,
                               NetDataT& InData);

        bool PredictCommand(uint32_t OwnEntityID, const GameSys::PlayerCommandT& Cmd, uint32_t Nr);
        bool ReplayCommands(uint32_t OwnEntityID, uint32_t LastAckedNr, uint32_t CurrentNr);
        const GameSys::EntityStateBlockT* GetPredictedState(uint32_t OwnEntityID) const;
        bool QueryLightSource(uint32_t ID, uint32_t OwnEntityID, uint32_t& DiffuseColor, uint32_t& SpecularColor,
                              Vector3T<double>& Position, float& Radius, bool& CastsShadows) const;

        // The listed entities; the own one first-person from its prediction (NoEntity: none is own).
        void DrawEntities(uint32_t OwnEntityID, bool SkipOwnEntity, const Vector3T<double>& ViewerOrigin,
                          const ArrayT<uint32_t>& EntityIDs) const;

        // The listed entities except the own one, then the own one whether listed or not.
        void AfterDrawEntities(float FrameTime, uint32_t OwnEntityID, const ArrayT<uint32_t>& EntityIDs) const;

    private:
        EngineEntityT* Find(uint32_t ID) const;
        void           Free(uint32_t ID);   // the entity of that ID, if any, goes

        // The IDs of the entities that can be seen from Leaf in the server frame FrameNr, in ID
        // order. Every client in one leaf sees the same, so the answer is kept for the frame; it
        // is valid until the next call.
        const ArrayT<uint32_t>& VisibleFrom(uint32_t Leaf, uint32_t FrameNr) const;
        void                    ForgetVisible() const { VisibleCache.clear(); }

        EntityWorldI&                               World;
        std::vector<std::unique_ptr<EngineEntityT>> EngineEntities;   // index = ID; NULL: no entity
        bool                                        IsThinking = false;
        ArrayT<uint32_t>                            EntityRemoveList;  // removed while thinking
        uint32_t                                    NrOfLiveEntities = 0;
        bool                                        WarnedFull = false;   // of a refusal, since the last entity went

        // Per leaf, what VisibleFrom found in VisibleFrameNr; emptied whenever entities may have
        // moved, come or gone.
        mutable std::vector<std::pair<uint32_t, ArrayT<uint32_t>>> VisibleCache;
        mutable uint32_t                                          VisibleFrameNr = 0;
    };
}

#endif
