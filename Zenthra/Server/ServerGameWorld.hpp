#ifndef ZN_SERVER_SERVER_GAME_WORLD_HPP
#define ZN_SERVER_SERVER_GAME_WORLD_HPP

#include "Core/Math3D/Vector3.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zn
{
    class EntityManagerT;
    namespace ClipSys    { class CollisionModelT; }
    namespace SceneGraph { class GenericNodeT; }

    // What the server world needs of the game world it runs: the loaded world file's collision
    // model, its game entities and player starts, and the entity manager that holds the world's
    // entities. The game world on a world file implements it; it owns everything it hands out,
    // and deleting it deletes all entities.
    class ServerGameWorldI
    {
    public:
        // One game entity of the map, as the world file holds it.
        struct GameEntityT
        {
            uint32_t                                  MapFileIndex;
            Vector3T<double>                          Origin;
            const std::map<std::string, std::string>* Properties;
            const SceneGraph::GenericNodeT*           RootNode;        // may be NULL
            const ClipSys::CollisionModelT*           CollisionModel;  // may be NULL
        };

        struct PlayerStartT
        {
            Vector3T<double> Origin;
            uint16_t         Heading;   // 65536 to the turn
        };

        virtual ~ServerGameWorldI() = default;

        virtual EntityManagerT&                  GetEntityManager() = 0;
        virtual const ClipSys::CollisionModelT*  GetCollisionModel() const = 0;   // the world's own
        virtual const std::vector<GameEntityT>&  GetGameEntities() const = 0;
        virtual const std::vector<PlayerStartT>& GetPlayerStarts() const = 0;

        // One reference more to a collision model (NULL allowed) of the collision model manager,
        // for an entity that is about to be made with it.
        virtual void AcquireModel(const ClipSys::CollisionModelT* Model) = 0;
    };

    // Loads the game world of a world file for the server.
    class ServerGameWorldLoaderI
    {
    public:
        // The world file could not be loaded; the text says why.
        class LoadErrorT : public std::runtime_error
        {
        public:
            using std::runtime_error::runtime_error;
        };

        // Throws LoadErrorT.
        virtual std::unique_ptr<ServerGameWorldI> LoadWorld(const std::string& FileName) = 0;

    protected:
        ~ServerGameWorldLoaderI() = default;
    };
}

#endif
