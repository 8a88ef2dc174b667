// The server's behaviour towards clients that speak the protocol as it is meant.
#include "ServerFixture.hpp"

using zn::ServerT;
using zn::ClientConnectionT;
using zn::Testing::ServerTest;
using zn::Testing::TestClientT;
namespace Msg = zn::Msg;

TEST_F(ServerTest, AClientJoinsPlaysOnceItHasTheWorldAndLeaves)
{
    auto Kim = Join("Kim", false);
    ASSERT_EQ(Server->GetNrOfClients(), 1u);
    ASSERT_EQ(Kim->WorldInfos.size(), 1u);
    EXPECT_EQ(Kim->WorldInfos[0].GameName, "TestGame");
    EXPECT_EQ(Kim->WorldInfos[0].WorldName, "Arena");
    EXPECT_EQ(Kim->OwnEntityID(), Record(0).EntityID);
    EXPECT_EQ(Kim->BaseLines, 2u);   // the player start and the player, while the world still loads
    EXPECT_GT(Kim->Frames, 0u);
    EXPECT_NE(Output.GetBuffer().find("Kim joined.\n"), std::string::npos);

    // Commands count only once the client has the world.
    const auto Move = [](uint32_t Keys) { return Msg::ToBytes(Msg::CS1_PlayerCmdT{ 0.05f, Keys, 0, 0 }); };
    Kim->Send({}, { Move(3) });
    Frame();
    EXPECT_EQ(Record(0).State, ClientConnectionT::WaitingForWorldAck);
    EXPECT_EQ(Entity(Kim->OwnEntityID()).State.Origin.x, 0.0);

    Kim->Send({ Msg::ToBytes(Msg::CS1_WorldInfoReceivedT{ "Arena" }) }, { Move(5) });
    Frame();
    EXPECT_EQ(Record(0).State, ClientConnectionT::Normal);
    Frame();
    EXPECT_EQ(Entity(Kim->OwnEntityID()).State.Origin.x, 5.0);

    Kim->Send({}, { Msg::ToBytes(Msg::CS1_FrameAckT{ 4 }), Msg::ToBytes(Msg::CS1_QuitT{}) });
    Frame();
    EXPECT_EQ(Record(0).LastKnownFrameReceived, 4u);
    EXPECT_EQ(Record(0).State, ClientConnectionT::Zombie);
    EXPECT_EQ(Kim->Left, std::vector<std::string>{ std::to_string(Kim->OwnEntityID()) + ": He/She left the game." });
    EXPECT_EQ(Server->GetWorld()->GetGameEntity(Kim->OwnEntityID()), nullptr);

    // The zombie refuses the same address, and is gone after 6 seconds.
    Kim->Connect("Kim");
    Frame();
    EXPECT_EQ(Kim->Replies.back(), "nack Already listed. Wait for timeout and try again.");
    Frame(5.0);
    EXPECT_EQ(Server->GetNrOfClients(), 1u);
    Frame(1.0);
    EXPECT_EQ(Server->GetNrOfClients(), 0u);
}

TEST_F(ServerTest, ConnectionRequestsAreRefusedByTheFirstFailingCheck)
{
    TestClientT Asker(Port);
    // Handed to the server at once: the replies to the fillers below reach closed ports, and
    // the reports of that would come first in a frame.
    const auto Ask = [&](const auto& Request)
    {
        NetDataT In;
        Msg::WriteConnectionlessHeader(In, 7);
        Request.Write(In);
        Server->HandlePacket(In, Asker.Peer.GetAddress());
        Asker.Receive();
        return Asker.Replies.empty() ? std::string() : Asker.Replies.back();
    };

    EXPECT_EQ(Ask(Msg::CS0_PingT{}), "ack");
    EXPECT_EQ(Ask(Msg::CS0_InfoRequestT{}), "nack Information is not yet available!");
    EXPECT_EQ(Ask(Msg::CS0_RemoteCommandT{ "", "quit = true" }), "reply Server rcon password not set.\n");

    // Only the player name: the model name is missing.
    struct NameOnlyT
    {
        void Write(NetDataT& Out) const { Out.WriteByte(char(Msg::CS0_ConnectRequest)); Out.WriteString("Kim"); }
    };
    EXPECT_EQ(Ask(NameOnlyT{}), "nack Bad player or model name.");

    Scope.Game.AcceptedClasses = { "info_player_start" };
    EXPECT_EQ(Ask(Msg::CS0_ConnectRequestT{ "Kim", "Trooper" }), "nack Inserting human player entity failed.");
    Scope.Game.AcceptedClasses = { "HumanPlayer" };

    // 32 records from as many hosts, one of them a zombie already, fill the server.
    for (uint8_t i = 0; i < ServerT::MaxClients; i++)
    {
        NetDataT Request;
        Msg::WriteConnectionlessHeader(Request, 1);
        Msg::CS0_ConnectRequestT{ "Filler", "Trooper" }.Write(Request);
        Server->HandlePacket(Request, NetAddressT(127, 0, 1, uint8_t(2 + i), 40000));
    }
    ASSERT_EQ(Server->GetNrOfClients(), ServerT::MaxClients);
    Server->DropClient(0, "Testing.");
    EXPECT_EQ(Ask(Msg::CS0_ConnectRequestT{ "Kim", "Trooper" }), "nack Server is full.");

    // Without a world every request is refused, however full the server is.
    Server->ChangeLevel("");
    EXPECT_EQ(Ask(Msg::CS0_ConnectRequestT{ "Kim", "Trooper" }), "nack No world loaded on server.");
    EXPECT_EQ(Callback.States, (std::vector<std::string>{ "maploaded", "idle" }));
}

TEST_F(ServerTest, OnlyTheClientsOwnAddressAndPortSpeakForIt)
{
    auto Kim = Join("Kim");

    // The same messages from another port of the same host are not acted on.
    TestClientT Other(Port);
    Other.Protocol = Kim->Protocol;
    Other.Send({}, { Msg::ToBytes(Msg::CS1_QuitT{}) });
    Frame();
    EXPECT_EQ(Record(0).State, ClientConnectionT::Normal);
    EXPECT_NE(Output.GetBuffer().find("Client 127.0.0.1:"), std::string::npos);
    EXPECT_NE(Output.GetBuffer().find(" is not connected! Packet ignored!\n"), std::string::npos);

    Kim->Send({}, { Msg::ToBytes(Msg::CS1_QuitT{}) });
    Frame();
    EXPECT_EQ(Record(0).State, ClientConnectionT::Zombie);
}

TEST_F(ServerTest, ASilentClientTimesOutAndItsRecordGoesInTheNextFrame)
{
    auto Kim = Join("Kim");
    for (int i = 0; i < 12; i++) Frame(10.0);   // 120 seconds are not yet too long
    EXPECT_EQ(Record(0).State, ClientConnectionT::Normal);

    Frame(1.0);
    ASSERT_EQ(Server->GetNrOfClients(), 1u);
    EXPECT_EQ(Record(0).State, ClientConnectionT::Zombie);
    ASSERT_FALSE(Kim->Left.empty());   // told at once, although it never acknowledged a thing
    EXPECT_EQ(Kim->Left.front(), std::to_string(Kim->OwnEntityID()) + ": Timed out!");

    Frame(0.05);
    EXPECT_EQ(Server->GetNrOfClients(), 0u);
}

TEST_F(ServerTest, ChatReachesEveryConnectedClientWithTheSendersName)
{
    auto Ann = Join("Ann");
    auto Bo  = Join("Bo");

    Ann->Send({ Msg::ToBytes(Msg::CS1_ChatT{ "x" }), Msg::ToBytes(Msg::CS1_ChatT{ "100% " + std::string(1200, 'y') }) });
    Frame();
    Frame();

    const std::vector<std::string> Expected = { "Ann: x", "Ann: 100% " + std::string(1004 - 10, 'y') + "...\n" };
    EXPECT_EQ(Ann->Chats, Expected);
    EXPECT_EQ(Bo->Chats, Expected);
}

TEST_F(ServerTest, AFloodOfChatCostsLinesNotUnboundedMemory)
{
    auto Ann = Join("Ann");
    auto Bo  = Join("Bo");   // never acknowledges anything from now on

    // Each packet of Ann's is acknowledged by her own next one, so her lines go out one by one.
    const ArrayT<char> Line = Msg::ToBytes(Msg::CS1_ChatT{ std::string(1000, 'z') });
    for (int i = 0; i < 200; i++)
    {
        Ann->Send({ Line });
        Frame();
    }

    EXPECT_LE(Record(1).GameProtocol.GetUnacknowledgedReliableSize(), ServerT::MaxChatBacklog + 1400u);
    EXPECT_GT(Record(1).GameProtocol.GetUnacknowledgedReliableSize(), ServerT::MaxChatBacklog - 1400u);
    EXPECT_GT(Ann->Chats.size(), 100u);   // the client that keeps up loses nothing of its first hundred
}

TEST_F(ServerTest, PacketsLeaveAtMostEveryTwentiethOfASecond)
{
    auto Kim = Join("Kim");
    Frame(0.05);   // due now: the next one is due after 0.05 seconds again

    const unsigned Before = Kim->Packets;
    for (int i = 0; i < 6; i++) Frame(0.02);
    EXPECT_EQ(Kim->Packets - Before, 2u);   // in the third and the sixth frame
}

// Packets that arrive before the next frame is due are handled at once, without a frame, until the
// socket was read empty; frames come every 10 ms, five of them make a packet, and what the client
// acknowledges is the base of every delta after its first frame.
TEST_F(ServerTest, FramesArePacedAndEachClientGetsTwentyDeltasASecond)
{
    auto Kim = Join("Kim");
    uint32_t FrameNr = Server->GetWorld()->GetServerFrameNr();

    TestClientT Asker(Port);
    Clients.push_back(&Asker);
    Asker.SendConnectionless(Msg::CS0_PingT());
    Frame(0.003);
    EXPECT_EQ(Asker.Replies, std::vector<std::string>{ "ack" });
    EXPECT_EQ(Server->GetWorld()->GetServerFrameNr(), FrameNr);

    // Once the socket was read empty, more input waits for the frame: a stream of packets wakes
    // the server once a frame, not once a packet.
    Asker.SendConnectionless(Msg::CS0_PingT());
    Server->Update(0.0);
    Asker.Receive();
    EXPECT_EQ(Asker.Replies.size(), 1u);
    Frame(0.007);
    EXPECT_EQ(Asker.Replies, (std::vector<std::string>{ "ack", "ack" }));
    EXPECT_EQ(Server->GetWorld()->GetServerFrameNr(), ++FrameNr);
    Clients.pop_back();

    const unsigned Packets = Kim->Packets, Frames = Kim->Frames, FullFrames = Kim->FullFrames;
    for (int i = 0; i < 100; i++)
    {
        Kim->Send({}, { Msg::ToBytes(Msg::CS1_FrameAckT{ Kim->LastFrameNr }) });
        Frame(0.010);
    }
    EXPECT_EQ(Server->GetWorld()->GetServerFrameNr() - FrameNr, 100u);
    EXPECT_EQ(Kim->Packets - Packets, 20u);
    EXPECT_EQ(Kim->Frames - Frames, 20u);
    EXPECT_EQ(Kim->FullFrames - FullFrames, 0u);
}

TEST_F(ServerTest, ALevelChangeMovesTheClientsAndAnUnloadMakesThemZombies)
{
    auto Ann = Join("Ann");
    auto Bo  = Join("Bo");

    EXPECT_THROW(Server->ChangeLevel("Missing"), zn::ServerGameWorldLoaderI::LoadErrorT);
    EXPECT_EQ(Server->GetWorldName(), "Arena");   // the old world stays

    Server->ChangeLevel("Other");
    Exchange();
    ASSERT_EQ(Ann->WorldInfos.size(), 2u);
    EXPECT_EQ(Ann->WorldInfos[1].WorldName, "Other");
    EXPECT_EQ(Record(0).State, ClientConnectionT::WaitingForWorldAck);

    Ann->Send({ Msg::ToBytes(Msg::CS1_WorldInfoReceivedT{ "Arena" }) });   // a late acknowledgement of the old world
    Frame();
    EXPECT_EQ(Record(0).State, ClientConnectionT::WaitingForWorldAck);
    Ann->Send({ Msg::ToBytes(Msg::CS1_WorldInfoReceivedT{ "Other" }) });
    Frame();
    EXPECT_EQ(Record(0).State, ClientConnectionT::Normal);

    Server->ChangeLevel("");
    Exchange();
    EXPECT_EQ(Server->GetWorld(), nullptr);
    EXPECT_EQ(Server->GetWorldName(), "");
    EXPECT_EQ(Record(0).State, ClientConnectionT::Zombie);
    EXPECT_EQ(Record(1).State, ClientConnectionT::Zombie);
    EXPECT_EQ(Ann->Left.back(), std::to_string(Ann->OwnEntityID()) + ": Server has been stopped (map unloaded).");
    EXPECT_EQ(Bo->Left.back(), std::to_string(Bo->OwnEntityID()) + ": Server has been stopped (map unloaded).");

    // A world that refuses the players drops them under the entity they know.
    Server->ChangeLevel("Arena");
    auto Cy = Join("Cy");
    Scope.Game.AcceptedClasses = { "info_player_start" };
    Server->ChangeLevel("Other");
    Exchange();
    EXPECT_EQ(Cy->Left.back(), std::to_string(Cy->OwnEntityID()) + ": Inserting client entity failed.");
    EXPECT_EQ(Cy->WorldInfos.size(), 1u);
    EXPECT_EQ(Callback.States, (std::vector<std::string>{ "maploaded", "maploaded", "idle", "maploaded", "maploaded" }));
}

TEST_F(ServerTest, AClientWhosePortIsClosedIsDroppedAndDeletedAtOnce)
{
    auto Kim = Join("Kim");
    auto Bo  = Join("Bo");
    Kim->Peer.Close();

    // The report of the closed port follows the server's next packet to Kim; Bo hears of it in
    // the server's next packet to him.
    ASSERT_TRUE(FramesUntil([&] { return Server->GetNrOfClients() != 2; }));
    ASSERT_EQ(Server->GetNrOfClients(), 1u);
    EXPECT_EQ(Record(0).PlayerName, "Bo");
    EXPECT_NE(Output.GetBuffer().find("Reason: ICMP message: client port unreachable!\n"), std::string::npos);
    ASSERT_TRUE(FramesUntil([&] { return !Bo->Left.empty(); }));
    EXPECT_EQ(Bo->Left, std::vector<std::string>{ std::to_string(Kim->OwnEntityID()) + ": ICMP message: client port unreachable!" });
}

TEST_F(ServerTest, HostileInGamePacketsAreIgnoredWithoutHarm)
{
    auto Kim = Join("Kim");

    // An unknown message type ends the packet; a short command is not applied.
    NetDataT Unknown;
    Unknown.WriteByte(9);
    Kim->Send({}, { Unknown.Data });
    Kim->Send({}, { ArrayT<char>() });
    NetDataT Short;
    Short.WriteByte(char(Msg::CS1_PlayerCmd));
    Short.WriteLong(0);
    Kim->Send({}, { Short.Data });
    Frame();
    Frame();
    EXPECT_NE(Output.GetBuffer().find("WARNING: Unknown in-game message type '  9' received!\n         Sender: Kim\n"),
              std::string::npos);
    EXPECT_EQ(Record(0).State, ClientConnectionT::Normal);
    EXPECT_EQ(Entity(Kim->OwnEntityID()).State.Origin.x, 0.0);

    // An empty world name cannot be acknowledged.
    Kim->Send({ Msg::ToBytes(Msg::CS1_WorldInfoReceivedT{ "" }) });
    Frame();
    EXPECT_EQ(Record(0).State, ClientConnectionT::Zombie);
    EXPECT_EQ(Kim->Left.back(), std::to_string(Kim->OwnEntityID()) + ": Failure on world change!");
}
