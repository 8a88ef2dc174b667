#ifndef ZN_SERVER_SERVER_HPP
#define ZN_SERVER_SERVER_HPP

#include "Server/ClientConnection.hpp"
#include "Server/SenderRateLimit.hpp"
#include "Server/ServerGameWorld.hpp"
#include "Server/ServerWorld.hpp"

#include "Both/Network/NetAddress.hpp"
#include "Both/Network/WarningLimiter.hpp"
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
    // wait and reads at most 20 datagrams a frame. Hostile senders are held to budgets: a client's
    // commands to the real time that passed, a host's new connections to a few that it has not yet
    // answered, wrong remote console passwords to a few per host and then one a second, repeated
    // warnings to a line per sender and second. Its end tells every client. While it exists it is
    // the ServerInstance.
    class ServerT
    {
    public:
        static constexpr uint32_t MaxClients = 32;

        static constexpr double FrameInterval = 0.010;   // seconds; also the longest network wait

        // A chat line is not queued for a client that still has this many bytes of reliable
        // messages to take, so that a flood of chat costs lines, never unbounded memory.
        static constexpr uint32_t MaxChatBacklog = 64 * 1024;

        static constexpr std::size_t MaxPlayerNameLength   = 32;   // longer names are cut
        static constexpr uint32_t    MaxCommandsPerPacket  = 4;    // a client sends one; more are dropped
        // A client that has answered none of this many packets in its world (10 seconds of
        // them) is dropped. Counted in packets, not seconds: a server frame that stalls (a client
        // in the same process loading its world) costs the client nothing.
        static constexpr uint32_t    WorldAckTimeOutPackets = 200;
        static constexpr uint32_t    MaxUnheardPerHost     = 4;   // records of one host not yet heard from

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

        // Drops every client with "Server shut down.", sending each its farewell, then deletes the
        // clients and the world.
        ~ServerT();

        ServerT(const ServerT&) = delete;
        ServerT& operator=(const ServerT&) = delete;

        // Waits up to MaxWaitSeconds (never beyond the time the next frame is due, never more
        // than FrameInterval), then runs the frame if it is due. Input that arrives between frames
        // is handled at once, until a read finds the socket empty; then it waits for the frame.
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
        bool WaitForInput(double Seconds) const;   // false when nothing arrived within Seconds
        static void Sleep(double Seconds);          // below a second
        bool ReadDatagrams();                       // true when it read the socket empty
        void HandleReceiveError(uint32_t Error, const NetAddressT& Sender);
        void SendToClients(float FrameTime);
        void DeleteClient(uint32_t ClientNr);   // the last record moves into its place
        void SendFarewell(ClientConnectionT& C, const char* Reason);
        double Now() const { return Timer.GetSecondsSinceCtor(); }

        // Prints Line (a warning when AsWarning) unless one of that kind came from Sender within the
        // last second.
        void Report(const char* Kind, const NetAddressT& Sender, const std::string& Line, bool AsWarning = false);

        void HandleConnectionlessPacket(NetDataT& InData, const NetAddressT& Sender);
        void HandleConnectRequest(NetDataT& InData, const NetAddressT& Sender, NetDataT& Reply);
        uint32_t CountUnheardRecords(const NetAddressT& Host) const;
        bool HandleRemoteCommand(NetDataT& InData, const NetAddressT& Sender, NetDataT& Reply);   // false: no answer
        void Answer(const NetDataT& Reply, const NetAddressT& To);

        void HandleInGameMessages(uint32_t ClientNr, NetDataT& InData, uint32_t LastIncomingSequenceNr);
        void QueueForAll(const ArrayT<char>& Message);   // zombies too
        void QueueChat(const ArrayT<char>& Message);

        TimerT                                          Timer;
        double                                          NextFrameAt = 0.0;   // seconds since Timer's start
        bool                                            WatchInput = true;   // false from an empty read to the next frame
        SOCKET                                          ServerSocket;
        std::vector<std::unique_ptr<ClientConnectionT>> Clients;
        std::string                                     GameName;
        std::string                                     WorldName;   // empty while no world is loaded
        std::unique_ptr<ServerWorldT>                   World;
        GuiCallbackI&                                   GuiCallback;
        ServerGameWorldLoaderI&                         WorldLoader;
        WarningLimiterT                                 Warnings;
        WarningLimiterT                                 RemoteConsoleLog{ 60.0 };   // a line per host and minute
        SenderRateLimitT                                RemoteConsoleTries{ 3.0, 1.0 };   // charged for wrong passwords
    };

    // The server while one exists, for the console function changeLevel; NULL otherwise.
    extern ServerT* ServerInstance;
}

#endif
