// The client against the real server over the loopback network, and against a stand-in server
// that answers as a test says. Console functions run in a real interpreter; each Frame is one
// client frame of 0.05 seconds followed by one server frame on the test's clock.
#include "Client/Client.hpp"

#include "Server/InMemoryGameWorld.hpp"
#include "Server/Server.hpp"

#include "Both/Network/Messages.hpp"
#include "Both/Network/Tests/FreeUdpPort.hpp"
#include "Both/Network/Tests/LoopbackPeer.hpp"
#include "Both/Tests/TestGame.hpp"
#include "Console/ConFunc.hpp"
#include "Console/ConVar.hpp"
#include "Console/Console.hpp"
#include "Console/ConsoleInterpreterImpl.hpp"
#include "Console/ConsoleStringBuffer.hpp"
#include "Core/Testing/ScopedOverride.hpp"

#include <gtest/gtest.h>

using zn::ClientStateT;
using zn::ClientT;
using zn::ServerT;
namespace Msg = zn::Msg;

namespace
{
    int64_t Ticks = 0;   // milliseconds of the server's clock
    int64_t ReadTicks() { return Ticks; }
    const TimerCounterT TestCounter = { ReadTicks, 1000.0 };

    // One interpreter for the whole program: the console functions are handed to the first one only.
    ConsoleInterpreterI& SharedInterpreter()
    {
        static ConsoleInterpreterImplT Interpreter;
        static const bool Registered = [] {
            const zn::ScopedOverrideT<ConsoleInterpreterI*> Install(ConsoleInterpreter, &Interpreter);
            ConFuncT::RegisterStaticList();
            ConVarT::RegisterStaticList();
            return true;
        }();
        (void)Registered;
        return Interpreter;
    }

    class RecordingMenuT final : public ClientT::MainMenuI
    {
    public:
        void OnClientStateChanged(const char* State) override { States.push_back(State); }
        std::vector<std::string> States;
    };

    class NoCallbackT final : public ServerT::GuiCallbackI
    {
    public:
        void OnServerStateChanged(const char*) override {}
    };

    using StatesT = std::vector<std::string>;

    class ClientTest : public testing::Test
    {
    protected:
        ClientTest()
        {
            Scope.Game.AcceptedClasses = { "HumanPlayer", "info_player_start" };
            Loader.Worlds["Games/TestGame/Worlds/Arena.zw"].PlayerStarts.push_back({ Vector3T<double>(), 0 });
            Server->ChangeLevel("Arena");
            Client->SetMainMenu(&Menu);
        }

        bool Run(const std::string& Command) { return ConsoleInterpreter->RunCommand(Command); }

        std::string ConnectTo(uint16_t Port) { return "connect('127.0.0.1', " + std::to_string(Port) + ")"; }

        void Frame(float ClientSeconds = 0.05f)
        {
            Client->Update(ClientSeconds);
            Ticks += 50;
            Server->Update();
        }

        // Connects to the real server and waits until it has the client in its world.
        void Join()
        {
            ASSERT_TRUE(Run(ConnectTo(ServerPort)));
            for (int i = 0; i < 10 && !(Server->GetNrOfClients() == 1 && Server->GetClient(0).State == 0); i++) Frame();
            ASSERT_EQ(Client->GetStateID(), ClientStateT::InGame);
            ASSERT_EQ(Server->GetClient(0).State, zn::ClientConnectionT::Normal);
        }

        bool Printed(const std::string& Text) const { return Output.GetBuffer().find(Text) != std::string::npos; }

        zn::Testing::TestGameScopeT                    Scope;
        const zn::ScopedOverrideT<ConsoleInterpreterI*> InterpreterScope{ ConsoleInterpreter, &SharedInterpreter() };
        zn::ConsoleStringBufferT                       Output;
        const zn::ScopedOverrideT<zn::ConsoleI*>       ConsoleScope{ zn::Console, &Output };

        const uint16_t               ServerPort = uint16_t(zn::Testing::FreeUdpPort());
        zn::InMemoryWorldLoaderT     Loader;
        NoCallbackT                  NoCallback;
        std::unique_ptr<ServerT>     Server = std::make_unique<ServerT>("TestGame", ServerPort, NoCallback, Loader, TestCounter);

        ConVarT PortNr{ "test_clPortNr", zn::Testing::FreeUdpPort(), 0, "", 0, 65535 };
        ConVarT PlayerName{ "test_PlayerName", "Kim", 0, "", nullptr };
        ConVarT ModelName{ "test_ModelName", "Trooper", 0, "", nullptr };
        RecordingMenuT           Menu;
        std::unique_ptr<ClientT> Client = std::make_unique<ClientT>(ClientT::SettingsT{ PortNr, PlayerName, ModelName });
    };
}

TEST_F(ClientTest, ConnectsToTheServerAndDisconnectsReportingEachStateInTheNextFrame)
{
    EXPECT_EQ(Menu.States, StatesT{ "idle" });
    ASSERT_TRUE(Run(ConnectTo(ServerPort)));
    EXPECT_EQ(Menu.States, StatesT{ "idle" });   // not during connect

    Frame();
    EXPECT_EQ(Menu.States, (StatesT{ "idle", "connecting" }));
    EXPECT_TRUE(Printed("Connecting to 127.0.0.1:" + std::to_string(ServerPort) + "\n(timeout 8.0 seconds)...\n"));
    EXPECT_FALSE(Run(ConnectTo(ServerPort)));
    EXPECT_TRUE(Printed("The client is already connecting...\n"));

    for (int i = 0; i < 10 && !(Server->GetNrOfClients() == 1 && Server->GetClient(0).State == 0); i++) Frame();
    EXPECT_EQ(Menu.States, (StatesT{ "idle", "connecting", "ingame" }));
    ASSERT_EQ(Server->GetNrOfClients(), 1u);
    EXPECT_EQ(Server->GetClient(0).PlayerName, "Kim");
    EXPECT_EQ(Server->GetClient(0).State, zn::ClientConnectionT::Normal);   // the client named the world back
    EXPECT_TRUE(Printed("Load World \"Arena\".\n"));

    EXPECT_FALSE(Run(ConnectTo(ServerPort)));
    EXPECT_TRUE(Printed("The client is already connected.\n"));

    // Leaving the game says goodbye to the server.
    ASSERT_TRUE(Run("disconnect()"));
    Frame();
    EXPECT_EQ(Menu.States, (StatesT{ "idle", "connecting", "ingame", "idle" }));
    EXPECT_EQ(Server->GetClient(0).State, zn::ClientConnectionT::Zombie);
    EXPECT_TRUE(Printed("Reason: He/She left the game.\n"));

    EXPECT_FALSE(Run("disconnect()"));
    EXPECT_TRUE(Printed("The client is not connected.\n"));
}

TEST_F(ClientTest, ARefusedConnectionEndsIdleWithTheServersReason)
{
    Server->ChangeLevel("");
    ASSERT_TRUE(Run(ConnectTo(ServerPort)));
    for (int i = 0; i < 4; i++) Frame();

    EXPECT_EQ(Menu.States, (StatesT{ "idle", "connecting", "idle" }));
    EXPECT_TRUE(Printed("Warning: Connection denied. Reason: No world loaded on server.\n"));
}

TEST_F(ClientTest, OnlyTheAnswerOfTheServerToTheCurrentRequestConnects)
{
    zn::Testing::LoopbackPeerT FakeServer, Stranger;
    const uint16_t             ClientPort = uint16_t(PortNr.GetValueInt());
    const auto Ack = [&](zn::Testing::LoopbackPeerT& From, uint32_t PacketID)
    {
        NetDataT Reply;
        Msg::WriteConnectionlessHeader(Reply, PacketID);
        Msg::SC0_ConnectAckT{ "TestGame" }.Write(Reply);
        From.SendTo(Reply, ClientPort);
    };
    const auto RequestID = [&]() -> int64_t
    {
        std::optional<NetDataT> In = FakeServer.TryReceive();
        Msg::ConnectionlessHeaderT Header;
        if (!In || !IsConnectionless(*In) || !Header.Read(*In) || Header.Type != Msg::CS0_ConnectRequest) return -1;
        return Header.PacketID;
    };

    // The first attempt gets no answer within 8 seconds.
    ASSERT_TRUE(Run(ConnectTo(FakeServer.GetAddress().Port)));
    Client->Update(0.05f);
    EXPECT_EQ(RequestID(), 0);
    Client->Update(7.9f);
    EXPECT_FALSE(Printed("No server response."));
    Client->Update(0.1f);
    EXPECT_TRUE(Printed("No server response. Please try again later.\n"));
    Client->Update(0.05f);
    EXPECT_EQ(Client->GetStateID(), ClientStateT::Idle);

    // The second attempt: a late answer to the first, and an answer from elsewhere, are ignored.
    ASSERT_TRUE(Run(ConnectTo(FakeServer.GetAddress().Port)));
    Client->Update(0.05f);
    EXPECT_EQ(RequestID(), 1);
    Ack(FakeServer, 0);
    Ack(Stranger, 1);
    Client->Update(0.05f);
    Client->Update(0.05f);
    EXPECT_EQ(Client->GetStateID(), ClientStateT::Connecting);
    EXPECT_TRUE(Printed("Warning: Expected incoming packet ID 1, got 0.\n"));
    EXPECT_TRUE(Printed("Warning: Received a packet from 127.0.0.1:" + std::to_string(Stranger.GetAddress().Port) +
                        " while connecting to 127.0.0.1:" + std::to_string(FakeServer.GetAddress().Port) + "\n"));

    Ack(FakeServer, 1);
    Client->Update(0.05f);
    Client->Update(0.05f);
    EXPECT_EQ(Client->GetStateID(), ClientStateT::InGame);
}

TEST_F(ClientTest, RemoteCommandsAreAnsweredToTheConnectedClient)
{
    ASSERT_TRUE(Run("rcon('quit = true')"));
    EXPECT_TRUE(Printed("Send failed (WSA error 10038)!\n"));   // idle: no socket

    Join();
    SharedInterpreter().FindVar("sv_rc_password")->SetValue("hunter2");
    SharedInterpreter().FindVar("cl_rc_password")->SetValue("hunter");
    ASSERT_TRUE(Run("rcon(\"Console.Print('the ' .. 'answer')\")"));
    Frame();
    Frame();
    EXPECT_TRUE(Printed("Invalid password.\n"));
    EXPECT_FALSE(Printed("the answer"));

    SharedInterpreter().FindVar("cl_rc_password")->SetValue("hunter2");
    ASSERT_TRUE(Run("rcon(\"Console.Print('the ' .. 'answer')\")"));
    Frame();
    Frame();
    const std::string& Out = Output.GetBuffer();
    const size_t First = Out.find("the answer");
    ASSERT_NE(First, std::string::npos);   // printed by the server while it ran the command,
    EXPECT_NE(Out.find("the answer", First + 1), std::string::npos);   // and by the client from the reply
    EXPECT_FALSE(Printed("hunter"));   // no password is ever shown

    SharedInterpreter().FindVar("sv_rc_password")->SetValue("");
    SharedInterpreter().FindVar("cl_rc_password")->SetValue("");
}

TEST_F(ClientTest, TheServersWordThatTheClientLeftEndsTheGame)
{
    Join();
    Server->ChangeLevel("");
    for (int i = 0; i < 6 && Client->GetStateID() != ClientStateT::Idle; i++) Frame();
    EXPECT_EQ(Client->GetStateID(), ClientStateT::Idle);
    EXPECT_TRUE(Printed("has left the game. Reason: Server has been stopped (map unloaded).\n"));
}

TEST_F(ClientTest, AClientThatGoesInGameStillSaysGoodbye)
{
    Join();
    Client.reset();
    Ticks += 50;
    Server->Update();
    EXPECT_EQ(Server->GetClient(0).State, zn::ClientConnectionT::Zombie);
}
