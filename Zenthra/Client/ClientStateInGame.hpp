#ifndef ZN_CLIENT_CLIENT_STATE_IN_GAME_HPP
#define ZN_CLIENT_CLIENT_STATE_IN_GAME_HPP

#include "Client/ClientState.hpp"

#include "Both/Network/GameProtocol1.hpp"
#include "Both/Network/NetData.hpp"
#include "Core/Templates/Array.hpp"

#include <cstdint>

namespace zn
{
    class ClientT;

    // Connected to the server of the client's ServerAddress: each frame it reads the server's
    // packets (in-game ones only from that address and port), answers each world the server names
    // and sends one packet, and its end sends the server the last packet of the connection. The
    // world itself is not loaded yet, so entity baselines and frames are not decoded and no player
    // commands are sent; remote console replies, chat texts and departures are printed, and its
    // own departure takes the client back to idle.
    class ClientStateInGameT final : public ClientStateT
    {
    public:
        explicit ClientStateInGameT(ClientT& Client);
        ~ClientStateInGameT() override;

        int  GetStateID() const override { return InGame; }
        bool HandleMouse(const MouseEventT&) override { return false; }
        bool HandleKey(const KeyboardEventT&) override { return false; }
        void Render(float) override {}
        void Update(float FrameTime) override;

        // One received datagram from Sender, as the network step of Update handles it.
        void HandlePacket(NetDataT& InData, const NetAddressT& Sender);

    private:
        void ReadDatagrams();
        void SendPacket();
        void HandleConnectionlessPacket(NetDataT& InData);
        void HandleInGameMessages(NetDataT& InData);

        ClientT&             Client;
        GameProtocol1T       GameProtocol;
        ArrayT<ArrayT<char>> ReliableDatas;
        NetDataT             UnreliableData;
        uint32_t             OwnEntityID = 0xFFFFFFFF;   // named by the last SC1_WorldInfo
    };
}

#endif
