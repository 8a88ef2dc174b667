// Runs the real program as a client with the classic OpenGL renderer in a 640 x 480 window, and
// looks at what it draws through its own screenshots (F5) of the frame buffer: the game's main
// menu, and the console that F1 opens and closes over it.
#include "Main/Tests/ProgramRun.hpp"
#include "Window/Tests/Display/FakeInput.hpp"

#include "Core/Bitmap/Bitmap.hpp"
#include "Core/Util/ScopedOverride.hpp"
#include "FileSys/FileManImpl.hpp"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
    using namespace std::chrono_literals;
    namespace fs = std::filesystem;

    const std::string Modules = "../Libs/build/linux/gcc/release/";

    struct RectT { unsigned x1, y1, x2, y2; };

    // Pixels of a screenshot, read as 8-bit channels.
    struct ShotT
    {
        std::optional<BitmapT> Bitmap;

        bool IsValid() const { return Bitmap && Bitmap->SizeX == 640 && Bitmap->SizeY == 480; }

        void Get(unsigned x, unsigned y, int& r, int& g, int& b) const { Bitmap->GetPixel(x, y, r, g, b); }

        template<class PredT> unsigned Count(const RectT& R, PredT Pred) const
        {
            unsigned n = 0;
            for (unsigned y = R.y1; y < R.y2; y++)
                for (unsigned x = R.x1; x < R.x2; x++)
                {
                    int r = 0, g = 0, b = 0;
                    Get(x, y, r, g, b);
                    if (Pred(r, g, b)) n++;
                }
            return n;
        }
    };

    bool IsTitleGold(int r, int g, int b) { return r > 150 && g > 110 && b < 140; }
    bool IsLabelWhite(int r, int g, int b) { return r > 170 && g > 170 && b > 170; }
    bool IsPromptYellow(int r, int g, int b) { return r > 150 && g > 150 && b < 140; }

    const RectT TitleArea  = { 170, 60, 470, 140 };
    const RectT StartLabel = { 224, 184, 416, 220 };
    const RectT InputLine  = { 6, 224, 80, 246 };

    // The top-level window on the display's root with the title Title, or 0.
    ::Window FindWindowByTitle(Display* D, const char* Title)
    {
        ::Window Root = 0, Parent = 0, Found = 0;
        ::Window* Children = nullptr;
        unsigned Count = 0;
        if (!XQueryTree(D, DefaultRootWindow(D), &Root, &Parent, &Children, &Count)) return 0;
        for (unsigned i = 0; i < Count && !Found; i++)
        {
            char* Name = nullptr;
            if (XFetchName(D, Children[i], &Name) && Name)
            {
                if (std::string(Name) == Title) Found = Children[i];
                XFree(Name);
            }
        }
        if (Children) XFree(Children);
        return Found;
    }

    class MenuRunTest : public zn::Testing::ProgramRunTest
    {
    protected:
        void SetUp() override
        {
            if (!Input.IsAvailable()) GTEST_SKIP() << "no X display with the XTest extension";
            X = XOpenDisplay(nullptr);
            ASSERT_NE(X, nullptr);
            FileMan.Mount(zn::FileSys::FILESYS_LOCAL_DIR, "", "", "");   // absolute paths, for the screenshots
        }

        void TearDown() override
        {
            if (X) XCloseDisplay(X);
        }

        // Other programs on the display may take the focus; the keys are meant for the program.
        void FocusProgram()
        {
            const ::Window W = FindWindowByTitle(X, "Zenth-Engine");
            if (W) XSetInputFocus(X, W, RevertToParent, CurrentTime);
            XSync(X, False);
        }

        std::string PicName(unsigned Nr) const
        {
            char Name[32];
            std::snprintf(Name, sizeof(Name), "pic%04u.png", Nr);
            return (Dir / Name).string();
        }

        // A screenshot of the next frame. Until the program's window has the input focus, F5 gets
        // lost, so the first one is asked for again now and then.
        ShotT Shoot(bool AskAgain)
        {
            const std::string Name = PicName(NextPic);
            ShotT Shot;
            const auto End = std::chrono::steady_clock::now() + 30s;
            auto NextAsk = std::chrono::steady_clock::now();

            while (!Shot.IsValid() && std::chrono::steady_clock::now() < End)
            {
                if (std::chrono::steady_clock::now() >= NextAsk)
                {
                    FocusProgram();
                    Input.Tap("F5");
                    Input.Flush();
                    NextAsk = AskAgain ? std::chrono::steady_clock::now() + 2s : End;
                }
                std::this_thread::sleep_for(50ms);

                if (!fs::exists(Name)) continue;
                std::this_thread::sleep_for(200ms);   // written whole
                try { Shot.Bitmap.emplace(Name.c_str()); } catch (...) {}
            }

            // A second answer to an early F5 shows the same frame; wait for it, so that it does
            // not pass for a later screenshot.
            std::this_thread::sleep_for(AskAgain ? 2500ms : 300ms);
            while (fs::exists(PicName(NextPic + 1))) NextPic++;
            NextPic++;
            return Shot;
        }

        // A key, and time for a frame that shows what it did: a screenshot in the same frame
        // would show the frame before.
        // Client and server with the classic OpenGL renderer in a window of the virtual screen's
        // size, saving screenshots as png, with a remote console password for EndProgram.
        pid_t StartClient()
        {
            return Start({ "-runMode", "3", "-noFS", "-clWinSizeX", "640", "-clWinSizeY", "480",
                           "-svPort", std::to_string(Port),
                           "-clRenderer", Modules + "MaterialSystem/RendererClassicGL",
                           "-clSoundSystem", Modules + "SoundSystem/SoundSysVoid",
                           "-con", "screenSuffix = 'png'; sv_rc_password = 'pw'" });
        }

        // Sets "quit" through the local server's remote console.
        void EndProgram() const
        {
            const std::string Command("\xFF\xFF\xFF\xFF\x00\x00\x00\x07\x05pw\0quit = true\0", 24);
            EXPECT_TRUE(zn::Testing::AskLoopback(Port, Command, 20s).has_value());
        }

        void Press(const char* Key)
        {
            FocusProgram();
            Input.Tap(Key);
            Input.Flush();
            std::this_thread::sleep_for(300ms);
        }

        Display*                   X = nullptr;
        FakeInputT                 Input;
        zn::FileSys::FileManImplT  FileMan;
        const zn::ScopedOverrideT<zn::FileSys::FileManI*> FileManScope{ zn::FileSys::FileManager, &FileMan };
        unsigned   NextPic = 0;
        const int  Port    = zn::Testing::FreeUdpPort();
    };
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
    const ShotT Console = Shoot(false);
    ASSERT_TRUE(Console.IsValid()) << "no screenshot of the console";
    EXPECT_LT(Console.Count(TitleArea, IsTitleGold), TitlePixels / 20);
    EXPECT_GT(Console.Count(InputLine, IsPromptYellow), 10u);
    Console.Get(20, 460, r, g, b);
    EXPECT_GT(b, 60) << "the lower half still shows the menu";

    // F1 goes to the open console, which closes; the menu is as it was.
    Press("F1");
    const ShotT Closed = Shoot(false);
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
    std::this_thread::sleep_for(300ms);
    const ShotT Over = Shoot(false);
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
    const ShotT Menu = Shoot(true);
    if (!Menu.IsValid())
    {
        EndProgram();
        Wait(Program);
        FAIL() << "no screenshot of the main menu";
    }

    // "Start game" lies 16 to 60 units above the cursor, which starts in the middle.
    FocusProgram();
    Input.Motion(0, -40);
    Input.Flush();
    std::this_thread::sleep_for(300ms);
    Input.Button(1, true);
    Input.Button(1, false);
    Input.Flush();

    // The local server loads the world, the client joins it and shows the room from the player
    // start: brick walls and no menu title. The world may take a few frames to come.
    const auto IsBrickRed = [](int r, int g, int b) { return r > g + 25 && r > b + 25; };
    const RectT Middle    = { 100, 100, 540, 380 };
    ShotT       InGame;
    const auto  End = std::chrono::steady_clock::now() + 20s;
    do
    {
        std::this_thread::sleep_for(500ms);
        InGame = Shoot(false);
    } while (InGame.IsValid() && InGame.Count(Middle, IsBrickRed) < 10000 && std::chrono::steady_clock::now() < End);

    ASSERT_TRUE(InGame.IsValid()) << "no screenshot of the game";
    EXPECT_GT(InGame.Count(Middle, IsBrickRed), 10000u);
    EXPECT_EQ(InGame.Count(TitleArea, IsTitleGold), 0u);

    EndProgram();
    const auto Result = Wait(Program);
    EXPECT_EQ(Result.ExitCode, 0);
}
