// The server against clients that do not play fair: hostile peers made of the engine's own
// messages, each sending what a real client never would, and what the server does about it.
#include "ServerFixture.hpp"


#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <limits>
#include <random>

using zn::ServerT;
using zn::ClientConnectionT;
using zn::Testing::ServerTest;
using zn::Testing::TestClientT;
namespace Msg = zn::Msg;

namespace
{
    ArrayT<char> Command(float FrameTime, uint32_t Keys = 1)
    {
        return Msg::ToBytes(Msg::CS1_PlayerCmdT{ FrameTime, Keys, 0, 0 });
    }

    // A connection-less datagram as the server takes it from Sender.
    template<class MsgT> NetDataT Connectionless(const MsgT& Message, uint32_t PacketID = 7)
    {
        NetDataT Out;
        Msg::WriteConnectionlessHeader(Out, PacketID);
        Message.Write(Out);
        return Out;
    }

    // A host of its own on the loopback network (127.0.1.N) whose socket stays open and never
    // answers: what the server sends it is neither read nor refused.
    class SilentHostT
    {
    public:
        explicit SilentHostT(uint8_t N) : Socket(socket(AF_INET, SOCK_DGRAM, 0))
        {
            sockaddr_in Addr{};
            Addr.sin_family      = AF_INET;
            Addr.sin_addr.s_addr = htonl(0x7F000100u | N);
            EXPECT_EQ(bind(Socket, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr)), 0);
        }

        ~SilentHostT() { close(Socket); }

        SilentHostT(const SilentHostT&) = delete;
        SilentHostT& operator=(const SilentHostT&) = delete;

        void SendTo(const NetDataT& Data, uint16_t Port) const
        {
            sockaddr_in To{};
            To.sin_family      = AF_INET;
            To.sin_port        = htons(Port);
            To.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            EXPECT_GT(sendto(Socket, &Data.Data[0], Data.Data.Size(), 0, reinterpret_cast<sockaddr*>(&To), sizeof(To)), 0);
        }

    private:
        int Socket;
    };

    std::size_t Count(const std::string& Text, const std::string& Part)
    {
        std::size_t N = 0;
        for (std::size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1)) N++;
        return N;
    }
}

TEST_F(ServerTest, AClientMovesNoFasterThanRealTimeWhateverItClaims)
{
    auto Cheat  = Join("Cheat");
    auto Honest = Join("Honest");
    auto Jitter = Join("Jitter");
    const uint32_t CheatID = Cheat->OwnEntityID(), HonestID = Honest->OwnEntityID(), JitterID = Jitter->OwnEntityID();

    // One second of real time: the cheat claims 0.25-second frames, four to a packet (20 times
    // the real time); the honest client sends the frame time it had; the third one's packets
    // come bunched in pairs, as a jittery network delivers them.
    for (int i = 0; i < 20; i++)
    {
        Cheat->Send({}, { Command(0.25f), Command(0.25f), Command(0.25f), Command(0.25f) });
        Honest->Send({}, { Command(0.05f) });
        if (i % 2 == 1)
        {
            Jitter->Send({}, { Command(0.05f) });
            Jitter->Send({}, { Command(0.05f) });
        }
        Frame(0.05);
    }
    Frame(0.05);

    // One second and the allowance for jitter, at 0.25 seconds a command.
    EXPECT_LE(Entity(CheatID).State.Origin.x, (1.0 + zn::CommandBudgetT::Allowance) / 0.25 + 1.0);
    EXPECT_EQ(Entity(HonestID).State.Origin.x, 20.0) << "nothing of an honest client is dropped";
    EXPECT_EQ(Entity(JitterID).State.Origin.x, 20.0);

    // Commands claiming no time (or negative or NaN times) are not free, and a packet counts
    // only its first few commands.
    const double Before = Entity(CheatID).State.Origin.x;
    std::vector<ArrayT<char>> Many;
    for (int i = 0; i < 100; i++) Many.push_back(Command(i % 2 ? -1.0f : std::numeric_limits<float>::quiet_NaN()));
    Cheat->Send({}, Many);
    Frame(0.05);
    EXPECT_EQ(Entity(CheatID).State.Origin.x - Before, double(ServerT::MaxCommandsPerPacket));
}

TEST_F(ServerTest, RemoteConsoleGuessesAreLimitedPerHost)
{
    const zn::ScopedOverrideT<ConsoleInterpreterI*> Installed(ConsoleInterpreter, &Interpreter);
    Interpreter.FindVar("sv_rc_password")->SetValue("hunter2");

    TestClientT Guesser(Port);
    const auto  Guess = [&](const std::string& Password)
    {
        NetDataT In = Connectionless(Msg::CS0_RemoteCommandT{ Password, "Console.Print('in\\n')" });
        Server->HandlePacket(In, Guesser.Peer.GetAddress());
    };

    for (int i = 0; i < 1000; i++) Guess("guess" + std::to_string(i));
    Guess("hunter2");   // right, but too soon
    Guesser.Receive();
    EXPECT_EQ(Guesser.Replies, std::vector<std::string>(3, "reply Invalid password.\n"));

    // One line in the log for all those tries, and the limit said once.
    EXPECT_EQ(Count(Output.GetBuffer(), "Invalid password."), 1u);
    EXPECT_EQ(Count(Output.GetBuffer(), "too many wrong passwords from 127.0.0.1"), 1u);
    EXPECT_EQ(Output.GetBuffer().find("guess"), std::string::npos);

    // Another host is not held back by this one.
    NetDataT Other = Connectionless(Msg::CS0_RemoteCommandT{ "hunter2", "Console.Print('other')" });
    Server->HandlePacket(Other, NetAddressT(127, 0, 0, 3, 5000));
    EXPECT_NE(Output.GetBuffer().find("Remote console command received from 127.0.0.3:5000"), std::string::npos);

    // A second later, one try; the right password runs and starts the host afresh.
    Frame(1.0);
    Guess("hunter2");
    Guess("wrong");
    Guesser.Receive();
    ASSERT_EQ(Guesser.Replies.size(), 5u);
    EXPECT_EQ(Guesser.Replies[3], "reply in\n");
    EXPECT_EQ(Guesser.Replies[4], "reply Invalid password.\n");

    Interpreter.FindVar("sv_rc_password")->SetValue("");
}

TEST_F(ServerTest, AForgedSequenceNumberNeitherFreezesAClientNorKeepsItAlive)
{
    auto Kim = Join("Kim");

    // From Kim's address, far ahead in the sequence, a quit: dropped unread.
    NetDataT Forged;
    Forged.WriteLong(0x7FFFFFF0);
    Forged.WriteLong(0);
    Msg::CS1_QuitT().Write(Forged);
    Kim->Peer.SendTo(Forged, Port);
    Frame();
    EXPECT_EQ(Record(0).State, ClientConnectionT::Normal);

    // Kim's own packets still count.
    Kim->Send({}, { Msg::ToBytes(Msg::CS1_FrameAckT{ 7 }) });
    Frame();
    EXPECT_EQ(Record(0).LastKnownFrameReceived, 7u);

    // A replayed old packet is no sign of life: the silent client times out as any other.
    ArrayT<ArrayT<char>> None;
    const NetDataT       Old = Kim->Protocol.GetTransmitData(None, ArrayT<char>());
    Kim->Peer.SendTo(Old, Port);
    for (int i = 0; i < 15 && Record(0).State != ClientConnectionT::Zombie; i++)
    {
        Kim->Peer.SendTo(Old, Port);
        Kim->Peer.SendTo(Forged, Port);
        Frame(10.0);
    }
    EXPECT_EQ(Record(0).State, ClientConnectionT::Zombie);
    ASSERT_FALSE(Kim->Left.empty());
    EXPECT_EQ(Kim->Left.back(), std::to_string(Kim->OwnEntityID()) + ": Timed out!");
}

TEST_F(ServerTest, ClientsHearOfTheShutdownAndOfTheirTimeOut)
{
    auto Ann = Join("Ann");
    auto Bo  = Join("Bo");
    auto Cy  = Join("Cy");

    // Bo stops answering while a chat line is still on its way to it: its farewell cannot wait
    // for an acknowledgement.
    Ann->Send({ Msg::ToBytes(Msg::CS1_ChatT{ "still there?" }) });
    for (int i = 0; i < 13 && Record(1).State != ClientConnectionT::Zombie; i++)
    {
        Ann->Send({});
        Cy->Send({});
        Frame(10.0);
    }
    ASSERT_FALSE(Bo->Left.empty());
    EXPECT_EQ(Bo->Left.front(), std::to_string(Bo->OwnEntityID()) + ": Timed out!");

    const std::string AnnLeft = std::to_string(Ann->OwnEntityID()) + ": Server shut down.";
    const std::string CyLeft  = std::to_string(Cy->OwnEntityID()) + ": Server shut down.";
    Server.reset();
    Ann->Receive();
    Cy->Receive();
    ASSERT_FALSE(Ann->Left.empty());
    EXPECT_EQ(Ann->Left.back(), AnnLeft);
    ASSERT_FALSE(Cy->Left.empty());
    EXPECT_EQ(Cy->Left.back(), CyLeft);
    EXPECT_NE(Output.GetBuffer().find("PlayerName 'Ann'). Reason: Server shut down.\n"), std::string::npos);
}

TEST_F(ServerTest, AFloodOfConnectionRequestsLeavesRoomForARealNewcomer)
{
    // A thousand requests from one host, and one from each of 40 more hosts, none of which ever
    // answers.
    for (uint16_t i = 0; i < 1000; i++)
    {
        NetDataT In = Connectionless(Msg::CS0_ConnectRequestT{ "Flood", "Trooper" });
        Server->HandlePacket(In, NetAddressT(127, 0, 0, 2, uint16_t(20000 + i)));
    }
    EXPECT_EQ(Server->GetNrOfClients(), ServerT::MaxUnheardPerHost) << "a few per host";

    std::vector<std::unique_ptr<SilentHostT>> Hosts;
    for (uint8_t i = 0; i < 40; i++)
    {
        Hosts.push_back(std::make_unique<SilentHostT>(uint8_t(i + 1)));
        Hosts.back()->SendTo(Connectionless(Msg::CS0_ConnectRequestT{ "Flood", "Trooper" }), Port);
    }
    for (int i = 0; i < 4; i++) Frame(0.01);
    EXPECT_EQ(Server->GetNrOfClients(), ServerT::MaxClients);

    // Within ten seconds of packets that nobody answers the silent ones are gone, and a real
    // client gets in and stays. (A ping each frame keeps the server from waiting for input.)
    TestClientT Pinger(Port);
    const auto  PingedFrame = [&] {
        Pinger.SendConnectionless(Msg::CS0_PingT{});
        Frame(0.05);
    };
    for (uint32_t i = 0; i < ServerT::WorldAckTimeOutPackets + 2; i++) PingedFrame();
    EXPECT_EQ(Server->GetNrOfClients(), 0u);
    auto Kim = Join("Kim");
    for (uint32_t i = 0; i < ServerT::WorldAckTimeOutPackets + 2; i++)
    {
        Kim->Send({});
        Frame(0.05);
    }
    ASSERT_EQ(Server->GetNrOfClients(), 1u);
    EXPECT_EQ(Record(0).PlayerName, "Kim");
    EXPECT_EQ(Record(0).State, ClientConnectionT::Normal);
}

TEST_F(ServerTest, RepeatedWarningsFromOneSenderArePrintedOnceASecond)
{
    auto Kim = Join("Kim");
    Output.Clear();

    struct CaseT
    {
        const char*                   Name;
        std::function<void()>         Send;
        std::string                   Line;
    };
    const NetAddressT          Stranger(127, 0, 0, 5, 4000);
    zn::Testing::LoopbackPeerT Ann;   // takes the answers, so that none comes back as unreachable
    const CaseT Cases[] = {
        { "unknown connection-less type",
          [&] { NetDataT In; Msg::WriteConnectionlessHeader(In, 1); In.WriteByte(99); Server->HandlePacket(In, Stranger); },
          "Unknown packet type received! Sender: 127.0.0.5:4000\n" },
        { "in-game packet from a stranger",
          [&] { NetDataT In; In.WriteLong(1); In.WriteLong(0); Server->HandlePacket(In, Stranger); },
          "Client 127.0.0.5:4000 is not connected! Packet ignored!\n" },
        { "unknown in-game message type", [&] { NetDataT M; M.WriteByte(9); Kim->Send({}, { M.Data }); },
          "WARNING: Unknown in-game message type '  9' received!\n         Sender: Kim\n" },
        { "connection request without the model name",
          [&] { NetDataT In = Connectionless(Msg::CS0_ConnectRequestT{ "Ann", "Trooper" }); In.Data.DeleteBack(); Server->HandlePacket(In, Ann.GetAddress()); },
          std::string("PCLP: Got a connection request from ") + Ann.GetAddress().ToString() + "\nBad player or model name.\n" },
        { "connection request from a listed address",
          [&] { NetDataT In = Connectionless(Msg::CS0_ConnectRequestT{ "Kim", "Trooper" }); Server->HandlePacket(In, Record(0).ClientAddress); },
          "Already listed.\n" },
    };

    for (const CaseT& C : Cases)
    {
        // 15 at once, one more half a second later, and one a second after the first line.
        for (int i = 0; i < 15; i++) C.Send();
        Frame(0.05);
        Frame(0.5);
        C.Send();
        Frame(0.05);
        Frame(0.5);
        C.Send();
        Frame(0.05);
        EXPECT_EQ(Count(Output.GetBuffer(), C.Line), 2u) << C.Name;
        EXPECT_EQ(Count(Output.GetBuffer(), "(15 more like this were held back)\n"), 1u) << C.Name;
        Output.Clear();
        Frame(2.0);
    }

    // Random datagrams from one host cost the log a few lines, not one each.
    std::mt19937 Random(20020);
    for (int i = 0; i < 2000; i++)
    {
        NetDataT In;
        if (i % 2) Msg::WriteConnectionlessHeader(In, Random());
        for (unsigned n = Random() % 40; n > 0; n--) In.WriteByte(char(Random()));
        Server->HandlePacket(In, NetAddressT(127, 0, 0, 6, uint16_t(1000 + i)));
    }
    EXPECT_LT(Output.GetBuffer().size(), 4000u);

    // Answers to a forged sender that cannot be sent to fail every time: a line a second.
    Output.Clear();
    for (int i = 0; i < 15; i++)
    {
        NetDataT In = Connectionless(Msg::CS0_PingT{});
        Server->HandlePacket(In, NetAddressT(127, 0, 0, 7, 0));
    }
    EXPECT_EQ(Count(Output.GetBuffer(), "PCLP: Answer failed"), 1u) << Output.GetBuffer();
}

TEST_F(ServerTest, AClientThatCannotBeSentToCostsTheLogALineASecond)
{
    // A request from a forged port 0 is accepted, but no packet to that address can leave.
    NetDataT In = Connectionless(Msg::CS0_ConnectRequestT{ "Ghost", "Trooper" });
    Server->HandlePacket(In, NetAddressT(127, 0, 0, 8, 0));
    ASSERT_EQ(Server->GetNrOfClients(), 1u);
    Output.Clear();

    for (int i = 0; i < 30; i++) Frame(0.05);
    EXPECT_EQ(Count(Output.GetBuffer(), "caught a NetDataT::WinSockAPIError exception"), 2u);
    EXPECT_EQ(Count(Output.GetBuffer(), "(19 more like this were held back)\n"), 1u);
}

TEST_F(ServerTest, PlayerNamesAreCutAndEveryLineEndsWhole)
{
    struct CaseT { std::string Sent; std::string Kept; };
    const CaseT Cases[] = {
        { std::string(60000, 'n'), std::string(32, 'n') },
        { std::string(31, 'a') + "\xC3\xA9", std::string(31, 'a') },   // no UTF-8 sequence cut in two
        { "Kim", "Kim" },
    };

    for (const CaseT& C : Cases)
    {
        auto Client = Join(C.Sent);
        EXPECT_EQ(Record(0).PlayerName, C.Kept);
        Client->Send({}, { Msg::ToBytes(Msg::CS1_QuitT{}) });
        Frame();
        EXPECT_NE(Output.GetBuffer().find("PlayerName '" + C.Kept + "'). Reason: He/She left the game.\n"), std::string::npos);
        Clients.clear();
        Frame(7.0);
        ASSERT_EQ(Server->GetNrOfClients(), 0u);
    }

    // A packet that cannot be sent is a warning of its own line.
    NetDataT In = Connectionless(Msg::CS0_ConnectRequestT{ "Nowhere", "Trooper" });
    Server->HandlePacket(In, NetAddressT(127, 0, 0, 1, 0));
    Output.Clear();
    Frame();
    Frame();
    EXPECT_NE(Output.GetBuffer().find("caught a NetDataT::WinSockAPIError exception (error "), std::string::npos);
    EXPECT_EQ(Output.GetBuffer().back(), '\n');
}
