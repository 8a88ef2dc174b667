// The client against the real server over the loopback network, and against a stand-in server
// that answers as a test says. Console functions run in a real interpreter; each Frame is one
// client frame of 0.05 seconds followed by one server frame on the test's clock.
#include "Client/Client.hpp"
#include "Client/ClientStateInGame.hpp"
#include "Client/ClientWorld.hpp"
#include "Client/Tests/TestClientWorld.hpp"
#include "Client/Tests/TestWindow.hpp"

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
#include "Console/Testing/SharedInterpreter.hpp"
#include "Core/Testing/ScopedOverride.hpp"
#include "GuiSys/GuiImpl.hpp"
#include "GuiSys/Tests/TestGui.hpp"
#include "MaterialSystem/RecordingRenderer/RecordingRenderer.hpp"
#include "Window/KeyboardEvent.hpp"
#include "Window/MouseEvent.hpp"

#include <gtest/gtest.h>

using zn::ClientStateT;
using zn::ClientT;
using zn::ServerT;
using zn::Testing::SharedInterpreter;
namespace Msg = zn::Msg;

namespace
{
    // The clock is global and is not reset between tests; it only moves forward, when a test adds
    // to it.
    int64_t Ticks = 0;   // milliseconds of the server's clock
    int64_t ReadTicks() { return Ticks; }
    const TimerCounterT TestCounter = { ReadTicks, 1000.0 };

    // Keeps the reported states in order, so that a test can compare the whole history and not
    // just the last state.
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
            // The server and the client load through separate loaders. The world must be known to
            // both under the same path, and Loader must have it before ChangeLevel asks for it.
            Scope.Game.AcceptedClasses = { "HumanPlayer", "info_player_start" };
            Loader.Worlds["Games/TestGame/Worlds/Arena.zw"].PlayerStarts.push_back({ Vector3T<double>(), 0 });
            Server->ChangeLevel("Arena");
            WorldLoader.Known.insert("Games/TestGame/Worlds/Arena.zw");
            Client->SetMainMenu(&Menu);
        }

        bool Run(const std::string& Command) { return ConsoleInterpreter->RunCommand(Command); }

        std::string ConnectTo(uint16_t Port) { return "connect('127.0.0.1', " + std::to_string(Port) + ")"; }

        void Frame(float ClientSeconds = 0.05f)
        {
            // The client runs first, so what it sends can reach the server within the same Frame,
            // while the server's answer is read by the client in the next one. Only the client's
            // time step can be chosen; the server's clock always moves on by 50 ms.
            Client->Update(ClientSeconds);
            Ticks += 50;
            Server->Update();
        }

        // Connects to the real server and waits until it has the client in its world.
        void Join()
        {
            // A failed ASSERT returns from Join only, not from the test that called it.
            ASSERT_TRUE(Run(ConnectTo(ServerPort)));
            for (int i = 0; i < 10 && !(Server->GetNrOfClients() == 1 && Server->GetClient(0).State == 0); i++) Frame();
            ASSERT_EQ(Client->GetStateID(), ClientStateT::InGame);
            ASSERT_EQ(Server->GetClient(0).State, zn::ClientConnectionT::Normal);
        }

        // The player entity of the client on the server.
        zn::Testing::TestEntityT& ServerPlayer() const
        {
            // The entity is looked up at each call, since a level change can replace both the
            // world and the ID. The client must have joined before.
            const uint32_t ID = Server->GetClient(0).EntityID;
            return *static_cast<zn::Testing::TestEntityT*>(Server->GetWorld()->GetGameEntity(ID));
        }

        // There is an instance only while the client is in the game, so tests call this after
        // Join.
        zn::ClientStateInGameT& InGame() const { return *zn::InGameStateInstance; }

        // Searches everything printed since the fixture was made, so a check that a text is absent
        // has to come before the step that prints it.
        bool Printed(const std::string& Text) const { return Output.GetBuffer().find(Text) != std::string::npos; }

        // The shared interpreter takes the waiting console records before the test game's own
        // variable is made: that one must never be handed over, since it goes with this test.
        ConsoleInterpreterI&                           Interpreter = SharedInterpreter();
        // Members are made in this order and destroyed in reverse. The game scope, interpreter and
        // console therefore stand before the server and the client are made, and are still there
        // when those are deleted and print or send their last messages.
        zn::Testing::TestGameScopeT                    Scope;
        const zn::ScopedOverrideT<ConsoleInterpreterI*> InterpreterScope{ ConsoleInterpreter, &Interpreter };
        zn::ConsoleStringBufferT                       Output;
        const zn::ScopedOverrideT<zn::ConsoleI*>       ConsoleScope{ zn::Console, &Output };

        const uint16_t               ServerPort = uint16_t(zn::Testing::FreeUdpPort());
        zn::InMemoryWorldLoaderT     Loader;
        NoCallbackT                  NoCallback;
        std::unique_ptr<ServerT>     Server = std::make_unique<ServerT>("TestGame", ServerPort, NoCallback, Loader, TestCounter);

        // The server already exists and holds its port when a free one is sought for the client.
        ConVarT PortNr{ "test_clPortNr", zn::Testing::FreeUdpPort(), 0, "", 0, 65535 };
        ConVarT PlayerName{ "test_PlayerName", "Kim", 0, "", nullptr };
        ConVarT ModelName{ "test_ModelName", "Trooper", 0, "", nullptr };
        RecordingMenuT           Menu;
        zn::Testing::TestWindowT            Window{ 800, 600 };
        zn::Testing::TestClientWorldLoaderT WorldLoader;
        // The client comes last because it is given the variables and the world loader above; they
        // must outlive it.
        std::unique_ptr<ClientT> Client = std::make_unique<ClientT>(ClientT::SettingsT{ PortNr, PlayerName, ModelName }, WorldLoader);
    };
}

// The console functions only ask for a change of state; the client makes the change and tells the
// menu in its next Update. That is why each step is followed by a Frame before the menu's list is
// compared.
TEST_F(ClientTest, ConnectsToTheServerAndDisconnectsReportingEachStateInTheNextFrame)
{
    EXPECT_EQ(Menu.States, StatesT{ "idle" });
    ASSERT_TRUE(Run(ConnectTo(ServerPort)));
    EXPECT_EQ(Menu.States, StatesT{ "idle" });   // not during connect

    Frame();
    EXPECT_EQ(Menu.States, (StatesT{ "idle", "connecting" }));
    EXPECT_TRUE(Printed("Connecting to 127.0.0.1:" + std::to_string(ServerPort) + "\n(timeout 8.0 seconds)...\n"));
    // A second connect fails with a message of its own for each state: here while connecting,
    // further down when connected.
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
    // One Frame is enough for both sides: the client leaves and sends its goodbye, then the server
    // reads it in the same Frame and makes the client a zombie.
    Frame();
    EXPECT_EQ(Menu.States, (StatesT{ "idle", "connecting", "ingame", "idle" }));
    EXPECT_EQ(Server->GetClient(0).State, zn::ClientConnectionT::Zombie);
    EXPECT_TRUE(Printed("Reason: He/She left the game.\n"));

    EXPECT_FALSE(Run("disconnect()"));
    EXPECT_TRUE(Printed("The client is not connected.\n"));
}

TEST_F(ClientTest, ARefusedConnectionEndsIdleWithTheServersReason)
{
    // An empty name unloads the world but leaves the server running, so it still answers the
    // request, with a refusal.
    Server->ChangeLevel("");
    ASSERT_TRUE(Run(ConnectTo(ServerPort)));
    // The request, the refusal and the change back to idle take several Updates, because an answer
    // is read one Frame later and a new state begins only in a following Update.
    for (int i = 0; i < 4; i++) Frame();

    EXPECT_EQ(Menu.States, (StatesT{ "idle", "connecting", "idle" }));
    EXPECT_TRUE(Printed("Warning: Connection denied. Reason: No world loaded on server.\n"));
}

TEST_F(ClientTest, ATakenClientPortEndsTheConnectAtTheFirstFailure)
{
    // The client is told to use the very port that the server has bound, so it cannot get its
    // socket.
    PortNr.SetValue(int(ServerPort));   // the server holds it
    ASSERT_TRUE(Run(ConnectTo(ServerPort)));
    for (int i = 0; i < 3; i++) Frame();

    // Only the last state is checked: what counts is that the client does not stay in the
    // connecting state without a socket.
    EXPECT_EQ(Menu.States.back(), "idle");
    EXPECT_TRUE(Printed("Could not obtain a client socket.\n"));
    EXPECT_FALSE(Printed("WSA fail code")) << Output.GetBuffer();
}

// The real server takes no part here and is never updated. FakeServer and Stranger answer by hand,
// which lets the test vary the two things that the client checks, the sender and the packet ID.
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
    // Gives the ID of the next connect request that FakeServer received, or -1 when nothing came
    // or it was something else. The wider type keeps -1 apart from each 32-bit ID.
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
    // The wait is brought to just below the limit of 8 seconds, and the 0.1 seconds after that
    // bring it over. The message appears at once, but the idle state needs one more Update.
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
    // Each of these answers is wrong in one way only: the first has the right sender and the old
    // ID 0, the second the current ID 1 and the wrong sender. So each of the two checks has to
    // work by itself.
    Ack(FakeServer, 0);
    Ack(Stranger, 1);
    Client->Update(0.05f);
    Client->Update(0.05f);
    EXPECT_EQ(Client->GetStateID(), ClientStateT::Connecting);
    EXPECT_TRUE(Printed("Warning: Expected incoming packet ID 1, got 0.\n"));
    EXPECT_TRUE(Printed("Warning: Received a packet from 127.0.0.1:" + std::to_string(Stranger.GetAddress().Port) +
                        " while connecting to 127.0.0.1:" + std::to_string(FakeServer.GetAddress().Port) + "\n"));

    // Sender and ID are both right now, and the same waiting attempt succeeds: the wrong answers
    // before did not end it.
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
    // The passwords differ at first, so that the refusal is seen before the command is let
    // through.
    SharedInterpreter().FindVar("sv_rc_password")->SetValue("hunter2");
    SharedInterpreter().FindVar("cl_rc_password")->SetValue("hunter");
    // The two words are joined only when the command runs. An echo of the command's text would not
    // contain "the answer", so finding it proves that the command was executed.
    ASSERT_TRUE(Run("rcon(\"Console.Print('the ' .. 'answer')\")"));
    // The first Frame takes the command to the server, and the second lets the client read the
    // reply.
    Frame();
    Frame();
    EXPECT_TRUE(Printed("Invalid password.\n"));
    EXPECT_FALSE(Printed("the answer"));

    SharedInterpreter().FindVar("cl_rc_password")->SetValue("hunter2");
    ASSERT_TRUE(Run("rcon(\"Console.Print('the ' .. 'answer')\")"));
    Frame();
    Frame();
    const std::string& Out = Output.GetBuffer();
    // Server and client print to the same buffer, so a command that ran and was answered leaves
    // the text there twice.
    const size_t First = Out.find("the answer");
    ASSERT_NE(First, std::string::npos);   // printed by the server while it ran the command,
    EXPECT_NE(Out.find("the answer", First + 1), std::string::npos);   // and by the client from the reply
    // "hunter" is also the beginning of "hunter2", so this one search covers both passwords.
    EXPECT_FALSE(Printed("hunter"));   // no password is ever shown

    // These variables belong to the interpreter that all tests share, so they are emptied again
    // for the tests that follow.
    SharedInterpreter().FindVar("sv_rc_password")->SetValue("");
    SharedInterpreter().FindVar("cl_rc_password")->SetValue("");
}

TEST_F(ClientTest, TheServersWordThatTheClientLeftEndsTheGame)
{
    Join();
    Server->ChangeLevel("");
    // The loop stops as soon as the client is idle; six Frames are the upper limit.
    for (int i = 0; i < 6 && Client->GetStateID() != ClientStateT::Idle; i++) Frame();
    EXPECT_EQ(Client->GetStateID(), ClientStateT::Idle);
    EXPECT_TRUE(Printed("has left the game. Reason: Server has been stopped (map unloaded).\n"));
}

TEST_F(ClientTest, AServerThatShutsDownSendsTheClientHomeWithTheReason)
{
    Join();
    // From here on only the client may be updated, since Frame would use the deleted server. The
    // goodbye was sent while the server was being deleted, and waits in the client's socket.
    Server.reset();
    Client->Update(0.05f);
    Client->Update(0.05f);
    EXPECT_EQ(Client->GetStateID(), ClientStateT::Idle);
    EXPECT_TRUE(Printed("has left the game. Reason: Server shut down.\n"));
}

TEST_F(ClientTest, AClientThatGoesInGameStillSaysGoodbye)
{
    Join();
    // Frame would use the deleted client, so the clock and the server are moved on by hand, just
    // as Frame does it.
    Client.reset();
    Ticks += 50;
    Server->Update();
    EXPECT_EQ(Server->GetClient(0).State, zn::ClientConnectionT::Zombie);
}

TEST_F(ClientTest, AJoinedClientLoadsTheWorldAndFollowsItsOwnEntity)
{
    // The click that may have started the game is still down while the world loads, and W is held.
    Window.Buttons    = 1;
    Window.Keys[0x11] = true;   // W
    Join();
    EXPECT_EQ(WorldLoader.Loaded, std::vector<std::string>{ "Games/TestGame/Worlds/Arena.zw" });
    ASSERT_NE(InGame().GetWorld(), nullptr);
    EXPECT_EQ(InGame().GetWorld()->GetOwnEntityID(), Server->GetClient(0).EntityID);

    // No held keys until the button has been seen up; then W walks the own entity.
    for (int i = 0; i < 4; i++) Frame();
    // W has been down all the time, so a position still at 0 shows that the held mouse button
    // keeps the keys back.
    EXPECT_EQ(ServerPlayer().State.Origin.x, 0.0);

    Window.Buttons = 0;
    for (int i = 0; i < 6; i++) Frame();
    const double ServerX = ServerPlayer().State.Origin.x;
    EXPECT_GT(ServerX, 0.0) << "the server applied the commands";
    EXPECT_EQ(std::fmod(ServerX, 1.0), 0.0) << "W alone is the bit 0x1";

    // The prediction runs ahead of the server by the commands it has not yet taken, and the
    // server's state of the own entity follows.
    const zn::GameSys::EntityStateBlockT* Predicted = InGame().GetWorld()->GetOwnEntityState(true);
    const zn::GameSys::EntityStateBlockT* FromServer = InGame().GetWorld()->GetOwnEntityState(false);
    ASSERT_NE(Predicted, nullptr);
    ASSERT_NE(FromServer, nullptr);
    EXPECT_GE(Predicted->Origin.x, ServerX);
    EXPECT_GT(FromServer->Origin.x, 0.0);
    EXPECT_LE(FromServer->Origin.x, ServerX);

    // Without W no new movement is added, so after a few Frames the server has taken all walking
    // commands and the prediction must agree with it exactly.
    Window.Keys[0x11] = false;
    for (int i = 0; i < 6; i++) Frame();
    EXPECT_EQ(InGame().GetWorld()->GetOwnEntityState(true)->Origin.x, ServerPlayer().State.Origin.x) << "caught up";
}

TEST_F(ClientTest, ALevelChangeOnTheServerLoadsTheNewWorldWithTheBaselinesOfItsPacket)
{
    // Both sides have to know the second world before the level changes, or the load would fail on
    // one of them.
    Loader.Worlds["Games/TestGame/Worlds/Other.zw"].PlayerStarts.push_back({ Vector3T<double>(), 0 });
    WorldLoader.Known.insert("Games/TestGame/Worlds/Other.zw");
    Join();
    for (int i = 0; i < 4; i++) Frame();
    // The count of loads so far lets the loop below stop at the very Frame in which the client
    // loads the new world.
    const auto Before = WorldLoader.Loaded;

    // The world change and the new world's baselines travel together: the frame that loads the
    // world has the own entity at once.
    Server->ChangeLevel("Other");
    for (int i = 0; i < 10 && WorldLoader.Loaded.size() == Before.size(); i++) Frame();
    ASSERT_EQ(WorldLoader.Loaded.size(), Before.size() + 1);
    EXPECT_EQ(WorldLoader.Loaded.back(), "Games/TestGame/Worlds/Other.zw");
    ASSERT_NE(InGame().GetWorld(), nullptr);
    EXPECT_EQ(InGame().GetWorld()->GetOwnEntityID(), Server->GetClient(0).EntityID);
    // This is checked without another Frame in between: the own entity must come from the packet
    // that named the world, not from a later one.
    EXPECT_NE(InGame().GetWorld()->GetOwnEntityState(false), nullptr);

    for (int i = 0; i < 4; i++) Frame();
    EXPECT_EQ(Server->GetClient(0).State, zn::ClientConnectionT::Normal);
    // The four Frames since then must not make the client load the same world again.
    EXPECT_EQ(WorldLoader.Loaded.size(), Before.size() + 1);
}

TEST_F(ClientTest, MouseAndKeysMakeTheNextCommandOnly)
{
    Join();

    // Mouse movement is scaled by 30: 10 units across give a heading of 300, and 5 units down give
    // a pitch of 150.
    EXPECT_TRUE(Client->HandleMouse(MouseEventT{ MouseEventT::AXIS_X, 10 }));
    EXPECT_TRUE(Client->HandleMouse(MouseEventT{ MouseEventT::AXIS_Y, 5 }));
    EXPECT_EQ(InGame().GetPlayerCommand().Heading, 300);
    EXPECT_EQ(InGame().GetPlayerCommand().Pitch, 150);
    // With the axis reversed the same 5 units count as -150, which takes the pitch from 150 back
    // to 0. The variable is shared between tests and is therefore set back below.
    SharedInterpreter().FindVar("mouseRevY")->SetValue(true);
    Client->HandleMouse(MouseEventT{ MouseEventT::AXIS_Y, 5 });
    EXPECT_EQ(InGame().GetPlayerCommand().Pitch, 0);
    SharedInterpreter().FindVar("mouseRevY")->SetValue(false);

    struct CaseT { int Key; uint32_t Keys; };
    // Each case is a key code and the command bits expected for it. Codes 0x0B and 0x52 are two
    // keys with the same effect.
    for (const CaseT C : { CaseT{ 0x0B, 0xA0000000 }, CaseT{ 0x02, 0x10000000 }, CaseT{ 0x52, 0xA0000000 }, CaseT{ 0x49, 0x90000000 },
                           CaseT{ 0x39, 0x200 } })
    {
        EXPECT_TRUE(Client->HandleKey(KeyboardEventT{ KeyboardEventT::KEY_DOWN, C.Key }));
        EXPECT_EQ(InGame().GetPlayerCommand().Keys, C.Keys) << C.Key;
        // Sending the command starts an empty one. The bits of one case would otherwise still be
        // set in the next, and the heading of 300 from above would be sent again and again.
        Frame();
        EXPECT_EQ(InGame().GetPlayerCommand().Keys, 0u) << "sent once";
        EXPECT_EQ(InGame().GetPlayerCommand().Heading, 0);
    }
    // A release is reported as not handled: these keys act once, when they are pressed.
    EXPECT_FALSE(Client->HandleKey(KeyboardEventT{ KeyboardEventT::KEY_UP, 0x39 }));
    EXPECT_TRUE(Client->HandleKey(KeyboardEventT{ KeyboardEventT::KEY_DOWN, 0x14 })) << "T without a chat GUI";
}

TEST_F(ClientTest, ChatGoesThroughTheServerAndIsShownUnchanged)
{
    Join();
    // The text is full of format characters on purpose. It passes through the server, the console
    // and the scroll lines, and would come out changed if one of them used it as a format rather
    // than as an argument.
    ASSERT_TRUE(Run("say('100% sure, %s and %d')"));
    for (int i = 0; i < 4 && InGame().GetChatScrollInfo().GetNrOfLines() == 0; i++) Frame();

    ASSERT_EQ(InGame().GetChatScrollInfo().GetNrOfLines(), 1u);
    EXPECT_EQ(InGame().GetChatScrollInfo().GetLine(0), "Kim: 100% sure, %s and %d");
    EXPECT_TRUE(Printed("Kim: 100% sure, %s and %d\n"));

    // A wrong number of arguments makes the command fail with its usage text, while six numbers
    // are accepted.
    EXPECT_FALSE(Run("showPath(1, 2, 3)"));
    EXPECT_TRUE(Printed("Usage:   showPath(Ax, Ay, Az, Bx, By, Bz)   (shows the path from A to B).\n"));
    EXPECT_TRUE(Run("showPath(1, 2, 3, 4, 5, 6)"));
}

TEST_F(ClientTest, TheInGameViewDrawsTheWorldOrSaysWhatItWaitsFor)
{
    MatSys::RecordingRendererT                     Renderer;
    // The renderer must be in place before Join, because a font gets its material in its
    // constructor and would have none otherwise. The scope ends with the test body and so puts the
    // former pointer back before the fixture deletes the client.
    const zn::ScopedOverrideT<MatSys::RendererI*> RendererScope(MatSys::Renderer, &Renderer);
    Join();
    for (int i = 0; i < 4; i++) Frame();

    WorldLoader.Passes.clear();
    Client->Render(0.0f);
    ASSERT_FALSE(WorldLoader.Passes.empty());
    // The ambient pass has to come first in the list of passes that the test world recorded.
    EXPECT_EQ(WorldLoader.Passes.front(), "ambient");

    // With the frame rate shown, a frame time of 0 counts as 0.0001 seconds.
    SharedInterpreter().FindVar("showFPS")->SetValue(true);
    Renderer.Draws.clear();
    Client->Render(0.0f);
    SharedInterpreter().FindVar("showFPS")->SetValue(false);
    bool FoundFPS = false;
    // The frame rate text is recognised by its size and place: "FPS 10000.0" has 11 characters and
    // so 44 vertices, and it stands 100 pixels from the right and 16 from the bottom of the 800 x
    // 600 window, at 700, 584. The translation is in the last column of the matrix.
    for (const MatSys::RecordedDrawT& D : Renderer.Draws)
        FoundFPS |= D.Mesh.Type == MatSys::MeshT::Quads && D.Mesh.Vertices.Size() == 4 * std::string("FPS 10000.0").size() &&
                    D.ModelToWorld.m[0][3] == 700.0f && D.ModelToWorld.m[1][3] == 584.0f;
    EXPECT_TRUE(FoundFPS);

    // Diagnostics of the world are printed and shown.
    EnqueueString("CLIENT INFO: %s\n", "something");
    Client->Render(0.02f);
    // The console gets the diagnostic with a second line break added, while the scroll line below
    // has none.
    EXPECT_TRUE(Printed("CLIENT INFO: something\n\n"));
    const zn::ScrollInfoT& System = InGame().GetSystemScrollInfo();
    EXPECT_EQ(System.GetLine(uint8_t(System.GetNrOfLines() - 1)), "CLIENT INFO: something");
}

TEST_F(ClientTest, AWorldThatFailsToLoadEndsTheConnection)
{
    // The server still has its world and accepts the client; only the client's loader no longer
    // finds it.
    WorldLoader.Known.clear();
    ASSERT_TRUE(Run(ConnectTo(ServerPort)));
    // Two loops are needed because idle is also the state at the start: waiting for idle alone
    // would end before anything had happened. The first waits until the game is entered, the
    // second until it is left.
    for (int i = 0; i < 10 && Client->GetStateID() != ClientStateT::InGame; i++) Frame();
    for (int i = 0; i < 4 && Client->GetStateID() == ClientStateT::InGame; i++) Frame();

    EXPECT_EQ(Client->GetStateID(), ClientStateT::Idle);
    EXPECT_TRUE(Printed("Warning: Unable to open Zenthra world file.\n"));
}

// A GUI's console command may replace the function that the client calls at each level start;
// the call is bounded as the GUI's own commands are, so the world is shown and the game goes on.
TEST_F(ClientTest, AnEndlessLevelStartFunctionPlantedByAGuiFailsAndTheGameGoesOn)
{
    {
        // The GUI and its environment end with this block, but the function it defined stays in
        // the shared interpreter. It has to be there before Join, since the world that loads then
        // makes the client call it.
        zn::GuiSys::Testing::GuiTestEnvT Env;
        zn::GuiSys::Testing::TestGuiManT GuiMan(Env.Renderer);
        const zn::GuiSys::GuiImplT       Gui(R"(
            gui:SetRootWindow(gui:new("WindowT", "root"))
            ci.RunCommand("function StartLevelIntroMusic() while true do end end")
        )", true);
    }

    Join();
    EXPECT_TRUE(Printed("Instruction count exceeds predefined limit (infinite loop error).\n")) << Output.GetBuffer();
    ASSERT_NE(InGame().GetWorld(), nullptr);
    // Takes the function away again, as later tests use the same interpreter and would call it at
    // each level start.
    EXPECT_TRUE(Run("StartLevelIntroMusic = nil"));

    // Walking shows that commands still go to the server and are applied after the failed call.
    Window.Keys[0x11] = true;   // W
    for (int i = 0; i < 6; i++) Frame();
    EXPECT_GT(ServerPlayer().State.Origin.x, 0.0);
}

TEST(ClientInGame, WorldNamesFromTheServerStayInsideTheGamesWorlds)
{
    zn::Testing::TestGameScopeT         Scope;
    zn::ConsoleStringBufferT            Output;
    const zn::ScopedOverrideT<zn::ConsoleI*> ConsoleScope(zn::Console, &Output);
    ConVarT                             PortNr("test_inGamePortNr", 0, 0, "", 0, 65535);
    ConVarT                             Name("test_inGameName", "Kim", 0, "", nullptr);
    zn::Testing::TestClientWorldLoaderT Loader;
    // The loader would take any name. That it is asked for none shows that the names were refused
    // before they reached it.
    Loader.AcceptAll = true;
    ClientT Client(ClientT::SettingsT{ PortNr, Name, Name }, Loader);
    // No connect takes place, so the test sets what connecting would have left behind: the
    // server's address and the in-game state.
    Client.ServerAddress = NetAddressT(127, 0, 0, 1, 9);
    Client.NextState     = ClientStateT::InGame;

    // The names try a way up and out, a subdirectory, the parent directory alone and no name at
    // all.
    for (const char* Bad : { "../../etc/passwd", "a/b", "..", "" })
    {
        // State and protocol are new for each name, so that no packet numbers or messages of one
        // case reach the next.
        zn::ClientStateInGameT State(Client);
        GameProtocol1T         ServerProtocol;
        ArrayT<ArrayT<char>>   Reliable;
        Reliable.PushBack(Msg::ToBytes(Msg::SC1_WorldInfoT{ "Fraymark", Bad, 1 }));
        NetDataT& Packet = ServerProtocol.GetTransmitData(Reliable, ArrayT<char>());
        State.HandlePacket(Packet, Client.ServerAddress);

        EXPECT_EQ(Client.NextState, ClientStateT::Idle) << Bad;
        EXPECT_EQ(State.GetWorld(), nullptr) << Bad;
        // Set back after each case, or the idle state left by one name would let the next one pass
        // without being refused.
        Client.NextState = ClientStateT::InGame;
    }
    EXPECT_TRUE(Loader.Loaded.empty());
    // The diagnostic queue outlives the test, so it is emptied here rather than leaving its texts
    // to whichever test reads it next.
    while (DequeueString()) {}
}

TEST_F(ClientTest, HeldKeysAreNotSentWhileAnotherGuiHasTheInput)
{
    Join();
    Window.Keys[0x11] = true;   // W
    {
        // A GUI manager whose input GUI is not the client's own (here: none at all).
        MatSys::RecordingRendererT       Renderer;
        zn::GuiSys::Testing::TestGuiManT GuiMan(Renderer);
        // These Frames would walk the entity if W counted, as the Frames after the block prove
        // with the same key still down.
        for (int i = 0; i < 6; i++) Frame();
        EXPECT_EQ(ServerPlayer().State.Origin.x, 0.0);
    }
    for (int i = 0; i < 6; i++) Frame();
    EXPECT_GT(ServerPlayer().State.Origin.x, 0.0) << "without other GUIs the keys count";
}

TEST(ClientInGame, TheViewSaysWhatItWaitsForUntilTheOwnEntityIsThere)
{
    zn::Testing::TestGameScopeT                    Scope;
    zn::ConsoleStringBufferT                       Output;
    const zn::ScopedOverrideT<zn::ConsoleI*>       ConsoleScope(zn::Console, &Output);
    MatSys::RecordingRendererT                     Renderer;
    const zn::ScopedOverrideT<MatSys::RendererI*> RendererScope(MatSys::Renderer, &Renderer);
    zn::Testing::TestWindowT                       Window(800, 600);
    ConVarT                                        PortNr("test_viewPortNr", 0, 0, "", 0, 65535);
    ConVarT                                        Name("test_viewName", "Kim", 0, "", nullptr);
    zn::Testing::TestClientWorldLoaderT            Loader;
    Loader.AcceptAll = true;
    ClientT Client(ClientT::SettingsT{ PortNr, Name, Name }, Loader);
    Client.ServerAddress = NetAddressT(127, 0, 0, 1, 9);
    // The state is made after the renderer and the window, which its texts need for their material
    // and their projection.
    zn::ClientStateInGameT State(Client);

    // The one text drawn, as its length and its place.
    const auto OnlyText = [&Renderer]() {
        // A single draw is expected, so the list must have been cleared since the last view. Each
        // character has four vertices, which turns the size of the mesh back into the length of
        // the text.
        EXPECT_EQ(Renderer.Draws.size(), 1u);
        const MatSys::RecordedDrawT& D = Renderer.Draws.back();
        return std::to_string(D.Mesh.Vertices.Size() / 4) + " at " + std::to_string(int(D.ModelToWorld.m[0][3])) + "," +
               std::to_string(int(D.ModelToWorld.m[1][3]));
    };

    // No packet has arrived yet, so the view has no world and names the message it is waiting for.
    State.Render(0.02f);
    EXPECT_EQ(OnlyText(), std::to_string(std::string("Waiting for SC1_WorldInfo message...").size()) + " at 5,200");

    GameProtocol1T       ServerProtocol;
    ArrayT<ArrayT<char>> Reliable;
    // The packet names a world but brings no baselines, which leaves the state between two steps:
    // the world is loaded and the own entity is not there yet.
    Reliable.PushBack(Msg::ToBytes(Msg::SC1_WorldInfoT{ "Fraymark", "Showpiece", 1 }));
    NetDataT Packet = ServerProtocol.GetTransmitData(Reliable, ArrayT<char>());   // a copy: the state sends while it loads
    State.HandlePacket(Packet, Client.ServerAddress);
    ASSERT_NE(State.GetWorld(), nullptr);
    // The path is put together from the two names in the message, the game's first and then the
    // world's.
    EXPECT_EQ(Loader.Loaded, std::vector<std::string>{ "Games/Fraymark/Worlds/Showpiece.zw" });

    // Forgets the first text, so that the next check sees only what this second view draws.
    Renderer.Draws.clear();
    State.Render(0.02f);
    EXPECT_EQ(OnlyText(), std::to_string(std::string("Receiving entity baselines...").size()) + " at 30,400");
    while (DequeueString()) {}
}
