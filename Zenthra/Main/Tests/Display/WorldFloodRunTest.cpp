// The real program as a client of a stand-in server that changes worlds far faster than they
// load: its main loop goes on (its frame counter advances and its local server answers the remote
// console), it loads at most one world a frame, and the user can leave the game and the program.
#include "DisplayRun.hpp"

#include "Both/Network/GameProtocol1.hpp"
#include "Both/Network/Messages.hpp"
#include "Both/Network/Tests/LoopbackPeer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace
{
    using namespace std::chrono_literals;
    namespace Msg = zn::Msg;

    const std::string Modules = "../Libs/build/linux/gcc/release/";

    // The stand-in server: the engine's own messages and framing on a loopback socket. From the
    // client's packets it counts its frames with a world (each sends one packet with a player
    // command) and its world loads after the first (each sends one packet without a command
    // before it loads), and sees whether the client quit.
    class FloodingServerT
    {
    public:
        uint16_t GetPort() const { return Peer.GetAddress().Port; }

        // Answers the client's connection request; false when none came within the time.
        bool AcceptConnection(uint16_t ClientPort)
        {
            const auto End = std::chrono::steady_clock::now() + 20s;
            while (std::chrono::steady_clock::now() < End)
            {
                std::optional<NetDataT> In = Peer.TryReceive();
                Msg::ConnectionlessHeaderT Header;
                if (!In)
                    std::this_thread::sleep_for(10ms);
                else if (IsConnectionless(*In) && Header.Read(*In) && Header.Type == Msg::CS0_ConnectRequest)
                {
                    NetDataT Ack;
                    Msg::WriteConnectionlessHeader(Ack, Header.PacketID);
                    Msg::SC0_ConnectAckT{ "Fraymark" }.Write(Ack);
                    Peer.SendTo(Ack, ClientPort);
                    return true;
                }
            }
            return false;
        }

        // One packet of 50 changes to the demo world.
        void SendFlood(uint16_t ClientPort)
        {
            NetDataT Packet;
            for (int i = 0; i < 50; i++) Msg::SC1_WorldInfoT{ "Fraymark", "Showpiece", 1 }.Write(Packet);
            Peer.SendTo(Protocol.GetTransmitData(ArrayT<ArrayT<char>>(), Packet.Data), ClientPort);
        }

        // Takes the client's packets that arrived.
        void Receive()
        {
            while (std::optional<NetDataT> In = Peer.TryReceive())
                if (!IsConnectionless(*In)) Protocol.ProcessIncomingMessage(*In, [this](NetDataT& D, uint32_t) { Count(D); });
        }

        unsigned FramesWithAWorld = 0;
        unsigned LaterLoads       = 0;
        bool     Quit             = false;

    private:
        void Count(NetDataT& D)
        {
            bool Command = false;
            while (!D.ReadOfl && D.ReadPos < D.Data.Size())
            {
                switch (D.ReadByte())
                {
                    case Msg::CS1_PlayerCmd: D.ReadLong(); D.ReadLong(); D.ReadWord(); D.ReadWord(); Command = true; break;
                    case Msg::CS1_Quit: Quit = true; return;
                    case Msg::CS1_Chat:
                    case Msg::CS1_WorldInfoReceived: D.ReadString(); break;
                    case Msg::CS1_FrameAck: D.ReadLong(); break;
                    default: return;
                }
            }
            if (Command) FramesWithAWorld++;
            else if (FramesWithAWorld > 0) LaterLoads++;
        }

        zn::Testing::LoopbackPeerT Peer;
        GameProtocol1T             Protocol;
    };

    class WorldFloodRunTest : public zn::Testing::DisplayRunTest
    {
    protected:
        std::optional<std::string> Ask(const std::string& Command) { return zn::Testing::AskRemoteConsole(ConsolePort, Command); }

        // The client's frame count once it is beyond After (the remote console may answer
        // twice in one frame); nothing when the program does not answer or its frames stand.
        std::optional<double> FramesBeyond(double After)
        {
            for (int Try = 0; Try < 50; Try++)
            {
                const std::optional<std::string> Reply = Ask("Console.Print(cl_frameCount)");
                if (!Reply) return std::nullopt;
                if (const double Frames = std::stod(*Reply); Frames > After) return Frames;
                std::this_thread::sleep_for(10ms);
            }
            return std::nullopt;
        }

        const std::vector<int> Ports       = zn::Testing::DistinctFreeUdpPorts(2);
        const int              ConsolePort = Ports[0];
        const uint16_t         ClientPort  = uint16_t(Ports[1]);
    };
}

TEST_F(WorldFloodRunTest, TheClientKeepsRunningFramesLoadingOneWorldEachAndCanLeave)
{
    const pid_t Program = Start({ "-runMode", "1", "-noFS", "-clWinSizeX", "320", "-clWinSizeY", "240",
                                  "-svPort", std::to_string(ConsolePort), "-clPort", std::to_string(ClientPort),
                                  "-clRenderer", Modules + "MaterialSystem/RendererVoid",
                                  "-clSoundSystem", Modules + "SoundSystem/SoundSysVoid", "-con", "sv_rc_password = 'pw'" });
    FloodingServerT Server;
    ASSERT_TRUE(Ask("connect('127.0.0.1', " + std::to_string(Server.GetPort()) + ")"));
    ASSERT_TRUE(Server.AcceptConnection(ClientPort));

    // Each round a packet of 50 world changes; the program still answers between them, and its
    // frames go on.
    std::optional<double> Frames = FramesBeyond(0.0);
    ASSERT_TRUE(Frames);
    for (int Round = 0; Round < 10; Round++)
    {
        Server.SendFlood(ClientPort);
        Server.Receive();
        Frames = FramesBeyond(*Frames);
        ASSERT_TRUE(Frames) << "the frames stood in round " << Round;
    }

    ASSERT_TRUE(Ask("disconnect()"));
    for (int i = 0; i < 250 && !Server.Quit; i++)
    {
        std::this_thread::sleep_for(20ms);
        Server.Receive();
    }
    EXPECT_TRUE(Server.Quit) << "the client left the game";
    EXPECT_GT(Server.LaterLoads, 0u);
    EXPECT_LE(Server.LaterLoads, Server.FramesWithAWorld) << "at most one world a frame";

    ASSERT_TRUE(Ask("quit = true"));
    const auto R = Wait(Program);
    EXPECT_EQ(R.ExitCode, 0) << R.Err;
}
