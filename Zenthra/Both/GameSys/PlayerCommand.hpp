#ifndef ZN_BOTH_GAMESYS_PLAYER_COMMAND_HPP
#define ZN_BOTH_GAMESYS_PLAYER_COMMAND_HPP

#include <cstdint>

namespace zn::GameSys
{
    // The client's input of one frame, handed to the own entity as the named value "PlayerCommand"
    // on the server and while the client predicts. The game module reads it through a pointer, so
    // the layout is fixed. A new command is all zero.
    struct PlayerCommandT
    {
        float    FrameTime = 0.0f;   // seconds of the client frame
        uint32_t Keys      = 0;      // key bits; the weapon slot number in bits 28 to 31
        uint16_t Heading   = 0;      // change of the heading since the previous command
        uint16_t Pitch     = 0;      // change of the pitch since the previous command
        uint16_t Bank      = 0;      // always 0
        uint32_t Nr        = 0;      // sequence number of the packet that carries the command
    };
}

#endif
