// Runs the real program as a dedicated server (run mode 2) in a run directory of its own, and
// talks to it over the loopback network.
#include "ProgramRun.hpp"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
    namespace fs = std::filesystem;
    using namespace std::chrono_literals;

    const std::string StartLine = std::string("Zenth-Engine, ") + __DATE__ + "\n";
    const std::string Archives  = "Registering archive \"Games/Fraymark/Textures/Showpiece.zip\".\n"
                                  "Registering archive \"Games/Fraymark/Textures/SkyDomes.zip\".\n";
    const std::string ServerUp  = Archives + "Fraymark initialized as server.\nLevel changed on server.\n";

    // A connection-less request: the mark, the packet number, the type and its body.
    std::string Request(uint32_t PacketID, char Type, const std::string& Body = "")
    {
        std::string r = "\xFF\xFF\xFF\xFF";
        for (int Shift = 24; Shift >= 0; Shift -= 8) r += char((PacketID >> Shift) & 0xFF);
        return r + Type + Body;
    }

    // The reply to a request with the packet number 7: the mark, 7, the type and its body.
    std::string Reply(char Type, const std::string& Body = "")
    {
        return Request(7, Type, Body);
    }

    // The run directory, and a port of the test's own.
    class DedicatedServerTest : public zn::Testing::ProgramRunTest
    {
    protected:
        std::vector<std::string> ServerArgs(std::vector<std::string> More = {}) const
        {
            std::vector<std::string> Args = { "-runMode", "2", "-svPort", std::to_string(Port) };
            Args.insert(Args.end(), More.begin(), More.end());
            return Args;
        }

        std::optional<std::string> Ask(const std::string& Req) const { return zn::Testing::AskLoopback(Port, Req, 20s); }

        const int Port = zn::Testing::FreeUdpPort();
    };
}

TEST_F(DedicatedServerTest, QuitFromTheCommandLineEndsTheRunBeforeTheFirstFrame)
{
    const auto r = Run(ServerArgs({ "-con", "quit = true" }));
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Out, StartLine + ServerUp);
    EXPECT_EQ(r.Err, "");
}

TEST_F(DedicatedServerTest, RunsFramesAndAnswersUntilTheRemoteConsoleSetsQuit)
{
    const pid_t Server = Start(ServerArgs({ "-con", "sv_rc_password = 'secret'" }));

    EXPECT_EQ(Ask(Request(7, 2)), Reply(1));   // ping
    EXPECT_EQ(Ask(Request(7, 4)), Reply(2, std::string("Information is not yet available!") + '\0'));
    EXPECT_EQ(Ask(Request(7, 3, std::string("Kim\0Trooper\0", 12))),
              Reply(1, std::string("Fraymark") + '\0'));   // the player enters the demo world
    EXPECT_EQ(Ask(Request(7, 5, std::string("guess\0quit = true\0", 18))), Reply(3, std::string("Invalid password.\n") + '\0'));
    EXPECT_EQ(Ask(Request(7, 5, std::string("secret\0Console.Print(string.rep('x', 2000))\0", 44))),
              Reply(3, std::string(1004, 'x') + "...\n" + '\0'));   // long output is cut to fit a reply
    EXPECT_EQ(zn::Testing::AskLoopback(Port, std::string("\xFF\xFF\xFF\xFF\x00", 5), 300ms), std::nullopt);   // too short: no reply
    EXPECT_EQ(Ask(Request(7, 2)), Reply(1));   // and the server goes on
    EXPECT_EQ(Ask(Request(7, 5, std::string("secret\0Console.Print('bye\\n') quit = true\0", 42))),
              Reply(3, std::string("bye\n") + '\0'));

    const auto r = Wait(Server);
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_NE(r.Out.find(ServerUp + "PCLP: Acknowledging inbound ping.\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("Kim joined.\n"), std::string::npos);
    EXPECT_NE(r.Out.find("Invalid password.\n"), std::string::npos);
    EXPECT_EQ(r.Out.find("secret"), std::string::npos);   // the password is never shown
    EXPECT_EQ(r.Out.substr(r.Out.size() - 4), "bye\n");
}

// Standard output goes into a file here, as into a service's log: each line is there while the
// server runs, not only when it ends.
TEST_F(DedicatedServerTest, OutputReachesAFileLineByLineWhileTheServerRuns)
{
    const pid_t Server = Start(ServerArgs({ "-con", "sv_rc_password = 'pw'" }));
    ASSERT_EQ(Ask(Request(7, 5, std::string("pw\0Console.Print('marked\\n')\0", 29))), Reply(3, std::string("marked\n") + '\0'));

    const std::string WhileRunning = zn::Testing::ReadFile(OutPath());
    EXPECT_EQ(WhileRunning.rfind(StartLine + ServerUp, 0), 0u) << WhileRunning;
    EXPECT_NE(WhileRunning.find("marked\n"), std::string::npos) << WhileRunning;

    kill(Server, SIGTERM);
    EXPECT_EQ(Wait(Server).ExitCode, 0);
}

TEST_F(DedicatedServerTest, StopSignalsEndTheRunInOrderAndSettingsAreSaved)
{
    for (const int Signal : { SIGINT, SIGTERM })
    {
        SCOPED_TRACE(Signal);
        fs::remove(Dir / "config_p.lua");

        const pid_t Server = Start(ServerArgs({ "-con", "dlg_fmPlayerName = 'Signalled'" }));
        ASSERT_EQ(Ask(Request(7, 2)), Reply(1));   // the loop runs

        kill(Server, Signal);
        const auto r = Wait(Server);
        EXPECT_EQ(r.ExitCode, 0);
        EXPECT_EQ(r.Out, StartLine + ServerUp + "PCLP: Acknowledging inbound ping.\n");
        EXPECT_NE(zn::Testing::ReadFile(Dir / "config_p.lua").find("dlg_fmPlayerName = \"Signalled\"\n"), std::string::npos);
    }
}

TEST_F(DedicatedServerTest, AWorldNameIsNeverRunAsCode)
{
    // The name is only looked up as a world file, which does not exist.
    const auto r = Run(ServerArgs({ "-svWorld", "x') os.exit(3) --", "-con", "quit = true" }));
    EXPECT_EQ(r.ExitCode, 1) << "the world is missing";
    EXPECT_EQ(r.Out, StartLine + Archives + "Fraymark initialized as server.\n"
                     "[string \"changeLevel(\"x') os.exit(3) --\")\"]:1: Unable to open Zenthra world file.\n");
    EXPECT_EQ(r.Err, "Zenth-Engine  (server init):\nInitial changeLevel() failed.\n");
}

TEST_F(DedicatedServerTest, FailuresEndTheRunInOrderWith1)
{
    const std::string NullRenderer = "../Libs/build/linux/gcc/release/MaterialSystem/RendererVoid.so";

    // A missing game module: the server never starts. The game has no materials either, so
    // the GUI manager finds no "Gui/Default".
    auto r = Run(ServerArgs({ "-svGame", "Nope", "-con", "quit = true" }));
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, StartLine + Archives +
              "Libs/MaterialSystem/MaterialManagerImpl (324): GetMaterial(\"Gui/Default\") returns NULL.\n"
              "Warning: Could not load the game DLL at Games/Nope/Code/build/linux/gcc/release/Nope.so.\n"
              "Sorry, could not load the game dll.\n");
    EXPECT_EQ(r.Err, "");

    // The server's port is taken.
    {
        const int Taken = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in Addr{};
        Addr.sin_family = AF_INET;
        Addr.sin_port   = htons(uint16_t(Port));
        ASSERT_EQ(bind(Taken, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr)), 0);

        r = Run(ServerArgs({ "-con", "quit = true" }));
        close(Taken);
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_EQ(r.Out, StartLine + Archives + "Fraymark initialized as server.\n");
        EXPECT_EQ(r.Err, "Zenth-Engine  (server init):\nUnable to obtain UDP socket on server port.\n");
    }

    // No null renderer where the engine looks for it.
    fs::remove(Temp.Path() / "Libs");
    r = Run(ServerArgs({ "-con", "quit = true" }));
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, StartLine + Archives + "FAILED - could not load the library at " + NullRenderer + ".\n");
    EXPECT_EQ(r.Err, "Zenth-Engine:\nSorry, was not able to find any renderer that is supported on your system.\n");
}
