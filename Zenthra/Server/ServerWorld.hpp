#ifndef ZN_SERVER_SERVER_WORLD_HPP
#define ZN_SERVER_SERVER_WORLD_HPP

#include "Server/ServerGameWorld.hpp"

#include "Both/GameSys/PlayerCommand.hpp"
#include "Core/Templates/Array.hpp"

#include <cstdint>
#include <memory>
#include <string>

class NetDataT;

namespace zn
{
    namespace GameSys { class GameEntityI; }

    // The server's side of one loaded world: the game world with its entity manager and the
    // server frame counter. Creating it fills the world with the game module's entities for the
    // map's game entities and player starts; it inserts the players' entities, thinks once per
    // server frame and writes baselines and frame updates for each client. It owns the game world;
    // deleting it deletes all entities, then tells the game module that the world ended.
    class ServerWorldT
    {
    public:
        static constexpr uint32_t NoEntity = 0xFFFFFFFF;

        ServerWorldT(const char* FileName, std::unique_ptr<ServerGameWorldI> World);
        ~ServerWorldT();

        ServerWorldT(const ServerWorldT&) = delete;
        ServerWorldT& operator=(const ServerWorldT&) = delete;

        // The new player entity's ID, or NoEntity (also in a world without player starts).
        uint32_t AddPlayerEntity(const char* PlayerName, const char* ModelName, uint32_t ClientNr);
        void     RemovePlayerEntity(uint32_t EntityID);
        void     ProcessPlayerCommand(uint32_t EntityID, const GameSys::PlayerCommandT& Cmd);

        void Think(float FrameTime);

        // Queues the baselines the client has not had; the result is its new baseline frame number.
        uint32_t WriteBaseLinesForClient(uint32_t SentClientBaseLineFrameNr, ArrayT<ArrayT<char>>& OutDatas) const;

        void WriteFrameForClient(uint32_t EntityID, uint32_t ClientFrameNr, ArrayT<ArrayT<uint32_t>>& PVSLists,
                                 uint32_t& CurrentPVSIndex, NetDataT& OutData) const;

        // A frame that is not sent to the client: only its ring of PVS lists advances.
        void SkipFrameForClient(ArrayT<ArrayT<uint32_t>>& PVSLists, uint32_t& CurrentPVSIndex) const;

        uint32_t              GetServerFrameNr() const { return ServerFrameNr; }
        GameSys::GameEntityI* GetGameEntity(uint32_t ID) const;   // NULL for an ID without entity

    private:
        std::unique_ptr<ServerGameWorldI> World;
        EntityManagerT&                   EntityManager;   // World's
        uint32_t                          ServerFrameNr = 1;
    };

    // The "angles" property text of a heading: whole degrees about the vertical axis, truncated.
    std::string HeadingToAngles(uint16_t Heading);
}

#endif
