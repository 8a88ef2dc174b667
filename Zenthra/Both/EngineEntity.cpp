/*
 * Wraps a game entity with what network and renderer need around it. On the server it keeps a
 * baseline and a ring of past states and writes the differences a client lacks; on the client it
 * rebuilds states from those differences, predicts player commands and smooths origins.
 * Entity->State holds the state as the server has it, while prediction and drawing put another in
 * its place for a moment and then restore it. The rings are indexed by masking a frame or command
 * number, so their sizes have to be powers of two.
 */
#include "Both/EngineEntity.hpp"

#include "Both/GameSys/Game.hpp"
#include "Both/GameSys/GameEntity.hpp"
#include "Both/GameSys/GameWorld.hpp"
#include "Both/Network/Messages.hpp"
#include "Both/Network/NetData.hpp"
#include "Console/Console.hpp"
#include "Console/ConsoleInterpreter.hpp"
#include "Console/ConVar.hpp"
#include "MaterialSystem/Renderer.hpp"

#include <cmath>
#include <numbers>
#include <optional>

using zn::EngineEntityT;
using zn::EntityFieldBlockT;
using zn::GameSys::EntityStateBlockT;
using zn::GameSys::PlayerCommandT;

ConVarT zn::InterpolateNPCs("interpolateNPCs", true, 0x1, "Toggles whether the origin of NPCs is interpolated for rendering.");

namespace
{
    // The source file as the diagnostic lines name it.
    const char* const SourceName = "Both/EngineEntity";

    // Origins that move faster than this (world units per second) jumped: no interpolation across.
    constexpr double MaxInterpolationSpeed = 50000.0;

    constexpr uint32_t BaseLineFrameNrOnClient = 1234;   // not used on the client

    // The engine's ever proceeding time in seconds: the console variable "time" of the start-up
    // code, 0 while there is none.
    double GetTime()
    {
        const ConVarT* Time = ConsoleInterpreter ? ConsoleInterpreter->FindVar("time") : nullptr;
        return Time ? Time->GetValueDouble() : 0.0;
    }

    void FillHistory(ArrayT<EntityStateBlockT>& History, uint32_t Size, const EntityStateBlockT& State)
    {
        History.Overwrite();
        for (uint32_t i = 0; i < Size; i++) History.PushBack(State);
    }

    // Restores a saved state block into the entity when it goes out of scope.
    class StateRestorerT
    {
    public:
        // Copies the state on construction, so it must be created before the state is changed.
        // Restoring does not call StateChanged; callers that need it do so after the scope has
        // ended.
        explicit StateRestorerT(zn::GameSys::GameEntityI& Entity_) : Entity(Entity_), Saved(Entity_.State) {}
        ~StateRestorerT() { Entity.State = Saved; }

        StateRestorerT(const StateRestorerT&) = delete;
        StateRestorerT& operator=(const StateRestorerT&) = delete;

    private:
        zn::GameSys::GameEntityI&  Entity;
        const EntityStateBlockT    Saved;
    };

    // A point in world space brought into the entity's model space (turned by its heading, in
    // the model's units of 25.4 world units).
    Vector3T<double> ToModelSpace(const Vector3T<double>& P, const EntityStateBlockT& State)
    {
        // 8192 heading units are 45 degrees, 65536 a full turn. The angle is the negative of the
        // one Draw rotates by, which makes this the inverse of Draw's matrix: for heading 16384
        // (90 degrees) a is 0, and only the shift and the scale remain.
        const double           a = (State.Heading * 45.0 / 8192.0 - 90.0) * std::numbers::pi / 180.0;
        const Vector3T<double> d = P - State.Origin;
        return Vector3T<double>(std::cos(a) * d.x - std::sin(a) * d.y, std::sin(a) * d.x + std::cos(a) * d.y, d.z) / 25.4;
    }
}

EngineEntityT::EngineEntityT(GameSys::GameEntityI* Entity_, uint32_t CreationFrameNr)
    : Entity(Entity_),
      EntityStateFrameNr(CreationFrameNr),
      BaseLine(Entity_->State),
      BaseLineFrameNr(CreationFrameNr),
      PredictedState(Entity_->State)
{
    FillHistory(OldStates, ServerHistorySize, Entity->State);
}

EngineEntityT::EngineEntityT(GameSys::GameEntityI* Entity_, NetDataT& InData) : Entity(Entity_)
{
    EntityFieldBlockT Block;
    Block.Read(InData, true);
    InitClient(Block);
}

EngineEntityT::EngineEntityT(GameSys::GameEntityI* Entity_, const EntityFieldBlockT& Block) : Entity(Entity_)
{
    InitClient(Block);
}

void EngineEntityT::InitClient(const EntityFieldBlockT& Block)
{
    Block.ApplyAll(Entity->State);
    if (Block.FieldMask & EntityFieldBlockT::PlayerNameBit) Entity->ApplyNamedValue(Block.PlayerName.c_str(), "PlayerName");
    Entity->StateChanged();

    FillHistory(OldStates, ClientHistorySize, Entity->State);
    for (uint32_t i = 0; i < NrOfPlayerCommands; i++) PlayerCommands.PushBack(PlayerCommandT());
    BaseLine           = Entity->State;
    PredictedState     = Entity->State;
    // With the state at frame 0, a first update from the baseline (DeltaFrameNr 0) for server
    // frame 1 or later passes both checks in ApplyDeltaUpdate.
    EntityStateFrameNr = 0;
    BaseLineFrameNr    = BaseLineFrameNrOnClient;
    InterpolateTime1   = GetTime();
}

EngineEntityT::~EngineEntityT()
{
    if (GameSys::Game) GameSys::Game->FreeGameEntity(Entity);
}

void EngineEntityT::ApplyNamedValue(const void* Data, const char* Name)
{
    Entity->ApplyNamedValue(Data, Name);
}

void EngineEntityT::SaveStateHistory(uint32_t ServerFrameNr)
{
    // Has to run before Think for the same frame, while Entity->State is still the result of the
    // frame before, under whose number it is filed. An entity created in this frame has no earlier
    // state to keep.
    if (BaseLineFrameNr < ServerFrameNr) OldStates[(ServerFrameNr - 1) & (OldStates.Size() - 1)] = Entity->State;
}

void EngineEntityT::Think(float FrameTime, uint32_t ServerFrameNr)
{
    if (BaseLineFrameNr >= ServerFrameNr) return;
    Entity->Think(FrameTime, ServerFrameNr);
    EntityStateFrameNr = ServerFrameNr;
}

void EngineEntityT::WriteBaseLine(uint32_t SentClientBaseLineFrameNr, ArrayT<ArrayT<char>>& OutDatas) const
{
    // Nothing is sent if the client's baseline is as new as the entity's. The message carries the
    // state at creation, not the current one, as both ends must apply differences to the same
    // base.
    if (SentClientBaseLineFrameNr >= BaseLineFrameNr) return;

    Msg::SC1_EntityBaseLineT BaseLineMsg;
    BaseLineMsg.EntityID       = Entity->ID;
    BaseLineMsg.TypeNr         = Entity->GetTypeNr();
    BaseLineMsg.WorldFileIndex = Entity->WorldFileIndex;
    BaseLineMsg.Fields         = EntityFieldBlockT::NonZero(BaseLine);

    NetDataT Out;
    BaseLineMsg.Write(Out);
    OutDatas.PushBack(Out.Data);
}

bool EngineEntityT::WriteDeltaUpdate(bool SendFromBaseLine, uint32_t ClientFrameNr, NetDataT& OutData, bool ForceInfo) const
{
    const EntityStateBlockT* Base = &BaseLine;
    if (!SendFromBaseLine)
    {
        // The history holds frames before the current one: with 16 slots and the state at frame
        // 100, frames 84 to 99 can serve as base. A client frame ahead of the state wraps to a
        // huge d and is refused as well.
        const uint32_t d = EntityStateFrameNr - ClientFrameNr;
        if (d == 0 || d > OldStates.Size()) return false;
        Base = &OldStates[ClientFrameNr & (OldStates.Size() - 1)];
    }

    Msg::SC1_EntityDeltaT Delta;
    Delta.EntityID = Entity->ID;
    Delta.Fields   = EntityFieldBlockT::Changes(Entity->State, *Base);
    // An unchanged entity writes nothing and still returns true, unless ForceInfo asks for the
    // message.
    if (Delta.Fields.FieldMask != 0 || ForceInfo) Delta.Write(OutData);
    return true;
}

bool EngineEntityT::ReadDeltaUpdate(uint32_t DeltaFrameNr, uint32_t ServerFrameNr, uint32_t FieldMask, NetDataT& InData)
{
    EntityFieldBlockT Block;
    if (!Block.ReadAfterMask(InData, FieldMask, false)) return false;   // cut short: not acted on
    return ApplyDeltaUpdate(DeltaFrameNr, ServerFrameNr, Block);
}

bool EngineEntityT::ApplyDeltaUpdate(uint32_t DeltaFrameNr, uint32_t ServerFrameNr, const EntityFieldBlockT& Block)
{
    if (EntityStateFrameNr < DeltaFrameNr)
    {
        EnqueueString("CLIENT INFO: %s, L %u: DeltaFrameNr>EntityStateFrameNr (%lu>%lu)\n", SourceName, unsigned(__LINE__),
                      (unsigned long)DeltaFrameNr, (unsigned long)EntityStateFrameNr);
        return false;
    }
    if (EntityStateFrameNr >= ServerFrameNr)
    {
        EnqueueString("CLIENT WARNING: %s, L %u: EntityStateFrameNr>=ServerFrameNr (%lu>%lu)\n", SourceName, unsigned(__LINE__),
                      (unsigned long)EntityStateFrameNr, (unsigned long)ServerFrameNr);
        return false;
    }

    const uint32_t           Mask = OldStates.Size() - 1;
    const EntityStateBlockT* BasePtr = &BaseLine;
    // Chooses the base: 0 means the baseline, the current frame is still in Entity->State and not
    // yet in the history, and an older frame comes from its slot.
    if (DeltaFrameNr == EntityStateFrameNr && DeltaFrameNr != 0) BasePtr = &Entity->State;
    else if (DeltaFrameNr != 0)
    {
        if (EntityStateFrameNr - DeltaFrameNr > OldStates.Size())
        {
            EnqueueString("CLIENT WARNING: %s, L %u: Delta state too old!\n", SourceName, unsigned(__LINE__));
            return false;
        }
        BasePtr = &OldStates[DeltaFrameNr & Mask];
    }

    // With 8 slots, state frame 20 and base frame 12 share slot 4, and saving the current state
    // would destroy the base.
    const EntityStateBlockT Base = *BasePtr;   // aside: the slot may be overwritten just below
    OldStates[EntityStateFrameNr & Mask] = Entity->State;
    Entity->State = Base;

    Block.ApplyNamed(Entity->State);

    // The jump is measured from the state before this update to the new one: measured from the
    // base, a teleport delta-coded against the current state would always look like no move.
    InterpolateTime0  = InterpolateTime1;
    InterpolateState0 = &OldStates[EntityStateFrameNr & Mask];
    InterpolateTime1  = GetTime();
    const double Jump = (Entity->State.Origin - InterpolateState0->Origin).GetLength();
    // With 0.1 s between updates, moves of up to 5000 units are smoothed; a longer one clears the
    // pointer, and InterpolatedOrigin then returns the new origin at once.
    if (Jump > MaxInterpolationSpeed * (InterpolateTime1 - InterpolateTime0)) InterpolateState0 = nullptr;

    Entity->StateChanged();
    EntityStateFrameNr = ServerFrameNr;
    return true;
}

void EngineEntityT::PredictCommand(const PlayerCommandT& Cmd, uint32_t Nr)
{
    PlayerCommands[Nr & (NrOfPlayerCommands - 1)] = Cmd;
    {
        // The entity thinks on its own State, so the prediction is put there for the length of
        // this block. The block ends before the last StateChanged, which therefore tells the
        // entity about the restored state and not the predicted one.
        StateRestorerT Restore(*Entity);
        Entity->State = PredictedState;
        Entity->StateChanged();
        Entity->ApplyNamedValue(&Cmd, "PlayerCommand");
        Entity->Think(-1.0f, 0);
        PredictedState = Entity->State;
    }
    Entity->StateChanged();
}

bool EngineEntityT::ReplayCommands(uint32_t LastAckedNr, uint32_t CurrentNr)
{
    // Replays the commands after LastAckedNr: for 10 and 13 those are 11, 12 and 13, followed by a
    // single Think. The start is Entity->State, not the old prediction. Unsigned arithmetic turns
    // a reversed pair into a huge count, which is refused like commands already overwritten in the
    // ring.
    const uint32_t Count = CurrentNr - LastAckedNr;
    if (Count > NrOfPlayerCommands)
    {
        EnqueueString("WARNING - Prediction impossible: Last ack'ed PlayerCommand is too old (%u, %u)!\n",
                      unsigned(LastAckedNr), unsigned(CurrentNr));
        return false;
    }
    {
        StateRestorerT Restore(*Entity);
        for (uint32_t i = 1; i <= Count; i++)
            Entity->ApplyNamedValue(&PlayerCommands[(LastAckedNr + i) & (NrOfPlayerCommands - 1)], "PlayerCommand");
        Entity->Think(-2.0f, 0);
        PredictedState = Entity->State;
    }
    Entity->StateChanged();
    return true;
}

Vector3T<double> EngineEntityT::InterpolatedOrigin() const
{
    const Vector3T<double>& Origin = Entity->State.Origin;
    if (InterpolateState0 == nullptr || !InterpolateNPCs.GetValueBool() || !Entity->CanInterpolate()) return Origin;

    const double dt = InterpolateTime1 - InterpolateTime0;
    // Goes from the previous origin at the moment of an update to the current one an update
    // interval later: with updates at 1.0 and 1.1 s, f is 0.5 at 1.15 s. If the next update is
    // late, f exceeds 1 and the motion continues in its direction.
    const double f  = dt > 0.0 ? (GetTime() - InterpolateTime1) / dt : 1.0;
    return Origin * f + InterpolateState0->Origin * (1.0 - f);
}

bool EngineEntityT::GetLightSourceInfo(bool IsOwnEntity, uint32_t& DiffuseColor, uint32_t& SpecularColor,
                                       Vector3T<double>& Position, float& Radius, bool& CastsShadows)
{
    const Vector3T<double> SavedOrigin = Entity->State.Origin;
    Entity->State.Origin = IsOwnEntity ? PredictedState.Origin : InterpolatedOrigin();
    const bool Result = Entity->GetLightSourceInfo(DiffuseColor, SpecularColor, Position, Radius, CastsShadows);
    Entity->State.Origin = SavedOrigin;
    return Result;
}

void EngineEntityT::Draw(bool FirstPersonView, bool UsePredictedState, const Vector3T<double>& ViewerOrigin)
{
    MatSys::RendererI* const Renderer = MatSys::Renderer;
    if (Renderer == nullptr) return;   // nothing draws without a renderer

    StateRestorerT Restore(*Entity);
    if (UsePredictedState) Entity->State = PredictedState;
    else Entity->State.Origin = InterpolatedOrigin();
    const EntityStateBlockT& State = Entity->State;

    Renderer->PushMatrix(MatSys::RendererI::ModelToWorld);
    Renderer->PushLightState();

    // Light and eye are both converted before the setters run, since L and E may point at the
    // renderer's own values.
    const float*           L = Renderer->GetLightPosition();
    const float*           E = Renderer->GetEyePosition();
    const Vector3T<double> Light = ToModelSpace(Vector3T<double>(L[0], L[1], L[2]), State);
    const Vector3T<double> Eye   = ToModelSpace(Vector3T<double>(E[0], E[1], E[2]), State);
    const float            Radius = Renderer->GetLightRadius();
    Renderer->SetLightPosition(float(Light.x), float(Light.y), float(Light.z));
    Renderer->SetLightRadius(float(Radius / 25.4));
    Renderer->SetEyePosition(float(Eye.x), float(Eye.y), float(Eye.z));

    if (Entity->World)
    {
        const Vector3T<float> Ambient = Entity->World->LightColorBelowBox(State.Dimensions, State.Origin);
        Renderer->SetAmbientLightColor(Ambient.x, Ambient.y, Ambient.z);
    }

    // These apply to a vertex in reverse order: scale to world units, turn, then move.
    Renderer->Translate(MatSys::RendererI::ModelToWorld, float(State.Origin.x), float(State.Origin.y), float(State.Origin.z));
    Renderer->RotateZ(MatSys::RendererI::ModelToWorld, float(90.0 - State.Heading * 45.0 / 8192.0));
    Renderer->Scale(MatSys::RendererI::ModelToWorld, 25.4f);

    Entity->Draw(FirstPersonView, float((ViewerOrigin - State.Origin).GetLength()));

    Renderer->PopLightState();
    Renderer->PopMatrix(MatSys::RendererI::ModelToWorld);
}

void EngineEntityT::AfterDraw(float FrameTime, bool FirstPersonView, bool UsePredictedState)
{
    std::optional<StateRestorerT> Restore;
    if (UsePredictedState)
    {
        Restore.emplace(*Entity);
        Entity->State = PredictedState;
    }

    // Exclusive or finds the bits that flipped in either direction: from 0101 to 0110, events 0
    // and 1 are processed. Storing the bits afterwards keeps them from firing again in the next
    // call.
    const uint32_t Changed = Entity->State.Events ^ LastEventBits;
    for (uint32_t Bit = 0; Bit < 32; Bit++)
        if (Changed & (1u << Bit)) Entity->ProcessEvent(Bit);
    LastEventBits = Entity->State.Events;

    // Still sees the predicted state when that is in use, since Restore ends with the function.
    Entity->AfterDraw(FrameTime, FirstPersonView);
}
