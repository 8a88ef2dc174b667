/*
 * Keeps the engine entities in an array indexed by entity ID and runs them for both sides of the
 * connection. On the server it creates entities, lets them think, and writes for each client a
 * frame that merges what was visible in the client's last known frame with what is visible now. On
 * the client it builds entities from baselines, applies deltas to them, and passes prediction,
 * light queries and drawing on to them. A freed entity leaves an empty slot, so IDs handed out by
 * the server keep their meaning. The lists of visible entities are cached, and the methods that
 * change entities on the server drop that cache.
 */
#include "Both/EntityManager.hpp"

#include "Both/GameSys/Game.hpp"
#include "Both/GameSys/GameEntity.hpp"
#include "Both/Network/Messages.hpp"
#include "Both/Network/NetData.hpp"
#include "Console/Console.hpp"

using zn::EngineEntityT;
using zn::EntityFieldBlockT;
using zn::EntityManagerT;

namespace
{
    // The source file as the diagnostic lines name it.
    const char* const SourceName = "Both/EntityManager";
}

EntityManagerT::EntityManagerT(EntityWorldI& World_) : World(World_)
{
}

EntityManagerT::~EntityManagerT() = default;   // each engine entity frees its game entity

// Gives null both for an ID past the end and for an empty slot, so callers need a single test.
EngineEntityT* EntityManagerT::Find(uint32_t ID) const
{
    return ID < EngineEntities.size() ? EngineEntities[ID].get() : nullptr;
}

// The ID is the next free index at the end of the array; empty slots are not filled again, so an
// ID still held in a client's older list cannot come to mean another entity.
uint32_t EntityManagerT::CreateEntity(const std::map<std::string, std::string>& Properties, const SceneGraph::GenericNodeT* RootNode,
                                      const ClipSys::CollisionModelT* CollisionModel, uint32_t WorldFileIndex,
                                      uint32_t MapFileIndex, uint32_t CreationFrameNr, const Vector3T<double>& Origin,
                                      const char* PlayerName, const char* ModelName)
{
    const uint32_t        ID = uint32_t(EngineEntities.size());
    GameSys::GameEntityI* GameEntity =
        GameSys::Game ? GameSys::Game->CreateGameEntity(Properties, RootNode, CollisionModel, ID, WorldFileIndex, MapFileIndex,
                                                        World.GetGameWorld(), Origin)
                      : nullptr;
    if (GameEntity == nullptr)
    {
        // The caller's hold on the collision model passes to the entity. When none comes into
        // being, it has to be given back here.
        World.ReleaseModel(CollisionModel);
        return NoEntity;
    }

    // Both values must be set before the engine entity is built, because its constructor takes the
    // state it finds as the baseline.
    if (PlayerName) GameEntity->ApplyNamedValue(PlayerName, "PlayerName");
    if (ModelName) GameEntity->ApplyNamedValue(ModelName, "ModelName");
    EngineEntities.push_back(std::make_unique<EngineEntityT>(GameEntity, CreationFrameNr));
    NrOfLiveEntities++;
    ForgetVisible();
    return ID;
}

// An ID that is out of range or already freed is ignored. Thus an ID queued twice for removal
// lowers the count of live entities only once.
void EntityManagerT::Free(uint32_t ID)
{
    if (ID >= EngineEntities.size() || !EngineEntities[ID]) return;
    EngineEntities[ID].reset();
    NrOfLiveEntities--;
    WarnedFull = false;   // a later refusal is news again
}

void EntityManagerT::RemoveEntity(uint32_t ID)
{
    // The entity may be the very one whose Think is running, so its removal waits until the loop
    // in Think is done. Until then it can still be found by its ID.
    if (IsThinking)
    {
        EntityRemoveList.PushBack(ID);
        return;
    }
    Free(ID);
    ForgetVisible();
}

void EntityManagerT::ListEntityIDs(ArrayT<uint32_t>& IDs) const
{
    for (uint32_t ID = 0; ID < EngineEntities.size(); ID++)
        if (EngineEntities[ID]) IDs.PushBack(ID);
}

zn::GameSys::GameEntityI* EntityManagerT::GetGameEntity(uint32_t ID) const
{
    const EngineEntityT* E = Find(ID);
    return E ? E->GetGameEntity() : nullptr;
}

void EntityManagerT::ApplyNamedValue(uint32_t ID, const void* Data, const char* Name)
{
    if (EngineEntityT* E = Find(ID)) E->ApplyNamedValue(Data, Name);
    ForgetVisible();   // the game may move the entity at once
}

void EntityManagerT::Think(float FrameTime, uint32_t ServerFrameNr)
{
    if (IsThinking) return;   // no nested think
    IsThinking = true;
    ForgetVisible();

    // A separate pass before the thinking, since one entity's Think may change another. In a
    // single loop, the later entities would save a state that already belongs to the new frame.
    for (const auto& E : EngineEntities)
        if (E) E->SaveStateHistory(ServerFrameNr);

    if (GameSys::Game) GameSys::Game->ServerThinkBegin(FrameTime);
    // By index up to the current end: entities the game creates now are visited too (and do
    // not think in their creation frame), and the array may grow under the loop.
    for (uint32_t ID = 0; ID < EngineEntities.size(); ID++)
        if (EngineEntities[ID]) EngineEntities[ID]->Think(FrameTime, ServerFrameNr);
    if (GameSys::Game) GameSys::Game->ServerThinkEnd();

    // From here on no entity's Think is running, so the queued entities can be freed.
    IsThinking = false;
    for (unsigned long i = 0; i < EntityRemoveList.Size(); i++)
        Free(EntityRemoveList[i]);
    EntityRemoveList.Overwrite();
    ForgetVisible();
}

void EntityManagerT::WriteBaseLines(uint32_t SentClientBaseLineFrameNr, ArrayT<ArrayT<char>>& OutDatas) const
{
    for (const auto& E : EngineEntities)
        if (E) E->WriteBaseLine(SentClientBaseLineFrameNr, OutDatas);
}

// Grows the ring by one list per frame until it holds NrOfPVSLists, then reuses the oldest. It
// must run exactly once per frame written for a client, because the distance between two lists
// stands for the distance between their frames.
void EntityManagerT::AdvancePVSRing(ArrayT<ArrayT<uint32_t>>& PVSLists, uint32_t& CurrentPVSIndex)
{
    // The current list belongs to the newest frame, the one k places back to the frame k before.
    if (PVSLists.Size() < NrOfPVSLists)
    {
        PVSLists.PushBackEmpty();
        CurrentPVSIndex = uint32_t(PVSLists.Size() - 1);
        return;
    }
    CurrentPVSIndex = (CurrentPVSIndex + 1) % NrOfPVSLists;
    PVSLists[CurrentPVSIndex].Overwrite();
}

// Walks the old and the new list side by side, both ascending by ID. Example: old 2, 5 and new 2,
// 7 give a delta for 2, a removal for 5 and an update from the baseline for 7. This relies on
// EntityIDAt giving a value above every real ID once a list is used up.
void EntityManagerT::WriteFrameUpdate(uint32_t OwnEntityID, uint32_t ServerFrameNr, uint32_t ClientFrameNr,
                                      ArrayT<ArrayT<uint32_t>>& PVSLists, uint32_t& CurrentPVSIndex, NetDataT& OutData) const
{
    AdvancePVSRing(PVSLists, CurrentPVSIndex);
    const uint32_t    NrOfLists = uint32_t(PVSLists.Size());
    // Taken only after the ring has advanced, since adding a list may move the others in memory.
    ArrayT<uint32_t>& NewList = PVSLists[CurrentPVSIndex];

    const EngineEntityT* Own  = Find(OwnEntityID);
    const uint32_t       Leaf = Own ? World.WhatLeaf(Own->GetGameEntity()->State.Origin) : 0;
    // A copy, because the cached list is dropped when the next frame begins while the client's
    // ring needs it for longer.
    NewList = VisibleFrom(Leaf, ServerFrameNr);

    const ArrayT<uint32_t> NoList;
    // The order of the tests matters: the unsigned difference is meaningful only once
    // ClientFrameNr is known to be smaller. Example with a ring of 8 lists, current index 1,
    // server frame 20 and client frame 17: the distance 3 is within 7, and (1 + 8 - 3) % 8 picks
    // list 6. Without a usable frame the old list is empty, so every visible entity is sent
    // against its baseline.
    const bool             HaveBase = ClientFrameNr != 0 && ClientFrameNr < ServerFrameNr && ServerFrameNr - ClientFrameNr <= NrOfLists - 1;
    const uint32_t         DeltaFrameNr = HaveBase ? ClientFrameNr : 0;
    const ArrayT<uint32_t>& OldList =
        HaveBase ? PVSLists[(CurrentPVSIndex + NrOfLists - (ServerFrameNr - ClientFrameNr)) % NrOfLists] : NoList;

    Msg::SC1_ServerFrameT Frame;
    Frame.ServerFrameNr = ServerFrameNr;
    Frame.DeltaFrameNr  = DeltaFrameNr;
    Frame.Write(OutData);

    uint32_t OldIndex = 0, NewIndex = 0;
    while (OldIndex < OldList.Size() || NewIndex < NewList.Size())
    {
        const uint32_t OldID    = zn::EntityIDAt(OldList, OldIndex);
        const uint32_t NewID    = zn::EntityIDAt(NewList, NewIndex);
        // The size is looked at anew for each step, so the update that crosses the limit is still
        // written whole. The own entity is written even beyond it.
        const bool     Suppress = OutData.Data.Size() > MaxFrameSize && NewID != OwnEntityID;

        if (OldID == NewID)
        {
            // The slot of NewID is known to be filled, since VisibleFrom lists only existing
            // entities. The entity behind an OldID may be gone, so that ID is used only as a
            // number.
            if (!Suppress && !EngineEntities[NewID]->WriteDeltaUpdate(false, ClientFrameNr, OutData, false))
                EnqueueString("SERVER ERROR: %s, L %u: NewEntityID %u, ServerFrameNr %u, ClientFrameNr %u\n", SourceName,
                              unsigned(__LINE__), unsigned(NewID), unsigned(ServerFrameNr), unsigned(ClientFrameNr));
            OldIndex++;
            NewIndex++;
        }
        else if (NewID < OldID)
        {
            // Came into view: relative to its baseline, written even when nothing differs.
            if (!Suppress) EngineEntities[NewID]->WriteDeltaUpdate(true, 0, OutData, true);
            NewIndex++;
        }
        else
        {
            // Left the view or was removed.
            if (!Suppress)
            {
                Msg::SC1_EntityDeltaT Gone;
                Gone.EntityID = OldID;
                Gone.Removed  = true;
                Gone.Write(OutData);
            }
            OldIndex++;
        }
    }
}

// Clients whose own entities are in the same leaf share one list per frame. IDs are gathered in
// ascending order, which the merge in WriteFrameUpdate needs. The reference returned lasts only
// until the cache changes, so it should be copied at once.
const ArrayT<uint32_t>& EntityManagerT::VisibleFrom(uint32_t Leaf, uint32_t FrameNr) const
{
    if (VisibleFrameNr != FrameNr)
    {
        ForgetVisible();
        VisibleFrameNr = FrameNr;
    }
    for (const auto& [CachedLeaf, IDs] : VisibleCache)
        if (CachedLeaf == Leaf) return IDs;

    ArrayT<uint32_t> IDs;
    for (uint32_t ID = 0; ID < EngineEntities.size(); ID++)
    {
        if (!EngineEntities[ID]) continue;
        const GameSys::EntityStateBlockT& State = EngineEntities[ID]->GetGameEntity()->State;
        // Dimensions are relative to the entity: a Min.z of -32 at an Origin.z of 100 gives a
        // lower edge at 68 in the world.
        const BoundingBox3T<double>       Box(State.Dimensions.Min + State.Origin, State.Dimensions.Max + State.Origin);
        if (World.IsBoxVisibleFrom(Box, Leaf)) IDs.PushBack(ID);
    }
    VisibleCache.emplace_back(Leaf, std::move(IDs));
    return VisibleCache.back().second;
}

// Reads the whole message before acting on it. The new game entity is made before an old one with
// the same ID is freed, so a failure leaves the old entity in place.
bool EntityManagerT::CreateEntityFromBaseLine(NetDataT& InData)
{
    const uint32_t EntityID       = InData.ReadLong();
    const uint32_t TypeNr         = InData.ReadLong();
    const uint32_t WorldFileIndex = InData.ReadLong();
    EntityFieldBlockT Block;
    if (!Block.Read(InData, true)) return false;   // short: nothing is acted on

    // Without a map entity for this index, the new entity gets no properties, no root node, no
    // collision model and 0xFFFFFFFF as its map file index.
    const EntityWorldI::MapEntityT*          MapEntity = World.GetMapEntity(WorldFileIndex);
    const std::map<std::string, std::string> NoProperties;
    const uint32_t                           MapFileIndex   = MapEntity ? MapEntity->MapFileIndex : 0xFFFFFFFF;
    const ClipSys::CollisionModelT*          CollisionModel = MapEntity ? MapEntity->CollisionModel : nullptr;

    // A new entity beyond the cap is refused; a baseline that replaces one is not.
    if (!Find(EntityID) && NrOfLiveEntities >= MaxLiveEntities)
    {
        // One line for a whole run of refusals; Free arms the warning again.
        if (!WarnedFull)
            EnqueueString("CLIENT WARNING: %s, L %u: %u live entities: the baselines of further entities (first %u) are refused!\n",
                          SourceName, unsigned(__LINE__), unsigned(NrOfLiveEntities), unsigned(EntityID));
        WarnedFull = true;
        return false;
    }

    GameSys::GameEntityI* GameEntity = nullptr;
    // The ID comes from the message and sets the size of the array below, so it is limited before
    // anything is created or resized.
    if (EntityID <= MaxEntityID && GameSys::Game)
    {
        // Unlike in CreateEntity, no caller holds the model yet, so it is acquired here first and
        // released again when the creation fails.
        World.AcquireModel(CollisionModel);
        GameEntity = GameSys::Game->CreateGameEntityFromTypeNr(
            TypeNr, MapEntity && MapEntity->Properties ? *MapEntity->Properties : NoProperties, MapEntity ? MapEntity->RootNode : nullptr,
            CollisionModel, EntityID, WorldFileIndex, MapFileIndex, World.GetGameWorld());
        if (GameEntity == nullptr) World.ReleaseModel(CollisionModel);
    }
    // Reached as well when the ID is above MaxEntityID or there is no game object.
    if (GameEntity == nullptr)
    {
        EnqueueString("CLIENT ERROR: %s, L %u: Cannot create entity %u from SC1_EntityBaseLine msg: unknown type ID '%u' "
                      "(WorldFileIndex %lu, MapFileIndex %lu)!\n", SourceName, unsigned(__LINE__), unsigned(EntityID),
                      unsigned(TypeNr), (unsigned long)WorldFileIndex, (unsigned long)MapFileIndex);
        return false;
    }

    if (EntityID >= EngineEntities.size()) EngineEntities.resize(size_t(EntityID) + 1);
    // Free lowers the count for a replaced entity and the increment below restores it: 5 live
    // entities become 4, then 5 again. For an empty slot Free does nothing and the count rises by
    // one.
    Free(EntityID);   // a new baseline replaces the entity of that ID
    EngineEntities[EntityID] = std::make_unique<EngineEntityT>(GameEntity, Block);
    NrOfLiveEntities++;
    return true;
}

bool EntityManagerT::ParseEntityUpdate(uint32_t EntityID, uint32_t DeltaFrameNr, uint32_t ServerFrameNr, uint32_t FieldMask,
                                       NetDataT& InData)
{
    if (EngineEntityT* E = Find(EntityID)) return E->ReadDeltaUpdate(DeltaFrameNr, ServerFrameNr, FieldMask, InData);

    // The values are read and thrown away, so that whatever follows in the message is read from
    // the right place.
    EntityFieldBlockT Dropped;
    Dropped.ReadAfterMask(InData, FieldMask, true);
    // One text, so that the numbers stay with their line when the client holds some lines back.
    const std::string Numbers = FormatString("(EntityID==%u, EngineEntities.Size()==%u)\n", unsigned(EntityID), unsigned(EngineEntities.size()));
    if (EntityID < EngineEntities.size())
        EnqueueString("CLIENT WARNING: %s, L %u: EngineEntities[EntityID]==NULL \n%s", SourceName, unsigned(__LINE__), Numbers.c_str());
    else
        EnqueueString("CLIENT INFO: %s, L %u: EntityID>=EngineEntities.Size()\n%s", SourceName, unsigned(__LINE__), Numbers.c_str());
    return false;
}

// False as long as the own entity does not exist on this client, for instance before its baseline
// has arrived.
bool EntityManagerT::PredictCommand(uint32_t OwnEntityID, const GameSys::PlayerCommandT& Cmd, uint32_t Nr)
{
    EngineEntityT* E = Find(OwnEntityID);
    if (E == nullptr) return false;
    E->PredictCommand(Cmd, Nr);
    return true;
}

bool EntityManagerT::ReplayCommands(uint32_t OwnEntityID, uint32_t LastAckedNr, uint32_t CurrentNr)
{
    EngineEntityT* E = Find(OwnEntityID);
    return E ? E->ReplayCommands(LastAckedNr, CurrentNr) : false;
}

const zn::GameSys::EntityStateBlockT* EntityManagerT::GetPredictedState(uint32_t OwnEntityID) const
{
    const EngineEntityT* E = Find(OwnEntityID);
    return E ? E->GetPredictedState() : nullptr;
}

// With no entity of that ID the result is false and the output parameters stay untouched.
bool EntityManagerT::QueryLightSource(uint32_t ID, uint32_t OwnEntityID, uint32_t& DiffuseColor, uint32_t& SpecularColor,
                                      Vector3T<double>& Position, float& Radius, bool& CastsShadows) const
{
    EngineEntityT* E = Find(ID);
    return E ? E->GetLightSourceInfo(ID == OwnEntityID, DiffuseColor, SpecularColor, Position, Radius, CastsShadows) : false;
}

// IDs without an entity are skipped, so the list may be older than the entities. Only the own
// entity is drawn in first person and from its predicted state.
void EntityManagerT::DrawEntities(uint32_t OwnEntityID, bool SkipOwnEntity, const Vector3T<double>& ViewerOrigin,
                                  const ArrayT<uint32_t>& EntityIDs) const
{
    for (unsigned long i = 0; i < EntityIDs.Size(); i++)
    {
        const uint32_t ID = EntityIDs[i];
        EngineEntityT* E  = Find(ID);
        if (E == nullptr || (SkipOwnEntity && ID == OwnEntityID)) continue;
        E->Draw(ID == OwnEntityID, ID == OwnEntityID, ViewerOrigin);
    }
}

void EntityManagerT::AfterDrawEntities(float FrameTime, uint32_t OwnEntityID, const ArrayT<uint32_t>& EntityIDs) const
{
    for (unsigned long i = 0; i < EntityIDs.Size(); i++)
    {
        // The own entity is left out of the loop and handled once after it. Its events thus fire
        // from the predicted state, just once per call, and even when the list does not name it or
        // DrawEntities skipped it.
        EngineEntityT* E = EntityIDs[i] == OwnEntityID ? nullptr : Find(EntityIDs[i]);
        if (E) E->AfterDraw(FrameTime, false, false);
    }
    if (EngineEntityT* Own = Find(OwnEntityID)) Own->AfterDraw(FrameTime, true, true);
}
