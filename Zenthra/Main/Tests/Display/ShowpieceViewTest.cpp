// The demo world as the real program draws it, from fixed view points set through the console:
// each screenshot, scaled down to 80 x 60, matches its committed reference image (Views/) within
// a tolerance that the software renderer's rounding (and the totem's sway) passes and a missing
// object does not.
// ZN_WRITE_VIEWS=1 writes the references anew from this run. The speaker's sound, played to
// OpenAL's wave-file device, is measured with sox near it and across the world.
#include "WindowRun.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
    using namespace zn::Testing;

    constexpr unsigned Small = 8;   // screenshot pixels per side of a reference pixel

    // A view point in map units (25.4 world units each) and degrees.
    struct ViewT
    {
        const char* Name;
        double      x, y, z, Heading, Pitch;
    };

    const ViewT Views[] = {
        { "CourtyardTerrainAndTree", 540, 440, 150, 45, 10 },
        { "Patches",                 688, 300, 80, 180, 0 },
        { "ModelMd5Totem",           580, 250, 30, 0, 0 },
        { "ModelMdlTrooper",         640, 250, 30, 0, 0 },
        { "ModelAseCrate",           700, 250, 30, 0, 0 },
        { "ModelLwoPrism",           760, 250, 30, 0, 0 },
        { "LitCorner",               300, 300, 80, 225, 20 },
        { "DarkCorner",              200, 300, 80, 135, 20 },
    };

    // The mean of each Small x Small block of the screenshot, as an 80 x 60 image.
    BitmapT ScaleDown(const ShotT& Shot)
    {
        BitmapT Out(640 / Small, 480 / Small);
        for (unsigned y = 0; y < Out.SizeY; y++)
            for (unsigned x = 0; x < Out.SizeX; x++)
            {
                int Sum[3] = { 0, 0, 0 };
                for (unsigned j = 0; j < Small; j++)
                    for (unsigned i = 0; i < Small; i++)
                    {
                        int c[3];
                        Shot.Get(x * Small + i, y * Small + j, c[0], c[1], c[2]);
                        for (int k = 0; k < 3; k++) Sum[k] += c[k];
                    }
                const int n = int(Small * Small);
                Out.SetPixel(x, y, uint8_t(Sum[0] / n), uint8_t(Sum[1] / n), uint8_t(Sum[2] / n), 255);
            }
        return Out;
    }

    // The share of pixels whose colour differs by more than 40 in some channel.
    double DifferentShare(const BitmapT& A, const BitmapT& B)
    {
        unsigned Different = 0;
        for (unsigned y = 0; y < A.SizeY; y++)
            for (unsigned x = 0; x < A.SizeX; x++)
            {
                int a[3], b[3];
                A.GetPixel(x, y, a[0], a[1], a[2]);
                B.GetPixel(x, y, b[0], b[1], b[2]);
                bool Far = false;
                for (int k = 0; k < 3; k++) Far = Far || std::abs(a[k] - b[k]) > 40;
                Different += Far;
            }
        return double(Different) / (A.SizeX * A.SizeY);
    }

    // The root mean square amplitude of samples First .. First + Count - 1 of a wave file, by sox.
    double RmsOf(const std::string& WaveFile, uintmax_t First, uintmax_t Count)
    {
        const std::string Command = "sox '" + WaveFile + "' -n trim " + std::to_string(First) + "s " + std::to_string(Count) + "s stat 2>&1";
        FILE* Pipe = popen(Command.c_str(), "r");
        if (!Pipe) return -1.0;
        char   Line[256];
        double Rms = -1.0;
        while (std::fgets(Line, sizeof(Line), Pipe))
            if (std::sscanf(Line, "RMS amplitude: %lf", &Rms) == 1) {}
        pclose(Pipe);
        return Rms;
    }

    // A number that soxi says about a wave file (-s samples, -c channels, -b bits per sample).
    uintmax_t SoxInfo(const std::string& WaveFile, const char* Option)
    {
        FILE* Pipe = popen(("soxi " + std::string(Option) + " '" + WaveFile + "' 2>/dev/null").c_str(), "r");
        if (!Pipe) return 0;
        unsigned long long n = 0;
        if (std::fscanf(Pipe, "%llu", &n) != 1) n = 0;
        pclose(Pipe);
        return n;
    }

    using ShowpieceViewTest = WindowRunTest;
}

TEST_F(ShowpieceViewTest, FixedViewsMatchTheirReferenceImages)
{
    const pid_t Program = StartClient();
    const ShotT First   = StartGameThroughConsole();
    ASSERT_TRUE(First.IsValid() && First.Count(Middle, IsBrickRed) >= 10000) << "the game did not start";

    const std::string ViewsDir = std::string(ZN_SOURCE_DIR) + "/Zenthra/Main/Tests/Display/Views/";
    const bool        Write    = std::getenv("ZN_WRITE_VIEWS") != nullptr;

    for (const ViewT& V : Views)
    {
        char Command[160];
        std::snprintf(Command, sizeof(Command), "cl_viewPoint = '%.1f %.1f %.1f %.1f %.1f'", V.x * 25.4, V.y * 25.4, V.z * 25.4, V.Heading, V.Pitch);
        RunRemote(Command);

        const ShotT Shot = ShootAfterInput();
        ASSERT_TRUE(Shot.IsValid()) << V.Name;
        const BitmapT Seen = ScaleDown(Shot);
        const std::string Reference = ViewsDir + V.Name + ".png";

        if (Write)
        {
            EXPECT_TRUE(Seen.SaveToDisk(Reference.c_str())) << Reference;
            continue;
        }
        const BitmapT Expected(Reference.c_str());
        ASSERT_EQ(Expected.SizeX, Seen.SizeX) << Reference;
        ASSERT_EQ(Expected.SizeY, Seen.SizeY) << Reference;
        EXPECT_LT(DifferentShare(Seen, Expected), 0.01) << V.Name;
        Seen.SaveToDisk((Dir / (std::string(V.Name) + ".png")).c_str());   // kept beside the run for a look
    }

    EndProgram();
    EXPECT_EQ(Wait(Program).ExitCode, 0);
}

TEST_F(ShowpieceViewTest, TheSpeakersSoundIsLouderNearItThanAcrossTheWorld)
{
    // OpenAL plays to a wave file instead of a sound card.
    const fs::path    WaveDir  = Dir / "wave";
    const std::string WaveFile = (WaveDir / "out.wav").string();
    fs::create_directories(WaveDir);
    std::ofstream(WaveDir / "alsoft.conf") << "[wave]\nfile = " << WaveFile << "\n";
    setenv("ALSOFT_CONF", (WaveDir / "alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);

    // A dedicated server, and a client that joins it through its console (no clicks to lose),
    // drawing with the silent renderer, as only its sound counts.
    const int   ClientConsole = zn::Testing::FreeUdpPort(), ClientPort = zn::Testing::FreeUdpPort();
    const pid_t Server = Start({ "-runMode", "2", "-svPort", std::to_string(Port), "-con", "sv_rc_password = 'pw'" }, "Server");
    const pid_t Client = Start({ "-runMode", "1", "-noFS", "-clWinSizeX", "320", "-clWinSizeY", "240",
                                 "-svPort", std::to_string(ClientConsole), "-clPort", std::to_string(ClientPort),
                                 "-clRenderer", Modules + "MaterialSystem/RendererVoid",
                                 "-clSoundSystem", Modules + "SoundSystem/SoundSysFmodClassic", "-con", "sv_rc_password = 'pw'" },
                               "Client");
    unsetenv("ALSOFT_CONF");
    unsetenv("ALSOFT_DRIVERS");

    ASSERT_TRUE(JoinThroughConsole(ClientConsole, Port)) << "the client did not join";
    std::this_thread::sleep_for(1s);   // in the game, drawing

    // The file grows as the sound plays: its sizes before and after two seconds at each place
    // mark what was heard there. The speaker stands in B at (840 40 80); room E is 35 m away.
    const auto Size = [&] { std::error_code e; return uintmax_t(fs::file_size(WaveFile, e)); };
    const auto SetView = [&](double x, double y, double z)
    {
        char Command[160];
        std::snprintf(Command, sizeof(Command), "cl_viewPoint = '%.1f %.1f %.1f 0 0'", x * 25.4, y * 25.4, z * 25.4);
        RunRemote(Command, ClientConsole);
    };
    uintmax_t Marks[4];
    SetView(835, 45, 80);
    std::this_thread::sleep_for(1s);
    Marks[0] = Size();
    std::this_thread::sleep_for(2s);
    Marks[1] = Size();
    SetView(860, 1420, 80);
    std::this_thread::sleep_for(1s);
    Marks[2] = Size();
    std::this_thread::sleep_for(2s);
    Marks[3] = Size();

    RunRemote("quit = true", ClientConsole);
    EXPECT_EQ(Wait(Client).ExitCode, 0);
    RunRemote("quit = true");
    EXPECT_EQ(Wait(Server).ExitCode, 0);

    // Byte positions become sample numbers behind the header of the finished file.
    const uintmax_t Samples = SoxInfo(WaveFile, "-s"), Channels = SoxInfo(WaveFile, "-c"), Bits = SoxInfo(WaveFile, "-b");
    ASSERT_GT(Samples * Channels * Bits, 0u) << WaveFile;
    const uintmax_t FrameBytes = Channels * Bits / 8;
    const uintmax_t Header     = Size() - Samples * FrameBytes;
    const auto      At         = [&](uintmax_t Byte) { return Byte > Header ? (Byte - Header) / FrameBytes : 0; };

    const double Near = RmsOf(WaveFile, At(Marks[0]), At(Marks[1]) - At(Marks[0]));
    const double Far  = RmsOf(WaveFile, At(Marks[2]), At(Marks[3]) - At(Marks[2]));
    EXPECT_GT(Near, 0.005) << "nothing heard at the speaker; marks " << Marks[0] << " " << Marks[1] << " " << Marks[2] << " " << Marks[3]
                           << ", header " << Header << ", whole file " << RmsOf(WaveFile, 0, Samples);
    EXPECT_GT(Near, 4.0 * Far) << "near " << Near << ", far " << Far;
}
