#ifndef ZN_CLIENT_WORLD_FILE_CLIENT_LOADER_HPP
#define ZN_CLIENT_WORLD_FILE_CLIENT_LOADER_HPP

#include "Client/ClientGameWorld.hpp"

namespace zn
{
    // Loads the game world of a world file (through the world cache, prepared for drawing) for
    // the client: the ZenthraWorldT of the file, seen as the client world needs it. The world it
    // returns owns its game world and so all entities.
    class WorldFileClientLoaderT final : public ClientWorldLoaderI
    {
    public:
        // Throws LoadErrorT with the world's message when the file cannot be loaded.
        std::unique_ptr<ClientGameWorldI> LoadWorld(const std::string& FileName, ProgressFuncT Progress) override;
    };
}

#endif
