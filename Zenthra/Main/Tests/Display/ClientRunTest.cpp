// Runs the real program as a client (run modes 1 and 3) with a window on the X display, in a run
// directory of its own, and talks to its local server over the loopback network.
#include "DisplayRun.hpp"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    using namespace std::chrono_literals;

    const std::string StartLine = std::string("Zenth-Engine, ") + __DATE__ + "\n";
    const std::string Archives  = "Registering archive \"Games/Fraymark/Textures/Showpiece.zip\".\n"
                                  "Registering archive \"Games/Fraymark/Textures/SkyDomes.zip\".\n";
    const std::string Modules   = "../Libs/build/linux/gcc/release/";

    std::string Request(char Type, const std::string& Body = "")
    {
        return std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x07", 8) + Type + Body;
    }

    class ClientRunTest : public zn::Testing::DisplayRunTest
    {
    protected:
        // A small window with the null renderer and the silent sound system, named as a user names
        // them (without the suffix).
        std::vector<std::string> ClientArgs(const char* RunMode, std::vector<std::string> More = {}) const
        {
            std::vector<std::string> Args = { "-runMode", RunMode, "-noFS", "-clWinSizeX", "320", "-clWinSizeY", "240",
                                              "-svPort", std::to_string(Port),
                                              "-clRenderer", Modules + "MaterialSystem/RendererVoid",
                                              "-clSoundSystem", Modules + "SoundSystem/SoundSysVoid" };
            Args.insert(Args.end(), More.begin(), More.end());
            return Args;
        }

        const int Port = zn::Testing::FreeUdpPort();
    };
}

TEST_F(ClientRunTest, TheMainLoopRunsWithALocalServerUntilQuit)
{
    const struct { const char* RunMode; const char* Initialized; } Cases[] = {
        { "1", "Fraymark initialized as client.\n" },   // client only: the local server exists all the same
        { "3", "Fraymark initialized as client and as server.\n" },
    };
    for (const auto& C : Cases)
    {
        SCOPED_TRACE(C.RunMode);
        const pid_t Client = Start(ClientArgs(C.RunMode, { "-con", "sv_rc_password = 'pw'" }));

        // The server answers from inside the client's main loop; "quit" ends the loop. During the
        // loop the console output goes into the console GUI, not to standard output.
        EXPECT_EQ(zn::Testing::AskLoopback(Port, Request(2), 20s), Request(1));
        EXPECT_EQ(zn::Testing::AskLoopback(Port, Request(5, std::string("pw\0quit = true\0", 15)), 20s),
                  Request(3, std::string(1, '\0')));

        const auto r = Wait(Client);
        EXPECT_EQ(r.ExitCode, 0);
        EXPECT_EQ(r.Out, StartLine + Archives + C.Initialized);
        EXPECT_EQ(r.Err.find("Zenth-Engine"), std::string::npos) << r.Err;   // no message box (a leak checker may report here)
    }
}

TEST_F(ClientRunTest, StopSignalsEndTheLoopInOrderWith0)
{
    for (const int Signal : { SIGINT, SIGTERM })
    {
        SCOPED_TRACE(Signal);
        std::filesystem::remove(Dir / "config_p.lua");
        const pid_t Client = Start(ClientArgs("1", { "-con", "dlg_fmPlayerName = 'Signalled'" }));
        ASSERT_EQ(zn::Testing::AskLoopback(Port, Request(2), 20s), Request(1));   // the loop runs

        kill(Client, Signal);
        const auto r = Wait(Client);
        EXPECT_EQ(r.ExitCode, 0);
        EXPECT_NE(zn::Testing::ReadFile(Dir / "config_p.lua").find("dlg_fmPlayerName = \"Signalled\"\n"), std::string::npos);
    }
}

TEST_F(ClientRunTest, ANamedRendererThatFailsIsNotReplacedByTheAutomaticChoice)
{
    const auto r = Run(ClientArgs("1", { "-clRenderer", "RendererMissing", "-con", "quit = true" }));
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, StartLine + Archives +
              "FAILED - could not load the library at RendererMissing.\n"
              "Sorry, was not able to find any renderer that is supported on your system.\n");
}

// The renderer and the sound system named as the help names them: bare, found where the
// automatic choice looks.
TEST_F(ClientRunTest, BareModuleNamesAreFoundInTheModuleDirectories)
{
    const auto r = Run({ "-runMode", "1", "-noFS", "-clWinSizeX", "320", "-clWinSizeY", "240", "-svPort", std::to_string(Port),
                         "-clRenderer", "RendererVoid", "-clSoundSystem", "SoundSysVoid", "-con", "quit = true" });
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Out, StartLine + Archives + "Fraymark initialized as client.\n");
}

TEST_F(ClientRunTest, ARunThatAFailureEndsExitsWith1)
{
    const int Taken = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in Addr{};
    Addr.sin_family = AF_INET;
    Addr.sin_port   = htons(uint16_t(Port));
    ASSERT_EQ(bind(Taken, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr)), 0);

    const struct { const char* Name; std::vector<std::string> More; const char* Out; const char* Err; } Cases[] = {
        { "no sound system", { "-clSoundSystem", "SoundSysMissing" },
          "Sorry, was not able to find any sound system that is supported on your system.\n", "" },
        { "no game module", { "-svGame", "Nope" }, "Sorry, could not load the game dll.\n", "" },
        { "the server port is taken", {}, "", "Zenth-Engine  (server init):\nUnable to obtain UDP socket on server port.\n" },
    };
    for (const auto& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        std::vector<std::string> More = C.More;
        More.insert(More.end(), { "-con", "quit = true" });
        const auto r = Run(ClientArgs("3", More));
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_NE(r.Out.find(C.Out), std::string::npos) << r.Out;
        EXPECT_NE(r.Err.find(C.Err), std::string::npos) << r.Err;
    }
    close(Taken);
}
