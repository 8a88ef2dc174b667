#ifndef ZN_BOTH_ENGINE_ENTITY_HPP
#define ZN_BOTH_ENGINE_ENTITY_HPP

#include "Both/EntityFieldBlock.hpp"
#include "Both/GameSys/EntityStateBlock.hpp"
#include "Both/GameSys/PlayerCommand.hpp"
#include "Core/Math3D/Vector3.hpp"
#include "Core/Templates/Array.hpp"

#include <cstdint>

class ConVarT;
class NetDataT;

namespace zn
{
    namespace GameSys { class GameEntityI; }

    // The engine's side of one game entity: its baseline, a ring of past states for deltas, and on
    // the client the player commands and the predicted state of the own entity. It owns the game
    // entity and frees it through the game object (GameSys::Game) when it is destroyed. The
    // server side writes baselines and deltas, the client side reads them; a delta that cannot be
    // applied fails the update and leaves the entity as it was.
    class EngineEntityT
    {
    public:
        static constexpr uint32_t ServerHistorySize = 16;    // past states kept by the server
        static constexpr uint32_t ClientHistorySize = 32;    // past states kept by the client
        static constexpr uint32_t NrOfPlayerCommands = 128;  // commands kept for prediction

        // Server: the entity's state is its baseline, made in frame CreationFrameNr.
        EngineEntityT(GameSys::GameEntityI* Entity, uint32_t CreationFrameNr);

        // Client: InData stands at the field block of an SC1_EntityBaseLine, which is read into
        // the entity's state (a short block leaves InData's overflow flag set).
        EngineEntityT(GameSys::GameEntityI* Entity, NetDataT& InData);

        // Client: the same from a block that was read already.
        EngineEntityT(GameSys::GameEntityI* Entity, const EntityFieldBlockT& BaseLine);

        ~EngineEntityT();

        EngineEntityT(const EngineEntityT&) = delete;
        EngineEntityT& operator=(const EngineEntityT&) = delete;

        GameSys::GameEntityI* GetGameEntity() const { return Entity; }
        void ApplyNamedValue(const void* Data, const char* Name);

        // --- Server ---

        // Keeps the state of frame ServerFrameNr - 1; called for every entity before any thinks.
        void SaveStateHistory(uint32_t ServerFrameNr);

        // The game entity thinks, except in the frame of its creation.
        void Think(float FrameTime, uint32_t ServerFrameNr);

        // Appends an SC1_EntityBaseLine to OutDatas unless the client has it (made in a frame up to
        // SentClientBaseLineFrameNr).
        void WriteBaseLine(uint32_t SentClientBaseLineFrameNr, ArrayT<ArrayT<char>>& OutDatas) const;

        // Appends an SC1_EntityDelta of the changes against the baseline or against the state of
        // ClientFrameNr; nothing when nothing changed unless ForceInfo. False when ClientFrameNr
        // is not in the history (not older than the current state or more than 16 frames back).
        bool WriteDeltaUpdate(bool SendFromBaseLine, uint32_t ClientFrameNr, NetDataT& OutData, bool ForceInfo) const;

        // --- Client ---

        // Applies the rest of an SC1_EntityDelta (FieldMask read by the caller) against the state
        // of DeltaFrameNr (0: the baseline). False, with a line in the diagnostic queue, when the
        // base is not known; the block is always read, so the stream stays in step.
        bool ReadDeltaUpdate(uint32_t DeltaFrameNr, uint32_t ServerFrameNr, uint32_t FieldMask, NetDataT& InData);

        // The same with a block that was read already.
        bool ApplyDeltaUpdate(uint32_t DeltaFrameNr, uint32_t ServerFrameNr, const EntityFieldBlockT& Block);

        // Own entity: applies Cmd on top of the predicted state.
        void PredictCommand(const GameSys::PlayerCommandT& Cmd, uint32_t Nr);

        // Own entity: the predicted state becomes the server's newest state with the commands
        // after LastAckedNr up to CurrentNr applied. False (and the prediction kept) when more
        // than 128 commands would have to be replayed.
        bool ReplayCommands(uint32_t LastAckedNr, uint32_t CurrentNr);

        const GameSys::EntityStateBlockT* GetPredictedState() const { return &PredictedState; }

        bool GetLightSourceInfo(bool IsOwnEntity, uint32_t& DiffuseColor, uint32_t& SpecularColor,
                                Vector3T<double>& Position, float& Radius, bool& CastsShadows);

        void Draw(bool FirstPersonView, bool UsePredictedState, const Vector3T<double>& ViewerOrigin);

        // Fires GameEntityI::ProcessEvent once per event bit toggled since the last call.
        void AfterDraw(float FrameTime, bool FirstPersonView, bool UsePredictedState);

        uint32_t GetEntityStateFrameNr() const { return EntityStateFrameNr; }

    private:
        void InitClient(const EntityFieldBlockT& BaseLine);
        Vector3T<double> InterpolatedOrigin() const;   // for entities other than the own one

        GameSys::GameEntityI*               Entity;
        uint32_t                            EntityStateFrameNr = 0;   // the frame whose state Entity holds
        GameSys::EntityStateBlockT          BaseLine;
        uint32_t                            BaseLineFrameNr = 0;
        ArrayT<GameSys::EntityStateBlockT>  OldStates;        // indexed by frame number AND (size - 1)
        ArrayT<GameSys::PlayerCommandT>     PlayerCommands;   // client: indexed by Nr AND 127
        GameSys::EntityStateBlockT          PredictedState;
        uint32_t                            LastEventBits = 0;
        const GameSys::EntityStateBlockT*   InterpolateState0 = nullptr;   // an element of OldStates
        double                              InterpolateTime0 = 0.0;
        double                              InterpolateTime1 = 0.0;
    };

    // "interpolateNPCs": whether the origin of other entities is interpolated for drawing.
    extern ConVarT InterpolateNPCs;
}

#endif
