/*
 * Queues a player's commands as they are handed in by name and applies them to the entity's state
 * at the next think. Drawing and animation go to the player model, which gets its model name and
 * origin from here.
 */
#include "HumanPlayer.hpp"
#include "PlayerMove.hpp"

#include "Both/GameSys/GameWorld.hpp"
#include "ClipSys/WorldClipGrid.hpp"

#include <cstring>

Fraymark::HumanPlayerT::HumanPlayerT(uint32_t ID_, uint32_t WorldFileIndex_, zn::GameSys::GameWorldI* World_)
    : EntityT(ID_, WorldFileIndex_, World_)
{
    // Set here so the state has its box before any command has run; MovePlayer sets it again each
    // time.
    State.Dimensions = PlayerDimensions();
}

void Fraymark::HumanPlayerT::ApplyNamedValue(const void* Data, const char* Name)
{
    if (!Data || !Name) return;

    if (std::strcmp(Name, "PlayerCommand") == 0)
    {
        // The command is copied into the queue, so the caller may reuse its object.
        if (PendingCommands.size() < MaxPendingCommands)
            PendingCommands.push_back(*static_cast<const zn::GameSys::PlayerCommandT*>(Data));
    }
    else if (std::strcmp(Name, "PlayerName") == 0) State.SetPlayerName(static_cast<const char*>(Data));
    else if (std::strcmp(Name, "ModelName") == 0)  ModelName = static_cast<const char*>(Data);
}

void Fraymark::HumanPlayerT::Think(float, uint32_t)
{
    // The frame time of the think does not matter: each command carries its own.
    const zn::ClipSys::WorldClipGridT* Clip = World ? World->GetCollisionWorld() : nullptr;
    const zn::ClipSys::CollisionModelT* Model = Clip ? Clip->WorldModel : nullptr;

    for (const zn::GameSys::PlayerCommandT& Cmd : PendingCommands) MovePlayer(State, Cmd, Model);
    // Emptied after the run, or the next think would apply the same commands again.
    PendingCommands.clear();
}

void Fraymark::HumanPlayerT::Draw(bool FirstPersonView, float LodDistance)
{
    if (FirstPersonView) return;   // the own player looks out of its eyes
    Model.Draw(ModelName, LodDistance);
}

void Fraymark::HumanPlayerT::AfterDraw(float FrameTime, bool FirstPersonView)
{
    if (!FirstPersonView) Model.Advance(State.Origin, FrameTime);
}
