#ifndef ZN_SERVER_WORLD_FILE_LOADER_HPP
#define ZN_SERVER_WORLD_FILE_LOADER_HPP

#include "Server/ServerGameWorld.hpp"

namespace zn
{
    // Loads the game world of a world file (through the world cache) for the server: the
    // ZenthraWorldT of the file, seen as the server needs it. The world it returns owns its game
    // world and so all entities.
    class WorldFileLoaderT final : public ServerGameWorldLoaderI
    {
    public:
        // Throws LoadErrorT with the world's message when the file cannot be loaded.
        std::unique_ptr<ServerGameWorldI> LoadWorld(const std::string& FileName) override;
    };
}

#endif
