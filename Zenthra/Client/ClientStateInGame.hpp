#ifndef ZN_CLIENT_CLIENT_STATE_IN_GAME_HPP
#define ZN_CLIENT_CLIENT_STATE_IN_GAME_HPP

#include "Client/ClientState.hpp"
#include "Client/Graphs.hpp"
#include "Client/MaterialFont.hpp"
#include "Client/ScrollInfo.hpp"

#include "Both/GameSys/PlayerCommand.hpp"
#include "Both/Network/GameProtocol1.hpp"
#include "Both/Network/NetData.hpp"
#include "Both/Network/WarningLimiter.hpp"
#include "Core/Templates/Array.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zn
{
    class ClientT;
    class ClientWorldT;

    // Connected to the server of the client's ServerAddress: each frame it reads the server's
    // packets (in-game ones only from that address and port), loads each world the server names
    // (showing a loading screen), turns keys and mouse into one player command, predicts the own
    // entity with it and sends one packet; it draws the world with the head-up texts, the loading
    // screen or a waiting text. It owns its connection's framing, the client world and the
    // display; its end sends the server the last packet of the connection. A server that sends
    // nothing it accepts for cl_serverTimeOut seconds is given up (the state goes idle). While it
    // exists it is the InGameStateInstance, which the console functions say and showPath use.
    // It loads at most one world a frame: the messages behind a second world change wait for the
    // next frame, and its socket is not read while they wait.
    class ClientStateInGameT final : public ClientStateT
    {
    public:
        explicit ClientStateInGameT(ClientT& Client);
        ~ClientStateInGameT() override;

        int  GetStateID() const override { return InGame; }
        bool HandleMouse(const MouseEventT& ME) override;
        bool HandleKey(const KeyboardEventT& KE) override;
        void Render(float FrameTime) override;
        void Update(float FrameTime) override;

        // One received datagram from Sender, as the network step of Update handles it. While
        // messages wait for the next frame, a further in-game packet is dropped as if it were lost.
        void HandlePacket(NetDataT& InData, const NetAddressT& Sender);

        // Queues a chat text for the server's next packet.
        void QueueChat(const std::string& Text);

        const GameSys::PlayerCommandT& GetPlayerCommand() const { return PlayerCommand; }
        const ClientWorldT*            GetWorld() const { return World.get(); }
        const ScrollInfoT&             GetChatScrollInfo() const { return ChatScrollInfo; }
        const ScrollInfoT&             GetSystemScrollInfo() const { return SystemScrollInfo; }

    private:
        void ReadDatagrams();
        void CollectPlayerCommand(float FrameTime);
        void SendPacket(bool ReportFailures = true);
        void HandleConnectionlessPacket(NetDataT& InData);
        void HandleInGameMessages(NetDataT& InData);
        void HandleWaitingMessages();
        bool LoadWorld(NetDataT& InData);
        void PrintFromServer(const char* Kind, const std::string& Text);
        void ShowMessage(ScrollInfoT& Scroller, const char* Text);
        void WatchSilence(float FrameTime);

        void RenderWorld(float FrameTime);
        void RenderLoadingScreen();
        void RenderQueuedDiagnostics();

        static void LoadingProgress(float Progress, const char* Status);

        ClientT&                      Client;
        GameProtocol1T                GameProtocol;
        ArrayT<ArrayT<char>>          ReliableDatas;
        NetDataT                      UnreliableData;
        MaterialFontT                 Font_v{ "Fonts/Arial" };
        MaterialFontT                 Font_f{ "Fonts/FixedWidth" };
        std::unique_ptr<ClientWorldT> World;
        bool                          IsLoadingWorld = false;
        bool                          WasLButtonUp   = false;
        ScrollInfoT                   ChatScrollInfo;
        ScrollInfoT                   SystemScrollInfo;
        GraphsT                       Graphs;
        uint32_t                      TotalFrameNr = 0;
        GameSys::PlayerCommandT       PlayerCommand;
        float                         TimeSinceLastAccepted = 0.0f;   // of the server's in-game packets
        bool                          AcceptedThisFrame     = false;
        bool                          LoadedThisFrame       = false;  // so the next frame's time went into the load
        std::optional<NetDataT>       WaitingMessages;                // of an accepted packet, from a second world change on
        bool                          ReportedUnreachable   = false;  // since the last accepted packet
        double                        Clock                 = 0.0;    // seconds of frame times, for the warnings
        WarningLimiterT               Warnings;                       // a line a second of each kind
        WarningLimiterT               Messages{ 0.25, 32 };           // chat, leaving players, remote replies

        // While a world loads: how far it has come, and the loading screen's materials.
        struct LoadingScreenT;
        float                           LoadingProgressValue = 0.0f;
        std::unique_ptr<LoadingScreenT> LoadingScreen;
    };

    // The in-game state while one exists; NULL otherwise.
    extern ClientStateInGameT* InGameStateInstance;
}

#endif
