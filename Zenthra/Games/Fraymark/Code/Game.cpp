#include "Game.hpp"

#include "Console/Console.hpp"

void Fraymark::GameT::Initialize(bool AsClient, bool AsServer)
{
    IsClient = AsClient;
    IsServer = AsServer;
    zn::Console->Print(std::string("Fraymark initialized") + (AsClient ? " as client" : "") +
                       (AsClient && AsServer ? " and" : "") + (AsServer ? " as server" : "") + ".\n");
}

void Fraymark::GameT::Release()
{
    IsClient = false;
    IsServer = false;
}

void Fraymark::GameT::ServerWorldBegin(const char*, const zn::ClipSys::CollisionModelT*) {}
void Fraymark::GameT::ServerWorldReady(const char*) {}
void Fraymark::GameT::ServerThinkBegin(float) {}
void Fraymark::GameT::ServerThinkEnd() {}
void Fraymark::GameT::ServerWorldEnd() {}
void Fraymark::GameT::ClientWorldBegin(const char*, const zn::ClipSys::CollisionModelT*) {}
void Fraymark::GameT::ClientWorldEnd() {}

zn::GameSys::GameEntityI* Fraymark::GameT::CreateGameEntity(const std::map<std::string, std::string>&,
                                                            const zn::SceneGraph::GenericNodeT*,
                                                            const zn::ClipSys::CollisionModelT*, uint32_t, uint32_t,
                                                            uint32_t, zn::GameSys::GameWorldI*, const Vector3T<double>&)
{
    return nullptr;   // no entity classes yet: the engine releases what it prepared
}

zn::GameSys::GameEntityI* Fraymark::GameT::CreateGameEntityFromTypeNr(uint32_t, const std::map<std::string, std::string>&,
                                                                      const zn::SceneGraph::GenericNodeT*,
                                                                      const zn::ClipSys::CollisionModelT*, uint32_t,
                                                                      uint32_t, uint32_t, zn::GameSys::GameWorldI*)
{
    return nullptr;
}

void Fraymark::GameT::FreeGameEntity(zn::GameSys::GameEntityI*)
{
    // The game never made an entity, so none comes back.
}
