#ifndef ZN_SERVER_CLIENT_CONNECTION_HPP
#define ZN_SERVER_CLIENT_CONNECTION_HPP

#include "Both/Network/GameProtocol1.hpp"
#include "Both/Network/NetAddress.hpp"
#include "Server/CommandBudget.hpp"
#include "Core/Templates/Array.hpp"

#include <cstdint>
#include <string>

namespace zn
{
    // The server's record of one client: where its packets come from and go to, the framing of
    // its connection, the reliable messages queued for its next packet, its timers and state, its
    // player entity and what it has acknowledged. The server owns it. A zombie is a dropped client
    // whose record stays a few seconds, so that its farewell still goes out and a reconnection
    // from the same address is refused meanwhile.
    class ClientConnectionT
    {
    public:
        enum StateT { Normal = 0, WaitingForWorldAck = 1, Zombie = 2 };

        ClientConnectionT(const NetAddressT& ClientAddress, const std::string& PlayerName, const std::string& ModelName);

        // Enters a (new) world with the given player entity: waits for the world's acknowledgement
        // (and for word from the client at all) and starts the baselines and frames anew.
        void ResetForWorld(uint32_t EntityID);

        NetAddressT              ClientAddress;
        GameProtocol1T           GameProtocol;
        ArrayT<ArrayT<char>>     ReliableDatas;
        float                    TimeSinceLastMessage = 0.0f;   // since the last in-game packet from the client
        float                    TimeSinceLastUpdate  = 0.0f;   // since the last packet to the client
        StateT                   State = WaitingForWorldAck;
        std::string              PlayerName;
        std::string              ModelName;
        uint32_t                 EntityID = 0;
        bool                     HasEntity = false;   // EntityID names an entity of the current world
        uint32_t                 LastKnownFrameReceived = 0;   // 0: none
        uint32_t                 BaseLineFrameNr = 0;
        ArrayT<ArrayT<uint32_t>> PVSLists;
        uint32_t                 CurrentPVSIndex = 0;
        CommandBudgetT           CommandBudget;
        uint32_t                 PacketsSinceWorldReset = 0;   // sent to the client since ResetForWorld
        bool                     HeardSinceWorldReset = false;   // an in-game packet was accepted since
    };
}

#endif
