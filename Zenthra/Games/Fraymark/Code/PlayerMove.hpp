#ifndef ZN_FRAYMARK_PLAYER_MOVE_HPP
#define ZN_FRAYMARK_PLAYER_MOVE_HPP

#include "Both/GameSys/EntityStateBlock.hpp"
#include "Both/GameSys/PlayerCommand.hpp"

namespace zn::ClipSys { class CollisionModelT; }

namespace Fraymark
{
    // The key bits of a player command that move the player.
    enum PlayerKeysT : uint32_t
    {
        Key_Forward     = 0x1,
        Key_Backward    = 0x2,
        Key_TurnLeft    = 0x4,
        Key_TurnRight   = 0x8,
        Key_StrafeLeft  = 0x10,
        Key_StrafeRight = 0x20,
        Key_Jump        = 0x200,
        Key_Walk        = 0x800,
    };

    // Moves a player by one command: turns it, walks it along its heading, lets it fall and
    // jump, and slides its box along what World holds (NULL: an open plane where it neither
    // falls nor collides). The result depends only on State, Cmd and World, and Origin and
    // Velocity stay values that a float holds exactly, so a client that predicts from the states
    // the server sends (floats on the wire) reaches the server's state bit for bit.
    void MovePlayer(zn::GameSys::EntityStateBlockT& State, const zn::GameSys::PlayerCommandT& Cmd,
                    const zn::ClipSys::CollisionModelT* World);

    // The box of a standing player around its origin (the eyes), world units.
    BoundingBox3T<double> PlayerDimensions();
}

#endif
