#ifndef ZN_FRAYMARK_ENTITY_HPP
#define ZN_FRAYMARK_ENTITY_HPP

#include "Both/GameSys/GameEntity.hpp"

#include <map>
#include <string>

namespace Fraymark
{
    // The entity classes of the game, by the type numbers that the baselines carry.
    enum TypeNrT : uint32_t
    {
        TypeNr_HumanPlayer    = 1,
        TypeNr_InfoPlayerStart = 2,
        TypeNr_Speaker         = 3,
    };

    // The base of the game's entities: what an entity does not need, it leaves at these defaults
    // (no light, nothing drawn, no events). The game object makes and deletes every entity; the
    // engine only holds the pointer.
    class EntityT : public zn::GameSys::GameEntityI
    {
    public:
        EntityT(uint32_t ID_, uint32_t WorldFileIndex_, zn::GameSys::GameWorldI* World_)
            : GameEntityI(ID_, WorldFileIndex_, World_) {}

        ~EntityT() override = default;

        void ApplyNamedValue(const void*, const char*) override {}
        void Think(float, uint32_t) override {}
        void StateChanged() override {}
        void ProcessEvent(uint32_t) override {}
        bool GetLightSourceInfo(uint32_t&, uint32_t&, Vector3T<double>&, float&, bool&) override { return false; }
        bool CanInterpolate() const override { return false; }
        void Draw(bool, float) override {}
        void AfterDraw(float, bool) override {}
    };

    // The heading of the "angles" property ("pitch heading bank", whole degrees); 0 without one.
    uint16_t HeadingOfAngles(const std::map<std::string, std::string>& Properties);
}

#endif
