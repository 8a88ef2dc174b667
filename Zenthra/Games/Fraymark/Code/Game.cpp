/*
 * Makes and deletes the game's entities for the engine. An entity is created either from its
 * properties, by the "classname" text, or from a type number; both ways end in the same three
 * classes and give null for an unknown one. Whichever way it was made, it comes back through
 * FreeGameEntity.
 */
#include "Game.hpp"
#include "HumanPlayer.hpp"
#include "InfoPlayerStart.hpp"
#include "Speaker.hpp"

#include "Console/Console.hpp"

void Fraymark::GameT::Initialize(bool AsClient, bool AsServer)
{
    IsClient = AsClient;
    IsServer = AsServer;
    // With both flags set this prints "Fraymark initialized as client and as server."
    zn::Console->Print(std::string("Fraymark initialized") + (AsClient ? " as client" : "") +
                       (AsClient && AsServer ? " and" : "") + (AsServer ? " as server" : "") + ".\n");
}

void Fraymark::GameT::Release()
{
    IsClient = false;
    IsServer = false;
}

// The game keeps no state per world or per think step, so these hooks have nothing to do.
void Fraymark::GameT::ServerWorldBegin(const char*, const zn::ClipSys::CollisionModelT*) {}
void Fraymark::GameT::ServerWorldReady(const char*) {}
void Fraymark::GameT::ServerThinkBegin(float) {}
void Fraymark::GameT::ServerThinkEnd() {}
void Fraymark::GameT::ServerWorldEnd() {}
void Fraymark::GameT::ClientWorldBegin(const char*, const zn::ClipSys::CollisionModelT*) {}
void Fraymark::GameT::ClientWorldEnd() {}

zn::GameSys::GameEntityI* Fraymark::GameT::CreateGameEntity(const std::map<std::string, std::string>& Properties,
                                                            const zn::SceneGraph::GenericNodeT*,
                                                            const zn::ClipSys::CollisionModelT*, uint32_t ID,
                                                            uint32_t WorldFileIndex, uint32_t, zn::GameSys::GameWorldI* World,
                                                            const Vector3T<double>& Origin)
{
    const auto Class = Properties.find("classname");
    if (Class == Properties.end()) return nullptr;

    // No class uses a collision model of its own: the engine releases what it prepared.
    EntityT* Entity = nullptr;
    // The names must match exactly, including case.
    if      (Class->second == "HumanPlayer")       Entity = new HumanPlayerT(ID, WorldFileIndex, World);
    else if (Class->second == "info_player_start") Entity = new InfoPlayerStartT(ID, WorldFileIndex, World);
    else if (Class->second == "speaker")           Entity = new SpeakerT(ID, WorldFileIndex, World, Properties);
    else return nullptr;

    // Set after construction, so these values replace whatever the constructor put into Origin and
    // Heading.
    Entity->State.Origin  = Origin;
    Entity->State.Heading = HeadingOfAngles(Properties);
    return Entity;
}

zn::GameSys::GameEntityI* Fraymark::GameT::CreateGameEntityFromTypeNr(uint32_t TypeNr, const std::map<std::string, std::string>& Properties,
                                                                      const zn::SceneGraph::GenericNodeT*,
                                                                      const zn::ClipSys::CollisionModelT*, uint32_t ID,
                                                                      uint32_t WorldFileIndex, uint32_t,
                                                                      zn::GameSys::GameWorldI* World)
{
    // No origin is passed in here, and unlike in CreateGameEntity the state is left as the
    // constructor made it.
    switch (TypeNr)
    {
        case TypeNr_HumanPlayer:     return new HumanPlayerT(ID, WorldFileIndex, World);
        case TypeNr_InfoPlayerStart: return new InfoPlayerStartT(ID, WorldFileIndex, World);
        case TypeNr_Speaker:         return new SpeakerT(ID, WorldFileIndex, World, Properties);
        default:                     return nullptr;
    }
}

void Fraymark::GameT::FreeGameEntity(zn::GameSys::GameEntityI* Entity)
{
    // The destructor is virtual, so deleting through EntityT also destroys the derived part. The
    // cast holds only because both create methods return nothing but EntityT objects; a new entity
    // class must derive from it too.
    delete static_cast<EntityT*>(Entity);   // the game made every entity it is handed back
}
