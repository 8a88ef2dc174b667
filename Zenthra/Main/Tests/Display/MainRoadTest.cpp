// The main road with the real program: a dedicated server loads the demo world, and a client in a
// process of its own (with a window on the X display) connects to it over the loopback network,
// enters the game and leaves it again.
#include "DisplayRun.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <thread>
#include <string>
#include <vector>

namespace
{
    using namespace std::chrono_literals;

    const std::string Modules = "../Libs/build/linux/gcc/release/";

    using zn::Testing::RemoteCommand;

    std::string RemoteReply(const std::string& Text)
    {
        return std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x07\x03", 9) + Text + '\0';
    }

    class MainRoadTest : public zn::Testing::DisplayRunTest
    {
    protected:
        // Three ports that differ: the dedicated server's, the client's own and its local server's.
        const std::vector<int> Ports       = zn::Testing::DistinctFreeUdpPorts(3);
        const int              ServerPort  = Ports[0];
        const int              ClientPort  = Ports[1];
        const int              LocalServer = Ports[2];
    };
}

// The programs' standard output is read when they have ended; the
// steps in between are seen through the remote consoles of both.
TEST_F(MainRoadTest, AClientJoinsTheDedicatedServerOnTheDemoWorldAndLeavesAgain)
{
    const pid_t Server = Start({ "-runMode", "2", "-svPort", std::to_string(ServerPort), "-con", "sv_rc_password = 'pw'" },
                               "Server");
    ASSERT_EQ(zn::Testing::AskLoopback(ServerPort, RemoteCommand(""), 20s), RemoteReply(""));   // its loop runs

    const pid_t Client = Start({ "-runMode", "1", "-noFS", "-clWinSizeX", "320", "-clWinSizeY", "240",
                                 "-svPort", std::to_string(LocalServer), "-clPort", std::to_string(ClientPort),
                                 "-clPlayerName", "Kim", "-clRenderer", Modules + "MaterialSystem/RendererVoid",
                                 "-clSoundSystem", Modules + "SoundSystem/SoundSysVoid", "-con", "sv_rc_password = 'pw'" },
                               "Client");

    // The client's console is reached through its local server's remote console: connect, then
    // ask again until the client says that it is connected (in the game) already.
    const std::string Connect = "connect('127.0.0.1', " + std::to_string(ServerPort) + ")";
    EXPECT_EQ(zn::Testing::AskLoopback(LocalServer, RemoteCommand(Connect), 20s), RemoteReply(""));

    std::optional<std::string> Reply;
    const auto End = std::chrono::steady_clock::now() + 20s;
    do
    {
        std::this_thread::sleep_for(20ms);
        Reply = zn::Testing::AskLoopback(LocalServer, RemoteCommand(Connect), 20s);
    } while (Reply && Reply->find("already connected") == std::string::npos && std::chrono::steady_clock::now() < End);
    ASSERT_TRUE(Reply);
    EXPECT_NE(Reply->find("The client is already connected."), std::string::npos) << *Reply;

    // Ending the client ends its game state, which says goodbye to the server.
    EXPECT_EQ(zn::Testing::AskLoopback(LocalServer, RemoteCommand("quit = true"), 20s), RemoteReply(""));
    const auto c = Wait(Client);
    EXPECT_EQ(c.ExitCode, 0);

    EXPECT_EQ(zn::Testing::AskLoopback(ServerPort, RemoteCommand("quit = true"), 20s), RemoteReply(""));
    const auto s = Wait(Server);
    EXPECT_EQ(s.ExitCode, 0);
    EXPECT_EQ(s.Err, "");

    // The server loaded the demo world, took the client's player into it and let it go again.
    const std::vector<std::string> Steps = {
        "Fraymark initialized as server.\nLevel changed on server.\n",
        "PCLP: Got a connection request from 127.0.0.1:" + std::to_string(ClientPort) + "\n",
        "Kim joined.\n",
        "Dropped client 0 (EntityID 3, PlayerName 'Kim'). Reason: He/She left the game.\n",   // after the speaker and the two player starts
    };
    size_t At = 0;
    for (const std::string& Step : Steps)
    {
        const size_t Found = s.Out.find(Step, At);
        ASSERT_NE(Found, std::string::npos) << Step << "\nin\n" << s.Out;
        At = Found + Step.size();
    }
    EXPECT_EQ(s.Out.find("Warning"), std::string::npos) << s.Out;
}
