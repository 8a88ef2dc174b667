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
#include <cstdlib>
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
            // Only when it is elsewhere: setting it again sends the program focus events for
            // nothing, and the program takes mouse input only while it has the focus.
            const ::Window W = FindWindowByTitle(X, "Zenth-Engine", Newest);
            ::Window Focused = 0;
            int      Revert  = 0;
            XGetInputFocus(X, &Focused, &Revert);
            if (W && Focused != W) XSetInputFocus(X, W, RevertToParent, CurrentTime);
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
                           "-svPort", std::to_string(Port), "-clPort", std::to_string(ClientPort),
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
        // Not the default client port: another program on this machine may hold that one, and
        // then every attempt to join fails at once ("Could not obtain a client socket.").
        const int  ClientPort = zn::Testing::FreeUdpPort();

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

        // Lets the client whose local server's remote console is ConsolePort join the server at
        // ServerPort, and waits until it says it is in the game; false when it never did.
        bool JoinThroughConsole(int ConsolePort, int ServerPort) const
        {
            const std::string Packet = std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x07\x05pw\0", 12) + "connect('127.0.0.1', " +
                                       std::to_string(ServerPort) + ")" + '\0';
            const auto End = std::chrono::steady_clock::now() + 30s;
            do
            {
                std::this_thread::sleep_for(100ms);
                const std::optional<std::string> Reply = zn::Testing::AskLoopback(ConsolePort, Packet, 20s);
                if (Reply && Reply->find("already connected") != std::string::npos) return true;
            } while (std::chrono::steady_clock::now() < End);
            return false;
        }

        // Runs a command in the program's console, through the local server's remote console.
        void RunRemote(const std::string& Command, int ConsolePort = 0) const
        {
            std::string Packet("\xFF\xFF\xFF\xFF\x00\x00\x00\x07\x05pw\0", 12);
            Packet += Command;
            Packet += '\0';
            EXPECT_TRUE(zn::Testing::AskLoopback(ConsolePort ? ConsolePort : Port, Packet, 20s).has_value()) << Command;
        }

        // Starts a game as "Start game" does, but through the console, where no input gets lost:
        // loads the menu's world on the local server, joins it, and waits until the world is
        // drawn: the first screenshot with at least MinBrick pixels of the start room's brick red
        // in the middle of the window (invalid when none came within the bound).
        ShotT StartGameThroughConsole(unsigned MinBrick = 10000)
        {
            RunRemote("changeLevel(dlg_svWorldName)");
            if (!JoinThroughConsole(Port, Port))
            {
                ADD_FAILURE() << "the client did not join its own game";
                return ShotT();
            }
            const auto End = std::chrono::steady_clock::now() + 90s;
            ShotT Shot = ShootThroughConsole(Port);
            while (Shot.IsValid() && Shot.Count(Middle, IsBrickRed) < MinBrick && std::chrono::steady_clock::now() < End)
            {
                std::this_thread::sleep_for(500ms);
                Shot = ShootThroughConsole(Port);
            }
            return Shot;
        }

        // Clicks "Start game" in the main menu and waits until the world is drawn: the first
        // screenshot that shows at least MinBrick pixels of the start room's brick red in the
        // middle of the window (invalid when none came). Each step waits for what the program
        // shows, not for a time: the button lights up under the cursor before the click, and
        // the click is taken when the status line below the buttons changes ("Loading ...") or
        // the menu has gone. A motion or click that the program never saw is given again; a
        // click that was taken never is, and a world that does not come within the bound fails
        // the test.
        ShotT StartGame(unsigned MinBrick = 10000)
        {
            const ShotT Menu = Shoot(true);
            if (!Menu.IsValid()) return Menu;

            // "Start game" lies 16 to 60 units above the cursor, which starts in the middle.
            ShotT Shot;
            for (int Try = 0; Try < 3 && !(Shot.IsValid() && IsStartLit(Menu, Shot)); Try++)
            {
                FocusProgram();
                Input.Motion(0, -40);
                Input.Flush();
                Shot = ShootAfterInput();
            }
            if (!Shot.IsValid() || !IsStartLit(Menu, Shot))
            {
                ADD_FAILURE() << "the Start button did not light up under the cursor";
                return Shot;
            }

            const auto ClickEnd = std::chrono::steady_clock::now() + 40s;
            while (Shot.IsValid() && !IsClickTaken(Menu, Shot) && std::chrono::steady_clock::now() < ClickEnd)
            {
                FocusProgram();
                Input.Button(1, true);
                Input.Button(1, false);
                Input.Flush();
                Shot = ShootAfterInput();
            }
            if (Shot.IsValid() && !IsClickTaken(Menu, Shot))
            {
                ADD_FAILURE() << "the click into Start game was not taken";
                return Shot;
            }

            // Loading the world and joining it take a few frames, many more under load.
            const auto End = std::chrono::steady_clock::now() + 90s;
            while (Shot.IsValid() && Shot.Count(Middle, IsBrickRed) < MinBrick && std::chrono::steady_clock::now() < End)
            {
                std::this_thread::sleep_for(500ms);
                Shot = Shoot(false);
            }
            return Shot;
        }

        // A screenshot of a frame drawn after the program has taken the input given before: F5
        // comes after the input, but a screenshot in the frame that takes both shows the frame
        // before, so the second of two is taken.
        ShotT ShootAfterInput()
        {
            const ShotT First = Shoot(false);
            return First.IsValid() ? Shoot(false) : First;
        }

        // Whether the Start button's face is lit in Shot, against the menu as it was first shown.
        static bool IsStartLit(const ShotT& Menu, const ShotT& Shot)
        {
            int r0 = 0, g0 = 0, b0 = 0, r1 = 0, g1 = 0, b1 = 0;
            Menu.Get(230, 212, r0, g0, b0);
            Shot.Get(230, 212, r1, g1, b1);
            return b1 > b0 + 30;
        }

        // Whether Shot shows the answer to the click: the menu's status line changed, or the
        // world is drawn in place of the menu.
        static bool IsClickTaken(const ShotT& Menu, const ShotT& Shot)
        {
            unsigned Changed = 0;
            for (unsigned y = StatusLine.y1; y < StatusLine.y2; y++)
                for (unsigned x = StatusLine.x1; x < StatusLine.x2; x++)
                {
                    int r0 = 0, g0 = 0, b0 = 0, r1 = 0, g1 = 0, b1 = 0;
                    Menu.Get(x, y, r0, g0, b0);
                    Shot.Get(x, y, r1, g1, b1);
                    if (std::abs(r1 - r0) + std::abs(g1 - g0) + std::abs(b1 - b0) > 60) Changed++;
                }
            return Changed > 20;
        }

        static bool IsBrickRed(int r, int g, int b) { return r > g + 25 && r > b + 25; }
        static constexpr RectT Middle     = { 100, 100, 540, 380 };
        static constexpr RectT StatusLine = { 0, 430, 640, 460 };
    };
}

#endif
