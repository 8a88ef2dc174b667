#ifndef ZN_FRAYMARK_HUMAN_PLAYER_HPP
#define ZN_FRAYMARK_HUMAN_PLAYER_HPP

#include "Entity.hpp"
#include "PlayerModel.hpp"

#include "Both/GameSys/PlayerCommand.hpp"

#include <string>
#include <vector>

namespace Fraymark
{
    // The entity of a human player: it keeps the commands handed to it and runs each of them,
    // in order, when it thinks, on the server as in the client's prediction and replay, so both
    // sides move it alike. It collides with the collision model of the world it lives in. Other
    // players see its player model, walking while it moves; its own player sees nothing of it.
    class HumanPlayerT final : public EntityT
    {
    public:
        // At most this many commands wait for the next think; more are dropped.
        static constexpr size_t MaxPendingCommands = 256;

        HumanPlayerT(uint32_t ID_, uint32_t WorldFileIndex_, zn::GameSys::GameWorldI* World_);

        void ApplyNamedValue(const void* Data, const char* Name) override;
        void Think(float FrameTime, uint32_t ServerFrameNr) override;
        bool CanInterpolate() const override { return true; }
        uint32_t GetTypeNr() const override { return TypeNr_HumanPlayer; }
        void Draw(bool FirstPersonView, float LodDistance) override;
        void AfterDraw(float FrameTime, bool FirstPersonView) override;

        const std::string&  GetModelName() const { return ModelName; }
        const PlayerModelT& GetPlayerModel() const { return Model; }

    private:
        std::string                                ModelName;
        std::vector<zn::GameSys::PlayerCommandT>   PendingCommands;
        PlayerModelT                               Model;
    };
}

#endif
