#ifndef ZN_SERVER_SERVER_HPP
#define ZN_SERVER_SERVER_HPP

#include "Server/ClientConnection.hpp"
#include "Server/ServerGameWorld.hpp"
#include "Server/ServerWorld.hpp"

#include "Both/Network/NetAddress.hpp"
#include "Both/Network/Socket.hpp"
#include "Core/Util/Timer.hpp"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class NetDataT;

namespace zn
{
    // The game server: it owns its UDP socket, the records of up to 32 clients and the loaded
    // world. Each Update is one server frame: it answers connection-less requests, parses the
    // clients' in-game packets (only those from the address and port of a listed client), runs
    // the world and sends each client at most one packet every 0.05 seconds. Worlds come from the
    // loader it was given, which must outlive it. It never blocks longer than its 10 ms network
    // wait and reads at most 20 datagrams a frame. While it exists it is the ServerInstance.
    class ServerT
    {
    public:
        static constexpr uint32_t MaxClients = 32;

        static constexpr double FrameInterval = 0.010;   // seconds; also the longest network wait

        // A chat line is not queued for a client that still has this many bytes of reliable
        // messages to take, so that a flood of chat costs lines, never unbounded memory.
        static constexpr uint32_t MaxChatBacklog = 64 * 1024;

        // Told when a world was loaded ("maploaded") or unloaded ("idle").
        class GuiCallbackI
        {
        public:
            virtual void OnServerStateChanged(const char* State) = 0;

        protected:
            ~GuiCallbackI() = default;
        };

        // The server could not start; the text says why.
        class InitFailureT : public std::runtime_error
        {
        public:
            using std::runtime_error::runtime_error;
        };

        // Binds the socket to PortNr; throws InitFailureT when it cannot. The timer reads the
        // frame times from Counter.
        ServerT(const std::string& GameName, uint16_t PortNr, GuiCallbackI& GuiCallback, ServerGameWorldLoaderI& WorldLoader,
                const TimerCounterT& Counter = SteadyClockCounter);

        // Deletes the clients and the world without sending anything.
        ~ServerT();

        ServerT(const ServerT&) = delete;
        ServerT& operator=(const ServerT&) = delete;

        // Waits up to MaxWaitSeconds for input (never beyond the time the next frame is due, never
        // more than FrameInterval), handles it, then runs the frame if it is due.
        void Update(double MaxWaitSeconds = FrameInterval);

        // No clients and no world: nothing arrives that cannot wait for the next Update.
        bool IsIdle() const { return Clients.empty() && !World; }

        // Loads "Games/<GameName>/Worlds/<WorldName>.zw" and moves every client into it; an empty
        // name unloads the world and makes every client a zombie. Throws the loader's LoadErrorT,
        // leaving the old world in place.
        void ChangeLevel(const std::string& WorldName);

        // Tells every client that this one left, takes its entity out of the world and makes it
        // a zombie.
        void DropClient(uint32_t ClientNr, const char* Reason);

        // One received datagram from Sender, as the network step of Update handles it.
        void HandlePacket(NetDataT& InData, const NetAddressT& Sender);

        const std::string&       GetWorldName() const { return WorldName; }
        const ServerWorldT*      GetWorld() const { return World.get(); }
        uint32_t                 GetNrOfClients() const { return uint32_t(Clients.size()); }
        const ClientConnectionT& GetClient(uint32_t ClientNr) const { return *Clients[ClientNr]; }

    private:
        void AgeClients(float FrameTime);
        bool WaitForInput(double Seconds);   // false when nothing arrived within Seconds
        void ReadDatagrams();
        void HandleReceiveError(uint32_t Error, const NetAddressT& Sender);
        void SendToClients(float FrameTime);
        void DeleteClient(uint32_t ClientNr);   // the last record moves into its place

        void HandleConnectionlessPacket(NetDataT& InData, const NetAddressT& Sender);
        void HandleConnectRequest(NetDataT& InData, const NetAddressT& Sender, NetDataT& Reply);
        void HandleRemoteCommand(NetDataT& InData, const NetAddressT& Sender, NetDataT& Reply);
        void Answer(const NetDataT& Reply, const NetAddressT& To);

        void HandleInGameMessages(uint32_t ClientNr, NetDataT& InData, uint32_t LastIncomingSequenceNr);
        void QueueForAll(const ArrayT<char>& Message);   // zombies too
        void QueueChat(const ArrayT<char>& Message);

        TimerT                                          Timer;
        double                                          NextFrameAt = 0.0;   // seconds since Timer's start
        SOCKET                                          ServerSocket;
        std::vector<std::unique_ptr<ClientConnectionT>> Clients;
        std::string                                     GameName;
        std::string                                     WorldName;   // empty while no world is loaded
        std::unique_ptr<ServerWorldT>                   World;
        GuiCallbackI&                                   GuiCallback;
        ServerGameWorldLoaderI&                         WorldLoader;
    };

    // The server while one exists, for the console function changeLevel; NULL otherwise.
    extern ServerT* ServerInstance;
}

#endif
