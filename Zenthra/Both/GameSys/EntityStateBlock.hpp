#ifndef ZN_BOTH_GAMESYS_ENTITY_STATE_BLOCK_HPP
#define ZN_BOTH_GAMESYS_ENTITY_STATE_BLOCK_HPP

#include "Core/Math3D/BoundingBox3.hpp"
#include "Core/Math3D/Vector3.hpp"

#include <cstdint>
#include <cstring>

namespace zn::GameSys
{
    // The state of one entity as the engine stores, compares and transports it. It lives inside
    // the game entity, and the engine and the game module both read and write it in place, so the
    // field order and types are fixed: both sides are built against this declaration. The engine
    // gives meaning only to Origin, Dimensions, the three angles, PlayerName and Events; the
    // other fields are the game module's. A new state block is all zero, its box included.
    struct EntityStateBlockT
    {
        Vector3T<double>       Origin;       // world units (millimetres)
        Vector3T<double>       Velocity;     // the game module's; the engine never reads it
        BoundingBox3T<double>  Dimensions{Vector3T<double>()};   // relative to Origin
        uint16_t               Heading = 0;  // 65536 units to the turn
        uint16_t               Pitch   = 0;
        uint16_t               Bank    = 0;
        uint8_t                StateByte1 = 0;
        uint8_t                StateByte2 = 0;
        char                   PlayerName[64] = {};   // NUL-terminated; travels only in baselines
        uint8_t                StateByte3 = 0;
        uint8_t                StateByte4 = 0;
        float                  StateFloat1 = 0.0f;
        uint8_t                StateByte5 = 0;
        uint8_t                StateByte6 = 0;
        uint32_t               StateLong1 = 0;
        uint32_t               StateLong2 = 0;
        uint8_t                StateByte7 = 0;
        uint8_t                StateByte8 = 0;
        float                  StateFloat2 = 0.0f;
        uint16_t               StateWords[16] = {};
        uint8_t                StateBytes[32] = {};
        uint32_t               Events = 0;   // one toggling bit per event kind

        // Sets PlayerName, cut to what fits with its NUL.
        void SetPlayerName(const char* Name)
        {
            std::strncpy(PlayerName, Name ? Name : "", sizeof(PlayerName) - 1);
            PlayerName[sizeof(PlayerName) - 1] = 0;
        }
    };
}

#endif
