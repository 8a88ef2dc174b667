#ifndef ZN_FRAYMARK_INFO_PLAYER_START_HPP
#define ZN_FRAYMARK_INFO_PLAYER_START_HPP

#include "Entity.hpp"

namespace Fraymark
{
    // Where players enter the world: a mark with a position and a heading that neither thinks
    // nor draws.
    class InfoPlayerStartT final : public EntityT
    {
    public:
        using EntityT::EntityT;

        uint32_t GetTypeNr() const override { return TypeNr_InfoPlayerStart; }
    };
}

#endif
