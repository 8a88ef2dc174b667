#ifndef ZN_FRAYMARK_PLAYER_MODEL_HPP
#define ZN_FRAYMARK_PLAYER_MODEL_HPP

#include "Core/Math3D/Vector3.hpp"

#include <memory>
#include <string>

class ModelProxyT;

namespace Fraymark
{
    // How a player looks to the others: its player model ("Trooper" unless it chose another of
    // the game's player models), standing, or walking while its origin moves.
    class PlayerModelT
    {
    public:
        static constexpr int   IdleSequence = 0;
        static constexpr int   WalkSequence = 1;
        static constexpr float WalkHold     = 0.3f;   // seconds a move counts, as updates come less often than frames

        PlayerModelT();
        ~PlayerModelT();

        // The model file of a model name; names that are no plain word are taken as "Trooper".
        static std::string GetModelFileName(const std::string& ModelName);

        // Draws the model with the renderer's current matrices (the engine has placed it).
        void Draw(const std::string& ModelName, float LodDistance);

        // Advances the animation by FrameTime, walking when Origin moved lately.
        void Advance(const Vector3T<double>& Origin, float FrameTime);

        int   GetSequence() const { return Sequence; }
        float GetFrameNr() const { return FrameNr; }

    private:
        std::unique_ptr<ModelProxyT> Model;
        std::string                  LoadedName;
        int                          Sequence = IdleSequence;
        float                        FrameNr  = 0.0f;
        float                        SinceMove = WalkHold;
        Vector3T<double>             LastOrigin;
        bool                         HasLastOrigin = false;
    };
}

#endif
