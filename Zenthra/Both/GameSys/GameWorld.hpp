#ifndef ZN_BOTH_GAMESYS_GAME_WORLD_HPP
#define ZN_BOTH_GAMESYS_GAME_WORLD_HPP

#include "Core/Math3D/BoundingBox3.hpp"
#include "Core/Math3D/Vector3.hpp"
#include "Core/Templates/Array.hpp"

#include <cstdint>
#include <map>
#include <string>

namespace zn::ClipSys { class WorldClipGridT; }

namespace zn::GameSys
{
    class GameEntityI;

    // The engine's world as the game module sees it: the collision grid for movement, the light
    // below an entity, the list of entities, and creating and removing entities. The engine owns
    // it; the game module only holds the pointer each entity was given. The slot order is fixed:
    // the game module is built against this declaration.
    class GameWorldI
    {
    public:
        virtual ~GameWorldI() = default;

        virtual ClipSys::WorldClipGridT* GetCollisionWorld() const = 0;

        // The lightmap colour (each component 0 to 1) of the floor below the box BB moved by Origin.
        virtual Vector3T<float> LightColorBelowBox(const BoundingBox3T<double>& BB, const Vector3T<double>& Origin) const = 0;

        // The IDs of all entities, ascending. The array is refilled by every call.
        virtual const ArrayT<uint32_t>& ListEntityIDs() const = 0;

        // NULL when the ID is out of range or free.
        virtual GameEntityI* GetGameEntity(uint32_t ID) const = 0;

        // The new entity's ID, or 0xFFFFFFFF when the game module refused it.
        virtual uint32_t CreateEntity(const std::map<std::string, std::string>& Properties, uint32_t CreationFrameNr,
                                      const Vector3T<double>& Origin) = 0;

        // Deferred to the end of the think while entities think.
        virtual void RemoveEntity(uint32_t ID) = 0;
    };
}

#endif
