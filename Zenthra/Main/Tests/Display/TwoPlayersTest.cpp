// Two players in the demo world, each in a client of its own with the classic OpenGL renderer:
// the first client's program also runs the server. Both look from one fixed place at the player
// start where they entered, and each sees the other's player model there (its own is not
// drawn); when the second walks, the first sees its model go.
#include "WindowRun.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{
    using namespace zn::Testing;

    // The trooper's suit in the start room's dim light, as against the grey floor and the red walls.
    bool IsTrooperGreen(int r, int g, int b) { return g > r && g >= b + 10; }

    // The number of trooper-green pixels and their mean column.
    struct GreenT
    {
        unsigned Count = 0;
        double   MeanX = 0.0;
    };

    GreenT FindGreen(const ShotT& Shot)
    {
        GreenT G;
        for (unsigned y = 0; y < 480; y++)
            for (unsigned x = 0; x < 640; x++)
            {
                int r, g, b;
                Shot.Get(x, y, r, g, b);
                if (!IsTrooperGreen(r, g, b)) continue;
                G.Count++;
                G.MeanX += x;
            }
        if (G.Count) G.MeanX /= G.Count;
        return G;
    }

    using TwoPlayersTest = WindowRunTest;
}

TEST_F(TwoPlayersTest, EachSeesTheOthersPlayerModelAndItMovesWhenTheOtherWalks)
{
    const pid_t First = StartClient();
    ASSERT_TRUE(StartGameThroughConsole().IsValid()) << "the first game did not start";

    // The second client: its local server only takes its remote console.
    const int   SecondConsole = FreeUdpPort(), SecondClient = FreeUdpPort();
    const pid_t Second = Start({ "-runMode", "1", "-noFS", "-clWinSizeX", "640", "-clWinSizeY", "480",
                                 "-svPort", std::to_string(SecondConsole), "-clPort", std::to_string(SecondClient),
                                 "-clPlayerName", "Bea", "-clRenderer", Modules + "MaterialSystem/RendererClassicGL",
                                 "-clSoundSystem", Modules + "SoundSystem/SoundSysVoid",
                                 "-con", "screenSuffix = 'png'; sv_rc_password = 'pw'" }, "Second");
    ASSERT_TRUE(JoinThroughConsole(SecondConsole, Port)) << "the second client did not join";
    std::this_thread::sleep_for(1s);   // in the game, drawing

    // Both look south at the first player start (240 100) from 5.8 m north of it.
    const std::string View = "cl_viewPoint = '6096 8382 1270 180 0'";
    RunRemote(View);
    RunRemote(View, SecondConsole);
    std::this_thread::sleep_for(500ms);

    const GreenT FirstSees  = FindGreen(ShootThroughConsole(Port));
    const GreenT SecondSees = FindGreen(ShootThroughConsole(SecondConsole));
    EXPECT_GT(FirstSees.Count, 300u);
    EXPECT_GT(SecondSees.Count, 300u);

    // The second player walks east for a moment: seen from the north, its model goes to the left.
    FocusProgram(true);
    Input.Key("w", true);
    Input.Flush();
    std::this_thread::sleep_for(400ms);
    Input.Key("w", false);
    Input.Flush();
    std::this_thread::sleep_for(500ms);

    const GreenT Later = FindGreen(ShootThroughConsole(Port));
    // A busy machine may let it walk out of the view: then less of it is seen, or none.
    EXPECT_TRUE(Later.Count < FirstSees.Count / 2 || Later.MeanX < FirstSees.MeanX - 30) << FirstSees.Count << " green at "
        << FirstSees.MeanX << ", later " << Later.Count << " at " << Later.MeanX;

    RunRemote("quit = true", SecondConsole);
    EXPECT_EQ(Wait(Second).ExitCode, 0);
    EndProgram();
    EXPECT_EQ(Wait(First).ExitCode, 0);
}
