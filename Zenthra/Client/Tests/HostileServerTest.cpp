// The client against servers that do not play fair: a stand-in server made of the engine's own
// messages and framing over a loopback socket, sending what a real server never would, and what
// the client does about it. The client's frame times are the test's clock.
#include "Client/Client.hpp"
#include "Client/ClientStateInGame.hpp"
#include "Client/ClientWorld.hpp"
#include "Client/Graphs.hpp"
#include "Client/Tests/TestClientWorld.hpp"

#include "Both/EntityManager.hpp"
#include "Both/Network/Messages.hpp"
#include "Both/Network/Tests/FreeUdpPort.hpp"
#include "Both/Network/Tests/LoopbackPeer.hpp"
#include "Console/ConVar.hpp"
#include "Console/Console.hpp"
#include "Console/ConsoleStringBuffer.hpp"
#include "Core/Testing/ScopedOverride.hpp"

#include <gtest/gtest.h>

#include <limits>

using zn::ClientStateT;
using zn::ClientT;
namespace Msg = zn::Msg;

namespace
{
    class HostileServerTest : public testing::Test
    {
    protected:
        HostileServerTest() { Loader.AcceptAll = true; }

        ~HostileServerTest() override
        {
            while (DequeueString()) {}
        }

        // Answers the client's connection request and names a world in which the client is the
        // entity OwnID.
        void EnterGame()
        {
            StartConnecting();
            AcceptConnection();
            Client.Update(0.05f);
            Client.Update(0.05f);
            ASSERT_EQ(Client.GetStateID(), ClientStateT::InGame);

            Send({ Msg::ToBytes(Msg::SC1_WorldInfoT{ "TestGame", "Arena", OwnID }) });
            Client.Update(0.05f);
            ASSERT_NE(InGame().GetWorld(), nullptr);
        }

        // The client sends its connection request; the server has it.
        void StartConnecting()
        {
            Client.ServerAddress = Server.GetAddress();
            Client.NextState     = ClientStateT::Connecting;
            Client.Update(0.05f);

            std::optional<NetDataT> Request = Server.TryReceive();
            ASSERT_TRUE(Request && IsConnectionless(*Request) && RequestHeader.Read(*Request));
        }

        void AcceptConnection()
        {
            NetDataT Ack;
            Msg::WriteConnectionlessHeader(Ack, RequestHeader.PacketID);
            Msg::SC0_ConnectAckT{ "TestGame" }.Write(Ack);
            Server.SendTo(Ack, ClientPort());
        }

        uint16_t ClientPort() const { return uint16_t(PortNr.GetValueInt()); }

        void Send(const std::vector<ArrayT<char>>& Reliable, const ArrayT<char>& Unreliable = ArrayT<char>())
        {
            ArrayT<ArrayT<char>> R;
            for (const ArrayT<char>& M : Reliable) R.PushBack(M);
            Server.SendTo(Protocol.GetTransmitData(R, Unreliable), ClientPort());
        }

        // A packet from the server's address, as the in-game state's network step takes it.
        void Hand(const ArrayT<char>& Unreliable)
        {
            NetDataT Packet = Protocol.GetTransmitData(ArrayT<ArrayT<char>>(), Unreliable);
            InGame().HandlePacket(Packet, Client.ServerAddress);
        }

        static ArrayT<char> BaseLine(uint32_t ID, const Vector3T<double>& Origin = Vector3T<double>(), uint32_t TypeNr = 7)
        {
            Msg::SC1_EntityBaseLineT B;
            B.EntityID       = ID;
            B.TypeNr         = TypeNr;
            B.WorldFileIndex = 0xFFFFFFFF;
            B.Fields.FieldMask =
                zn::EntityFieldBlockT::OriginX | zn::EntityFieldBlockT::OriginY | zn::EntityFieldBlockT::OriginZ;
            B.Fields.Values.Origin = Origin;
            return Msg::ToBytes(B);
        }

        zn::ClientStateInGameT& InGame() const { return *zn::InGameStateInstance; }

        std::size_t Count(const std::string& Part) const
        {
            const std::string& Text = Output.GetBuffer();
            std::size_t        N    = 0;
            for (std::size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1)) N++;
            return N;
        }

        static constexpr uint32_t                OwnID = 1;
        zn::Testing::TestGameScopeT              Scope;
        zn::ConsoleStringBufferT                 Output;
        const zn::ScopedOverrideT<zn::ConsoleI*> ConsoleScope{ zn::Console, &Output };
        ConVarT                                  PortNr{ "test_hsPortNr", zn::Testing::FreeUdpPort(), 0, "", 0, 65535 };
        ConVarT                                  Name{ "test_hsName", "Kim", 0, "", nullptr };
        zn::Testing::TestClientWorldLoaderT      Loader;
        zn::Testing::LoopbackPeerT               Server;
        GameProtocol1T                           Protocol;
        Msg::ConnectionlessHeaderT               RequestHeader;
        ClientT                                  Client{ ClientT::SettingsT{ PortNr, Name, Name }, Loader };
    };
}

TEST_F(HostileServerTest, AForgedPacketNeitherFreezesTheClientNorKeepsASilentServerAlive)
{
    EnterGame();

    // From the server's address, far ahead in the sequence, a chat line: dropped unread.
    NetDataT Forged;
    Forged.WriteLong(0x7FFFFFF0);
    Forged.WriteLong(0);
    Msg::SC1_ChatTextT{ "forged" }.Write(Forged);
    Server.SendTo(Forged, ClientPort());
    Client.Update(0.05f);
    EXPECT_EQ(InGame().GetChatScrollInfo().GetNrOfLines(), 0u);

    // The server's own packets still count.
    Send({}, Msg::ToBytes(Msg::SC1_ChatTextT{ "real" }));
    Client.Update(0.05f);
    ASSERT_EQ(InGame().GetChatScrollInfo().GetNrOfLines(), 1u);
    EXPECT_EQ(InGame().GetChatScrollInfo().GetLine(0), "real");

    // Forgeries alone are silence: after 10 seconds the client gives up, and says why.
    for (int i = 0; i < 9; i++)
    {
        Server.SendTo(Forged, ClientPort());
        Client.Update(1.0f);
    }
    EXPECT_EQ(Client.NextState, ClientStateT::InGame);
    Server.SendTo(Forged, ClientPort());
    Client.Update(1.1f);
    EXPECT_EQ(Client.NextState, ClientStateT::Idle);
    EXPECT_EQ(Count("The server does not answer (nothing received for 10.1 seconds). Connection given up.\n"), 1u);
    Client.Update(0.05f);
    EXPECT_EQ(Client.GetStateID(), ClientStateT::Idle);
}

TEST_F(HostileServerTest, StrayPacketsToAConnectingClientAreReportedALineASecondAndItStillConnects)
{
    StartConnecting();

    // 1000 datagrams over 2.5 seconds of frames, 20 a frame as the client reads them: from another
    // host's port, connection-less and in-game, and from the server's address, answering another
    // request or of a type that is no answer.
    zn::Testing::LoopbackPeerT Stranger;
    NetDataT                   FromStranger;
    Msg::WriteConnectionlessHeader(FromStranger, RequestHeader.PacketID);
    Msg::SC0_ConnectAckT{ "TestGame" }.Write(FromStranger);
    NetDataT InGameData;
    InGameData.WriteLong(1);
    InGameData.WriteLong(0);
    NetDataT WrongID;
    Msg::WriteConnectionlessHeader(WrongID, RequestHeader.PacketID + 1);
    Msg::SC0_ConnectAckT{ "TestGame" }.Write(WrongID);
    NetDataT NoAnswer;
    Msg::WriteConnectionlessHeader(NoAnswer, RequestHeader.PacketID);
    NoAnswer.WriteByte(char(Msg::SC0_RemoteReply));

    for (int Frame = 0; Frame < 50; Frame++)
    {
        for (int i = 0; i < 5; i++)
        {
            Stranger.SendTo(FromStranger, ClientPort());
            Stranger.SendTo(InGameData, ClientPort());
            Server.SendTo(WrongID, ClientPort());
            Server.SendTo(NoAnswer, ClientPort());
        }
        Client.Update(0.05f);
        ASSERT_EQ(Client.NextState, ClientStateT::Connecting);
    }

    // The first of each kind at once, then one a second with the count of those held back.
    EXPECT_EQ(Count(std::string("Received a packet from ") + Stranger.GetAddress().ToString()), 3u);
    EXPECT_EQ(Count("Ignoring in-game network message in \"connecting\" state!\n"), 3u);
    EXPECT_EQ(Count("Expected incoming packet ID"), 3u);
    EXPECT_EQ(Count("Received unexpected message type while connecting.\n"), 3u);
    EXPECT_EQ(Count("Warning: Received unexpected message type while connecting.\n(99 more like this were held back)\n"), 2u);

    AcceptConnection();
    Client.Update(0.05f);
    Client.Update(0.05f);
    EXPECT_EQ(Client.GetStateID(), ClientStateT::InGame);
}

TEST_F(HostileServerTest, TheTimeOfAWorldLoadIsNoSilenceOfTheServer)
{
    EnterGame();
    while (Server.TryReceive()) {}
    Send({}, Msg::ToBytes(Msg::SC1_WorldInfoT{ "TestGame", "Other", OwnID }));
    Client.Update(0.05f);
    ASSERT_EQ(Loader.Loaded.back(), "Games/TestGame/Worlds/Other.zw");
    int Packets = 0;
    while (Server.TryReceive()) Packets++;
    EXPECT_EQ(Packets, 2) << "one before the load, so that the server hears from the client, and the frame's own";

    Client.Update(15.0f);   // the frame that held the load
    Client.Update(9.0f);
    EXPECT_EQ(Client.NextState, ClientStateT::InGame);
    Client.Update(1.0f);
    EXPECT_EQ(Client.NextState, ClientStateT::Idle);
}

TEST_F(HostileServerTest, AFloodOfWorldChangesLoadsOneWorldAFrameInOrderAndTheUserCanLeave)
{
    EnterGame();

    // Every frame a packet of 50 world changes, far more than the client loads.
    std::vector<std::string> Named;
    const auto SendFlood = [&]() {
        NetDataT Packet;
        for (int i = 0; i < 50; i++)
        {
            std::string WorldName = "W";
            WorldName += std::to_string(Named.size());
            Named.push_back("Games/TestGame/Worlds/" + WorldName + ".zw");
            Msg::SC1_WorldInfoT{ "TestGame", WorldName, OwnID }.Write(Packet);
        }
        Send({}, Packet.Data);
    };

    const std::size_t Before = Loader.Loaded.size();
    for (int Frame = 1; Frame <= 120; Frame++)
    {
        SendFlood();
        while (Server.TryReceive()) {}
        Client.Update(0.05f);
        Client.Render(0.05f);
        ASSERT_EQ(Loader.Loaded.size(), Before + Frame) << "one world a frame, in frame " << Frame;
        ASSERT_TRUE(Server.TryReceive().has_value()) << "the frame's packet went out";
    }

    // Nothing lost, nothing reordered: the first 120 named, across the packets' borders.
    EXPECT_EQ(std::vector<std::string>(Loader.Loaded.begin() + long(Before), Loader.Loaded.end()),
              std::vector<std::string>(Named.begin(), Named.begin() + 120));

    // The user leaves in the next frame, with the rest still waiting.
    SendFlood();
    Client.NextState = ClientStateT::Idle;
    Client.Update(0.05f);
    EXPECT_EQ(Client.GetStateID(), ClientStateT::Idle);
    EXPECT_EQ(Loader.Loaded.size(), Before + 120);
}

TEST_F(HostileServerTest, MessagesBehindASecondWorldChangeFollowInTheNextFrameInOrder)
{
    EnterGame();

    // Two world changes, each with the baseline of the own entity, a chat line behind; then a
    // packet with another chat line.
    NetDataT Packet;
    Msg::SC1_WorldInfoT{ "TestGame", "First", OwnID }.Write(Packet);
    const ArrayT<char> AtOne = BaseLine(OwnID, Vector3T<double>(1.0, 0.0, 0.0));
    for (unsigned long k = 0; k < AtOne.Size(); k++) Packet.WriteByte(AtOne[k]);
    Msg::SC1_WorldInfoT{ "TestGame", "Second", OwnID }.Write(Packet);
    const ArrayT<char> AtTwo = BaseLine(OwnID, Vector3T<double>(2.0, 0.0, 0.0));
    for (unsigned long k = 0; k < AtTwo.Size(); k++) Packet.WriteByte(AtTwo[k]);
    Msg::SC1_ChatTextT{ "after" }.Write(Packet);
    Send({}, Packet.Data);
    Send({}, Msg::ToBytes(Msg::SC1_ChatTextT{ "next" }));

    Client.Update(0.05f);
    EXPECT_EQ(Loader.Loaded.back(), "Games/TestGame/Worlds/First.zw");
    ASSERT_NE(Loader.Entity(OwnID), nullptr);
    EXPECT_EQ(Loader.Entity(OwnID)->State.Origin.x, 1.0) << "the baseline behind the world found it in place";
    EXPECT_EQ(InGame().GetChatScrollInfo().GetNrOfLines(), 0u);

    // A packet handed in while they wait goes as a lost one would.
    ArrayT<ArrayT<char>> Reliable;
    Reliable.PushBack(Msg::ToBytes(Msg::SC1_ChatTextT{ "again" }));
    NetDataT Again = Protocol.GetTransmitData(Reliable, ArrayT<char>());
    InGame().HandlePacket(Again, Client.ServerAddress);

    Client.Update(0.05f);
    EXPECT_EQ(Loader.Loaded.back(), "Games/TestGame/Worlds/Second.zw");
    ASSERT_NE(Loader.Entity(OwnID), nullptr);
    EXPECT_EQ(Loader.Entity(OwnID)->State.Origin.x, 2.0);
    const zn::ScrollInfoT& Chat = InGame().GetChatScrollInfo();
    ASSERT_EQ(Chat.GetNrOfLines(), 2u);
    EXPECT_EQ(Chat.GetLine(0), "after");
    EXPECT_EQ(Chat.GetLine(1), "next");

    // The framing sends the lost chat line again once the client's acknowledgements show the loss.
    for (int Frame = 0; Frame < 3; Frame++)
    {
        while (std::optional<NetDataT> Ack = Server.TryReceive()) Protocol.ProcessIncomingMessage(*Ack, nullptr);
        Send({});
        Client.Update(0.05f);
    }
    ASSERT_EQ(Chat.GetNrOfLines(), 3u);
    EXPECT_EQ(Chat.GetLine(2), "again");
}

TEST_F(HostileServerTest, AServerThatWentAwayIsReportedOnceAndGivenUp)
{
    EnterGame();
    Server.Close();   // each packet of the client's is now answered by a port-unreachable report

    for (int i = 0; i < 40; i++) Client.Update(0.05f);
    EXPECT_EQ(Count("(WSAECONNRESET)"), 1u);
    EXPECT_EQ(Client.GetStateID(), ClientStateT::InGame);

    for (int i = 0; i < 9 && Client.NextState == ClientStateT::InGame; i++) Client.Update(1.0f);
    EXPECT_EQ(Client.NextState, ClientStateT::Idle);
    EXPECT_EQ(Count("The server does not answer"), 1u);
}

TEST_F(HostileServerTest, BaseLinesBeyondTheCapOfLiveEntitiesAreRefused)
{
    EnterGame();

    const uint32_t Cap = zn::EntityManagerT::MaxLiveEntities;
    for (uint32_t First = 1; First <= Cap + 1000;)
    {
        NetDataT Packet;
        for (int i = 0; i < 40; i++, First++)   // as many as one packet holds
        {
            const ArrayT<char> B = BaseLine(First);
            for (unsigned long k = 0; k < B.Size(); k++) Packet.WriteByte(B[k]);
        }
        Hand(Packet.Data);
    }

    ArrayT<uint32_t> IDs;
    Loader.Last->GetEntityManager().ListEntityIDs(IDs);
    EXPECT_EQ(IDs.Size(), Cap);

    // A new baseline of a live entity still replaces it.
    Hand(BaseLine(OwnID, Vector3T<double>(5.0, 0.0, 0.0)));
    EXPECT_EQ(Loader.Entity(OwnID)->State.Origin.x, 5.0);

    unsigned Refusals = 0;
    while (const char* Text = DequeueString())
        Refusals += std::string(Text).find("the baselines of further entities") != std::string::npos;
    EXPECT_EQ(Refusals, 1u) << "said once, not per baseline";
}

TEST_F(HostileServerTest, AFloodOfBadRecordsIsReportedALineASecondAndTheClientPlaysOn)
{
    EnterGame();
    const uint32_t UnknownType = 200;   // the test game makes no entity of it

    // 25 frames of 0.04 seconds, each with a packet of 40 records: baselines of a type the game
    // does not know, then a frame whose deltas name entities that do not exist.
    auto Append = [](NetDataT& Packet, const ArrayT<char>& Msg) {
        for (unsigned long k = 0; k < Msg.Size(); k++) Packet.WriteByte(Msg[k]);
    };
    for (uint32_t Frame = 1; Frame <= 25; Frame++)
    {
        NetDataT Packet;
        for (uint32_t i = 0; i < 20; i++) Append(Packet, BaseLine(100 + 20 * Frame + i, Vector3T<double>(), UnknownType));
        Msg::SC1_ServerFrameT{ Frame, 0 }.Write(Packet);
        for (uint32_t i = 0; i < 20; i++)
        {
            Msg::SC1_EntityDeltaT Delta;
            Delta.EntityID = 1000 + i;
            Delta.Write(Packet);
        }
        Send({}, Packet.Data);
        Client.Update(0.04f);
        Client.Render(0.04f);
    }

    // The first line of each kind, then nothing within the second.
    EXPECT_EQ(Count("Cannot create entity"), 1u);
    EXPECT_EQ(Count("EntityID>=EngineEntities.Size()\n(EntityID==1000, EngineEntities.Size()==0)\n"), 1u);
    EXPECT_EQ(Count("CLIENT INFO: CurrentFrame (1 0) invalid, requesting baseline message.\n"), 1u);
    EXPECT_EQ(Count("CLIENT INFO"), 2u);

    // A second later the next line of a kind says how many were held back.
    Client.Update(1.0f);
    Send({}, BaseLine(99, Vector3T<double>(), UnknownType));
    Client.Update(0.04f);
    Client.Render(0.04f);
    EXPECT_EQ(Count("unknown type ID '200' (WorldFileIndex 4294967295, MapFileIndex 4294967295)!\n(499 more like this were held back)\n"), 1u);

    // The client plays on: its own entity comes, and it keeps sending its commands.
    while (Server.TryReceive()) {}
    Send({}, BaseLine(OwnID, Vector3T<double>(1.0, 2.0, 3.0)));
    Client.Update(0.04f);
    ASSERT_NE(InGame().GetWorld()->GetOwnEntityState(true), nullptr);
    EXPECT_EQ(InGame().GetWorld()->GetOwnEntityState(false)->Origin.y, 2.0);
    EXPECT_EQ(Client.GetStateID(), ClientStateT::InGame);
    EXPECT_TRUE(Server.TryReceive().has_value());
}

TEST_F(HostileServerTest, FloodsOfChatLeavingPlayersAndRemoteRepliesPassABurstThenFourLinesASecond)
{
    EnterGame();

    // 50 frames of 0.04 seconds, each with 20 chat lines and 20 players leaving in one packet and
    // 19 remote console replies, as many datagrams as the client reads in a frame.
    NetDataT Reply;
    Msg::WriteConnectionlessHeader(Reply, 0);
    Msg::SC0_RemoteReplyT{ "pong\n" }.Write(Reply);
    for (int Frame = 0; Frame < 50; Frame++)
    {
        NetDataT Packet;
        for (int i = 0; i < 20; i++)
        {
            Msg::SC1_ChatTextT{ "Ann: spam" }.Write(Packet);
            Msg::SC1_ClientLeftT{ 5, "Timed out!" }.Write(Packet);
        }
        Send({}, Packet.Data);
        for (int i = 0; i < 19; i++) Server.SendTo(Reply, ClientPort());
        Client.Update(0.04f);
    }

    // A burst of 32 lines of each, then one each quarter of a second of the two seconds.
    for (const char* Line : { "Ann: spam\n", "Client with EntityID 5 has left the game. Reason: Timed out!\n", "pong\n" })
    {
        EXPECT_GE(Count(Line), 32u) << Line;
        EXPECT_LE(Count(Line), 32u + 9u) << Line;
    }
    EXPECT_EQ(InGame().GetChatScrollInfo().GetLine(uint8_t(InGame().GetChatScrollInfo().GetNrOfLines() - 1)), "Ann: spam");

    // After a quiet while the next line passes and says how many were held back.
    Client.Update(1.0f);
    Send({}, Msg::ToBytes(Msg::SC1_ChatTextT{ "Ann: hello" }));
    Client.Update(0.04f);
    EXPECT_EQ(Count("Ann: hello\n("), 1u);
    EXPECT_EQ(Client.GetStateID(), ClientStateT::InGame);
}

TEST_F(HostileServerTest, NonFiniteOriginsOfTheOwnEntityAreShownWithoutHarm)
{
    EnterGame();
    const double Inf = std::numeric_limits<double>::infinity();
    Hand(BaseLine(OwnID, Vector3T<double>(std::numeric_limits<double>::quiet_NaN(), -Inf, Inf)));
    ASSERT_NE(InGame().GetWorld()->GetOwnEntityState(true), nullptr);

    Client.Render(0.05f);
    Client.Update(0.05f);
    Client.Render(0.05f);
    EXPECT_EQ(Client.GetStateID(), ClientStateT::InGame);
}

TEST_F(HostileServerTest, UnknownMessageTypesAreShownInTheSystemScrollerALineASecond)
{
    EnterGame();

    NetDataT Unknown;
    for (int i = 0; i < 3; i++) Unknown.WriteByte(9);
    Hand(Unknown.Data);

    const zn::ScrollInfoT& System = InGame().GetSystemScrollInfo();
    ASSERT_GT(System.GetNrOfLines(), 0u);
    EXPECT_EQ(System.GetLine(uint8_t(System.GetNrOfLines() - 1)), "WARNING: Unknown in-game message type '  9' received!");
    EXPECT_EQ(Count("WARNING: Unknown in-game message type '  9' received!\n"), 1u);

    Client.Update(1.0f);
    NetDataT Other;
    Other.WriteByte(char(200));
    Hand(Other.Data);
    EXPECT_EQ(Count("WARNING: Unknown in-game message type '200' received!\n(2 more like this were held back)\n"), 1u);
}

TEST(GraphsPositionSample, TakesFiniteCoordinatesAndSkipsTheRest)
{
    const double Inf = std::numeric_limits<double>::infinity();
    struct CaseT { double Coordinate; uint16_t Sample; };
    for (const CaseT C : { CaseT{ 400.0, 20 }, CaseT{ 10239.0, 511 }, CaseT{ 10240.0, 0 }, CaseT{ -20.0, 511 }, CaseT{ -19.0, 0 },
                           CaseT{ std::numeric_limits<double>::quiet_NaN(), 0 }, CaseT{ Inf, 0 }, CaseT{ -Inf, 0 },
                           CaseT{ 1.0e300, 0 }, CaseT{ -1.0e300, 0 } })
        EXPECT_EQ(zn::GraphsT::PositionSample(C.Coordinate), C.Sample) << C.Coordinate;
}
