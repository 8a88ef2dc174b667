#ifndef ZN_SERVER_BENCH_PROTOCOL_BOT_HPP
#define ZN_SERVER_BENCH_PROTOCOL_BOT_HPP

#include "Both/Network/GameProtocol1.hpp"
#include "Both/Network/NetData.hpp"
#include "Both/Network/Socket.hpp"

#include <cstdint>
#include <string>

namespace zn::Bench
{
    // A player without a window: it joins a server on loopback and sends what a client sends, one
    // packet per client frame with its player command and an acknowledgement of every server
    // frame it received; it idles or walks in circles. It reads the server's packets, counts the
    // bytes both ways and the frames that came against the baselines, and keeps nothing else. It
    // owns its socket.
    class ProtocolBotT
    {
    public:
        ProtocolBotT(uint16_t ServerPort, std::string PlayerName);
        ~ProtocolBotT();

        ProtocolBotT(const ProtocolBotT&) = delete;
        ProtocolBotT& operator=(const ProtocolBotT&) = delete;

        // Asks to join (again, until the server accepts) and reads what arrived; true once the
        // bot is in the game.
        bool TryJoin();

        // One client frame of FrameTime seconds: reads what arrived, then sends its packet.
        void Frame(float FrameTime, bool Walking);

        struct CountsT
        {
            uint64_t BytesIn     = 0;   // UDP payload from the server
            uint64_t BytesOut    = 0;
            uint64_t Frames      = 0;   // SC1_ServerFrame messages
            uint64_t FullFrames  = 0;   // of them with DeltaFrameNr 0
            uint32_t LastFrameNr = 0;
        };

        const CountsT& GetCounts() const { return Counts; }

    private:
        void Receive();
        void ReadMessages(NetDataT& In);
        void Send(const NetDataT& Out);

        SOCKET          Socket;
        uint16_t        ServerPort;
        std::string     PlayerName;
        bool            Joined = false;
        GameProtocol1T  Protocol;
        ArrayT<ArrayT<char>> Reliable;   // for the next packet
        ArrayT<uint32_t>     FramesToAck;
        CountsT         Counts;
    };
}

#endif
