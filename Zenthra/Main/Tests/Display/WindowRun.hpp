#ifndef ZN_MAIN_TESTS_DISPLAY_WINDOW_RUN_HPP
#define ZN_MAIN_TESTS_DISPLAY_WINDOW_RUN_HPP

// Runs the real program as a client with the classic OpenGL renderer in a 640 x 480 window on
// the X display, driven by fake input, and looks at what it draws through its own screenshots
// (F5) of the frame buffer.
#include "DisplayRun.hpp"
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

namespace zn::Testing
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

    // The top-level window on the display's root with the title Title, or 0; of several the
    // lowest, or with Newest the highest (the last one opened).
    inline ::Window FindWindowByTitle(Display* D, const char* Title, bool Newest = false)
    {
        ::Window Root = 0, Parent = 0, Found = 0;
        ::Window* Children = nullptr;
        unsigned Count = 0;
        if (!XQueryTree(D, DefaultRootWindow(D), &Root, &Parent, &Children, &Count)) return 0;
        for (unsigned i = 0; i < Count && (Newest || !Found); i++)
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

    class WindowRunTest : public zn::Testing::DisplayRunTest
    {
    protected:
        void SetUp() override
        {
            if (!Input.IsAvailable()) GTEST_SKIP() << "no X display with the XTest extension";
            DisplayRunTest::SetUp();
            ASSERT_NE(X, nullptr);
            FileMan.Mount(zn::FileSys::FILESYS_LOCAL_DIR, "", "", "");   // absolute paths, for the screenshots
        }

        // Other programs on the display may take the focus; the keys are meant for the program.
        void FocusProgram(bool Newest = false)
        {
            const ::Window W = FindWindowByTitle(X, "Zenth-Engine", Newest);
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
        pid_t StartClient(const std::string& SoundSystem = "SoundSysVoid")
        {
            return Start({ "-runMode", "3", "-noFS", "-clWinSizeX", "640", "-clWinSizeY", "480",
                           "-svPort", std::to_string(Port),
                           "-clRenderer", Modules + "MaterialSystem/RendererClassicGL",
                           "-clSoundSystem", Modules + "SoundSystem/" + SoundSystem,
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

        FakeInputT                 Input;
        zn::FileSys::FileManImplT  FileMan;
        const zn::ScopedOverrideT<zn::FileSys::FileManI*> FileManScope{ zn::FileSys::FileManager, &FileMan };
        unsigned   NextPic = 0;
        const int  Port    = zn::Testing::FreeUdpPort();

        // A screenshot that a program takes when its console sets cl_screenshot (ConsolePort:
        // the remote console of its local server); invalid when none came within 30 s.
        ShotT ShootThroughConsole(int ConsolePort)
        {
            const std::string Name = PicName(NextPic);
            RunRemote("cl_screenshot = true", ConsolePort);
            ShotT      Shot;
            const auto End = std::chrono::steady_clock::now() + 30s;
            while (!Shot.IsValid() && std::chrono::steady_clock::now() < End)
            {
                std::this_thread::sleep_for(50ms);
                if (!fs::exists(Name)) continue;
                std::this_thread::sleep_for(200ms);   // written whole
                try { Shot.Bitmap.emplace(Name.c_str()); } catch (...) {}
            }
            NextPic++;
            return Shot;
        }

        // Runs a command in the program's console, through the local server's remote console.
        void RunRemote(const std::string& Command, int ConsolePort = 0) const
        {
            std::string Packet("\xFF\xFF\xFF\xFF\x00\x00\x00\x07\x05pw\0", 12);
            Packet += Command;
            Packet += '\0';
            EXPECT_TRUE(zn::Testing::AskLoopback(ConsolePort ? ConsolePort : Port, Packet, 20s).has_value()) << Command;
        }

        // Clicks "Start game" in the main menu and waits until the world is drawn: the first
        // screenshot that shows at least MinBrick pixels of the start room's brick red in the
        // middle of the window (invalid when none came, the last one seen after 40 s).
        ShotT StartGame(unsigned MinBrick = 10000)
        {
            const ShotT Menu = Shoot(true);
            if (!Menu.IsValid()) return Menu;

            // "Start game" lies 16 to 60 units above the cursor, which starts in the middle. A
            // busy display may lose the click: it is given again only while the window still
            // shows the menu exactly as before it (a second start while loading would restart).
            FocusProgram();
            Input.Motion(0, -40);
            Input.Flush();
            std::this_thread::sleep_for(300ms);
            const ShotT Hover = Shoot(false);

            ShotT      InGame = Hover;
            const auto End    = std::chrono::steady_clock::now() + 40s;
            for (int Round = 0; InGame.IsValid() && InGame.Count(Middle, IsBrickRed) < MinBrick && std::chrono::steady_clock::now() < End; Round++)
            {
                if (Round == 0 || (Round % 6 == 0 && Hover.IsValid() && CountChanged(Hover, InGame) == 0))
                {
                    FocusProgram();
                    Input.Button(1, true);
                    Input.Button(1, false);
                    Input.Flush();
                }
                std::this_thread::sleep_for(500ms);
                InGame = Shoot(false);
            }
            return InGame;
        }

        static bool IsBrickRed(int r, int g, int b) { return r > g + 25 && r > b + 25; }

        // The number of pixels in which two screenshots differ.
        static unsigned CountChanged(const ShotT& A, const ShotT& B)
        {
            unsigned n = 0;
            for (unsigned y = 0; y < 480; y++)
                for (unsigned x = 0; x < 640; x++)
                {
                    int a[3], b[3];
                    A.Get(x, y, a[0], a[1], a[2]);
                    B.Get(x, y, b[0], b[1], b[2]);
                    n += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
                }
            return n;
        }
        static constexpr RectT Middle = { 100, 100, 540, 380 };
    };
}

#endif
