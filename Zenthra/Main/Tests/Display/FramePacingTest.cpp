// The real client's frame pacing, watched through its own frame counter and its CPU time: in its
// own game at the default cap, without a cap, and joined to a dedicated server. The rates are read
// from the client's own clock ("time"), so the test's own scheduling does not enter them, and
// the bounds are wide enough for a loaded machine.
#include "DisplayRun.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
    using namespace std::chrono_literals;

    const std::string Modules = "../Libs/build/linux/gcc/release/";

    std::optional<std::string> Ask(int Port, const std::string& Command) { return zn::Testing::AskRemoteConsole(Port, Command); }

    // User and system CPU seconds of the whole process, all its threads.
    double CpuSeconds(pid_t Pid)
    {
        std::ifstream In("/proc/" + std::to_string(Pid) + "/stat");
        std::string   Stat((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        std::istringstream Fields(Stat.substr(Stat.rfind(')') + 2));
        std::string Skip;
        for (int i = 0; i < 11; i++) Fields >> Skip;   // state ... cmajflt
        double UTime = 0, STime = 0;
        Fields >> UTime >> STime;
        return (UTime + STime) / double(sysconf(_SC_CLK_TCK));
    }

    struct RateT
    {
        double FramesPerSecond = 0.0;
        double CpuShare        = 0.0;   // of one core
    };

    class FramePacingTest : public zn::Testing::DisplayRunTest
    {
    protected:
        pid_t StartClient()
        {
            return Start({ "-runMode", "3", "-noFS", "-clWinSizeX", "320", "-clWinSizeY", "240",
                           "-svPort", std::to_string(LocalServer), "-clPort", std::to_string(ClientPort),
                           "-clRenderer", Modules + "MaterialSystem/RendererVoid",
                           "-clSoundSystem", Modules + "SoundSystem/SoundSysVoid", "-con", "sv_rc_password = 'pw'" },
                         "Client");
        }

        // Connects the client to the server on Port and waits until it is in the game.
        void JoinGame(int Port)
        {
            const std::string Connect = "connect('127.0.0.1', " + std::to_string(Port) + ")";
            std::optional<std::string> Reply;
            const auto End = std::chrono::steady_clock::now() + 20s;
            do
            {
                Reply = Ask(LocalServer, Connect);
                std::this_thread::sleep_for(50ms);
            } while (Reply && Reply->find("already connected") == std::string::npos && std::chrono::steady_clock::now() < End);
            ASSERT_TRUE(Reply);
            ASSERT_NE(Reply->find("The client is already connected."), std::string::npos) << *Reply;
            std::this_thread::sleep_for(500ms);   // the world arrives
        }

        // The client's frame rate over two seconds of its own clock, and its CPU share.
        RateT Measure(pid_t Client)
        {
            const auto Sample = [&](double& Frames, double& Time, double& Cpu)
            {
                const std::optional<std::string> Reply = Ask(LocalServer, "Console.Print(cl_frameCount .. ' ' .. time)");
                Cpu = CpuSeconds(Client);
                EXPECT_TRUE(Reply && std::sscanf(Reply->c_str(), "%lf %lf", &Frames, &Time) == 2) << Reply.value_or("no reply");
            };

            double Frames0 = 0, Time0 = 0, Cpu0 = 0, Frames1 = 0, Time1 = 0, Cpu1 = 0;
            Sample(Frames0, Time0, Cpu0);
            std::this_thread::sleep_for(2s);
            Sample(Frames1, Time1, Cpu1);

            RateT Rate;
            if (Time1 > Time0) Rate.FramesPerSecond = (Frames1 - Frames0) / (Time1 - Time0);
            if (Time1 > Time0) Rate.CpuShare = (Cpu1 - Cpu0) / (Time1 - Time0);
            std::printf("%.1f frames/s, %.1f %% of a core\n", Rate.FramesPerSecond, 100.0 * Rate.CpuShare);
            return Rate;
        }

        void EndProgram(pid_t Program, int Port)
        {
            EXPECT_TRUE(Ask(Port, "quit = true"));
            EXPECT_EQ(Wait(Program).ExitCode, 0);
        }

        const std::vector<int> Ports       = zn::Testing::DistinctFreeUdpPorts(3);
        const int              LocalServer = Ports[0];
        const int              ClientPort  = Ports[1];
        const int              Dedicated   = Ports[2];
    };
}

TEST_F(FramePacingTest, InItsOwnGameTheClientKeepsToTheCapAndRunsFreeWithoutIt)
{
    const pid_t Client = StartClient();
    ASSERT_TRUE(Ask(LocalServer, "changeLevel('Showpiece')"));
    JoinGame(LocalServer);

    const RateT Capped = Measure(Client);
    EXPECT_GE(Capped.FramesPerSecond, 110.0);
    EXPECT_LE(Capped.FramesPerSecond, 130.0);
    EXPECT_LT(Capped.CpuShare, 0.25);

    ASSERT_TRUE(Ask(LocalServer, "cl_maxFPS = 0; cl_vsync = false"));
    EXPECT_GT(Measure(Client).FramesPerSecond, 250.0);

    EndProgram(Client, LocalServer);
}

// Joined to another server, the idle local server no longer waits 10 ms in every frame.
TEST_F(FramePacingTest, JoinedToADedicatedServerFramesTakeNoWaitOfTheLocalServer)
{
    const pid_t Server = Start({ "-runMode", "2", "-svPort", std::to_string(Dedicated), "-con", "sv_rc_password = 'pw'" },
                               "Server");
    ASSERT_TRUE(Ask(Dedicated, ""));   // its loop runs
    const pid_t Client = StartClient();
    JoinGame(Dedicated);

    ASSERT_TRUE(Ask(LocalServer, "cl_maxFPS = 0; cl_vsync = false"));
    EXPECT_GT(Measure(Client).FramesPerSecond, 250.0);

    EndProgram(Client, LocalServer);
    EndProgram(Server, Dedicated);
}
