// Runs the real program as a client with the classic OpenGL renderer in a 640 x 480 window, and
// looks at what it draws through its own screenshots (F5) of the frame buffer: the game's main
// menu, and the console that F1 opens and closes over it.
#include "WindowRun.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
    using namespace std::chrono_literals;
    using namespace zn::Testing;

    bool IsTitleGold(int r, int g, int b) { return r > 150 && g > 110 && b < 140; }
    bool IsLabelWhite(int r, int g, int b) { return r > 170 && g > 170 && b > 170; }
    bool IsPromptYellow(int r, int g, int b) { return r > 150 && g > 150 && b < 140; }

    const RectT TitleArea  = { 170, 60, 470, 140 };
    const RectT StartLabel = { 224, 184, 416, 220 };
    const RectT InputLine  = { 6, 224, 80, 246 };

    using MenuRunTest = WindowRunTest;
}

TEST_F(MenuRunTest, TheMainMenuIsDrawnAndF1OpensAndClosesTheConsoleOverIt)
{
    const pid_t Program = StartClient();

    const ShotT Menu = Shoot(true);
    if (!Menu.IsValid())
    {
        EndProgram();
        const auto Result = Wait(Program);
        FAIL() << "no screenshot of the main menu\n" << Result.Out << Result.Err;
    }

    // The backdrop's gradient, the framed buttons with their labels, the title.
    int r = 0, g = 0, b = 0;
    Menu.Get(20, 460, r, g, b);
    EXPECT_GT(b, 60) << "backdrop at the bottom: " << r << " " << g << " " << b;
    EXPECT_GT(b, r);
    Menu.Get(221, 200, r, g, b);
    EXPECT_GT(r + g + b, 400) << "border of the Start button";
    Menu.Get(230, 212, r, g, b);
    EXPECT_GT(b, 60) << "face of the Start button";
    EXPECT_GT(b, r + 20);
    EXPECT_GT(Menu.Count(StartLabel, IsLabelWhite), 30u);
    const unsigned TitlePixels = Menu.Count(TitleArea, IsTitleGold);
    EXPECT_GT(TitlePixels, 100u);
    EXPECT_EQ(Menu.Count(InputLine, IsPromptYellow), 0u);

    // The console covers the upper half, title included, and shows its input line.
    Press("F1");
    const ShotT Console = ShootAfterInput();
    ASSERT_TRUE(Console.IsValid()) << "no screenshot of the console";
    EXPECT_LT(Console.Count(TitleArea, IsTitleGold), TitlePixels / 20);
    EXPECT_GT(Console.Count(InputLine, IsPromptYellow), 10u);
    Console.Get(20, 460, r, g, b);
    EXPECT_GT(b, 60) << "the lower half still shows the menu";

    // F1 goes to the open console, which closes; the menu is as it was.
    Press("F1");
    const ShotT Closed = ShootAfterInput();
    ASSERT_TRUE(Closed.IsValid()) << "no screenshot after closing the console";
    EXPECT_EQ(Closed.Count(TitleArea, IsTitleGold), TitlePixels);
    EXPECT_EQ(Closed.Count(InputLine, IsPromptYellow), 0u);

    EndProgram();
    const auto Result = Wait(Program);
    EXPECT_EQ(Result.ExitCode, 0);

    // Every script and material loaded without a word: before the loop, complaints go here.
    EXPECT_EQ(Result.Out, std::string("Zenth-Engine, ") + __DATE__ + "\n"
              "Registering archive \"Games/Fraymark/Textures/Showpiece.zip\".\n"
              "Registering archive \"Games/Fraymark/Textures/SkyDomes.zip\".\n"
              "Fraymark initialized as client and as server.\n");
}

TEST_F(MenuRunTest, TheMouseLightsUpTheButtonUnderItAndQuitEndsTheProgram)
{
    const pid_t Program = StartClient();
    const ShotT Before = Shoot(true);
    if (!Before.IsValid())
    {
        EndProgram();
        Wait(Program);
        FAIL() << "no screenshot of the main menu";
    }

    // The cursor starts in the middle of the screen; "Quit" lies 60 to 104 units below it.
    FocusProgram();
    Input.Motion(0, 80);
    Input.Flush();
    const ShotT Over = ShootAfterInput();
    ASSERT_TRUE(Over.IsValid());

    int r0 = 0, g0 = 0, b0 = 0, r1 = 0, g1 = 0, b1 = 0;
    Before.Get(230, 334, r0, g0, b0);
    Over.Get(230, 334, r1, g1, b1);
    EXPECT_GT(b1, b0 + 30) << "the Quit button under the cursor lights up";
    Before.Get(230, 212, r0, g0, b0);
    Over.Get(230, 212, r1, g1, b1);
    EXPECT_EQ(b1, b0) << "the Start button stays as it was";

    Input.Button(1, true);
    Input.Button(1, false);
    Input.Flush();
    const auto Result = Wait(Program, std::chrono::seconds(20));
    EXPECT_EQ(Result.ExitCode, 0);
}

TEST_F(MenuRunTest, StartingTheGameShowsTheDemoWorldAroundThePlayer)
{
    const pid_t Program = StartClient();

    // The local server loads the world, the client joins it and shows the room from the player
    // start: brick walls and no menu title. The world may take a few frames to come.
    const ShotT InGame = StartGame();
    ASSERT_TRUE(InGame.IsValid()) << "no screenshot of the game";
    EXPECT_GT(InGame.Count(Middle, IsBrickRed), 10000u);
    EXPECT_EQ(InGame.Count(TitleArea, IsTitleGold), 0u);

    EndProgram();
    const auto Result = Wait(Program);
    EXPECT_EQ(Result.ExitCode, 0);
}
