/*
 * Runs one loaded map on the server by pairing the game world's entity manager with a frame
 * counter that stamps what is created and written. Construction tells the game module that a world
 * begins, creates the map's entities, then reports it ready; destruction undoes this in reverse.
 * In between, players are added and their commands applied, Think moves the counter on, and the
 * per-client writers read the state at the current count. What differs per client, such as
 * acknowledged frame numbers and PVS rings, is passed in by the caller and not kept here.
 */
#include "ServerWorld.hpp"

#include "Both/EntityManager.hpp"
#include "Both/GameSys/Game.hpp"
#include "Console/ConVar.hpp"

using zn::ServerWorldT;

namespace
{
    // Read only while a world is constructed, so a change takes effect with the next map.
    ConVarT sv_AutoAddCompanyBot("sv_AutoAddCompanyBot", false, 0x1,
        "If true, auto-inserts an entity of type \"Company Bot\" at the player start position into each newly loaded map.");

    using PropertiesT = std::map<std::string, std::string>;
}

std::string zn::HeadingToAngles(uint16_t Heading)
{
    // Same as Heading * 360 / 65536, reduced so that the product fits 32 bits: 16384 gives 737280
    // / 8192 = 90, and 65535 gives 359, never 360.
    return "0 " + std::to_string(uint32_t(Heading) * 45 / 8192) + " 0";
}

// World_ must not be null. The EntityManager reference is taken from the World member, which
// therefore has to stay declared before it.
ServerWorldT::ServerWorldT(const char* FileName, std::unique_ptr<ServerGameWorldI> World_)
    : World(std::move(World_)),
      EntityManager(World->GetEntityManager())
{
    GameSys::Game->ServerWorldBegin(FileName, World->GetCollisionModel());

    // Entities the game module refuses are skipped.
    const std::vector<ServerGameWorldI::GameEntityT>& GameEntities = World->GetGameEntities();
    for (uint32_t i = 0; i < GameEntities.size(); i++)
    {
        const ServerGameWorldI::GameEntityT& E = GameEntities[i];
        World->AcquireModel(E.CollisionModel);   // released by the entity, or at once when it is refused
        // Properties must be set, as it is dereferenced here, while the node and model may be
        // null. i is the position in GetGameEntities(), a separate number from MapFileIndex.
        EntityManager.CreateEntity(*E.Properties, E.RootNode, E.CollisionModel, i, E.MapFileIndex, ServerFrameNr, E.Origin,
                                   nullptr, nullptr);
    }

    const std::vector<ServerGameWorldI::PlayerStartT>& Starts = World->GetPlayerStarts();
    for (const ServerGameWorldI::PlayerStartT& Start : Starts)
    {
        const PropertiesT Properties = { { "classname", "info_player_start" }, { "angles", HeadingToAngles(Start.Heading) } };
        // Player starts have no entry among the game entities, hence NoEntity for both indices.
        EntityManager.CreateEntity(Properties, nullptr, nullptr, NoEntity, NoEntity, ServerFrameNr, Start.Origin, nullptr, nullptr);
    }

    // The bot maker stands at the first player start; a world without one gets none.
    if (sv_AutoAddCompanyBot.GetValueBool() && !Starts.empty())
    {
        const PropertiesT Properties = { { "classname", "LifeFormMaker" }, { "angles", HeadingToAngles(Starts[0].Heading) },
                                         { "monstertype", "CompanyBot" }, { "monstercount", "1" },
                                         { "m_imaxlivechildren", "1" } };
        EntityManager.CreateEntity(Properties, nullptr, nullptr, NoEntity, NoEntity, ServerFrameNr, Starts[0].Origin, nullptr,
                                   nullptr);
    }

    GameSys::Game->ServerWorldReady(FileName);
}

ServerWorldT::~ServerWorldT()
{
    // Left to the implicit member destruction, the world would outlive the ServerWorldEnd call.
    // From here on the EntityManager reference dangles.
    World.reset();   // all entities go with it, before the game hears that the world ended
    GameSys::Game->ServerWorldEnd();
}

uint32_t ServerWorldT::AddPlayerEntity(const char* PlayerName, const char* ModelName, uint32_t ClientNr)
{
    // Players enter above the first player start; without one there is nowhere to put them.
    const std::vector<ServerGameWorldI::PlayerStartT>& Starts = World->GetPlayerStarts();
    if (Starts.empty()) return NoEntity;

    // Numbering starts at one, so client 0 becomes "Player1"; the 64-bit sum keeps the highest
    // ClientNr from wrapping to 0.
    const PropertiesT Properties = { { "classname", "HumanPlayer" }, { "name", "Player" + std::to_string(uint64_t(ClientNr) + 1) },
                                     { "angles", HeadingToAngles(Starts[0].Heading) } };
    const Vector3T<double> Origin = Starts[0].Origin + Vector3T<double>(0.0, 0.0, 1000.0);

    // Created for the next frame, so the entity first thinks in the frame after that.
    return EntityManager.CreateEntity(Properties, nullptr, nullptr, NoEntity, NoEntity, ServerFrameNr + 1, Origin, PlayerName,
                                      ModelName);
}

void ServerWorldT::RemovePlayerEntity(uint32_t EntityID)
{
    EntityManager.RemoveEntity(EntityID);
}

void ServerWorldT::ProcessPlayerCommand(uint32_t EntityID, const GameSys::PlayerCommandT& Cmd)
{
    EntityManager.ApplyNamedValue(EntityID, &Cmd, "PlayerCommand");
}

zn::GameSys::GameEntityI* ServerWorldT::GetGameEntity(uint32_t ID) const
{
    return EntityManager.GetGameEntity(ID);
}

void ServerWorldT::Think(float FrameTime)
{
    // Counting comes first, so the first Think runs as frame 2, after the map's entities were
    // created in frame 1. A player added while the counter is 5 is stamped 6, the number of the
    // next Think.
    ServerFrameNr++;
    EntityManager.Think(FrameTime, ServerFrameNr);
}

uint32_t ServerWorldT::WriteBaseLinesForClient(uint32_t SentClientBaseLineFrameNr, ArrayT<ArrayT<char>>& OutDatas) const
{
    EntityManager.WriteBaseLines(SentClientBaseLineFrameNr, OutDatas);
    // The caller keeps this number and hands it back as SentClientBaseLineFrameNr next time.
    return ServerFrameNr;
}

void ServerWorldT::WriteFrameForClient(uint32_t EntityID, uint32_t ClientFrameNr, ArrayT<ArrayT<uint32_t>>& PVSLists,
                                       uint32_t& CurrentPVSIndex, NetDataT& OutData) const
{
    EntityManager.WriteFrameUpdate(EntityID, ServerFrameNr, ClientFrameNr, PVSLists, CurrentPVSIndex, OutData);
}

void ServerWorldT::SkipFrameForClient(ArrayT<ArrayT<uint32_t>>& PVSLists, uint32_t& CurrentPVSIndex) const
{
    EntityManagerT::AdvancePVSRing(PVSLists, CurrentPVSIndex);
}
