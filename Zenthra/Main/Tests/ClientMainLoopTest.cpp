// The client's main loop against a scripted window, GUIs, client and server that write what
// happened to them into one log, with a renderer and a sound system that log their frames too.
#include "Main/ClientMainLoop.hpp"
#include "Main/EngineClient.hpp"
#include "Main/EngineGuis.hpp"
#include "Main/EngineServer.hpp"
#include "Main/EngineVars.hpp"

#include "Console/ConsoleStringBuffer.hpp"
#include "Core/Testing/TempDir.hpp"
#include "MaterialSystem/RendererState.hpp"
#include "SoundSystem/SoundSys.hpp"
#include "Window/SingleOpenGLWindow.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
    // All the fakes below append to this one string, so the order of its words is the order of the
    // calls across window, GUIs, renderer, sound, client and server.
    std::string Log;

    // One frame of the window: its events, whether it is minimised, and after how many frames
    // it reports a quit.
    struct FrameT
    {
        std::vector<KeyboardEventT> Keys;
        std::vector<MouseEventT>    Mouse;
        bool                        Minimized = false;
    };

    // HandleWindowMessages moves the script on, and the event and state methods read its front
    // frame. They may therefore be called only after it has returned false, as the queue is empty
    // once it reports the quit.
    class ScriptedWindowT final : public SingleOpenGLWindowT
    {
    public:
        explicit ScriptedWindowT(std::deque<FrameT> Frames_) : Frames(std::move(Frames_)) {}

        bool HandleWindowMessages() override
        {
            // The first call has to leave the queue alone, since its front frame has not been
            // played yet. With three frames, calls one to three return false, and the fourth
            // removes the last frame and returns true.
            if (Started) Frames.pop_front();
            Started = true;
            return Frames.empty();   // a quit once the script is done
        }

        bool GetNextKeyboardEvent(KeyboardEventT& KE) override { return Take(Frames.front().Keys, KE); }
        int  GetNextMouseEvent(MouseEventT& ME) override
        {
            // Counted before Take removes an event. Two queued events give the results 2, 1 and 0,
            // so the loop has to accept 2 as an event too and stop only at 0.
            const bool Overflowed = Frames.front().Mouse.size() == 2;   // the first of two comes after an overflow
            return Take(Frames.front().Mouse, ME) ? (Overflowed ? 2 : 1) : 0;
        }
        bool GetIsMinimized() const override { return Frames.front().Minimized; }
        void SwapBuffers() override { Log += "swap "; }

        const uint32_t* GetFrameBuffer(unsigned& Width, unsigned& Height) override
        {
            Width  = 2;
            Height = 1;
            // Never null and the same while minimised, so a screenshot can be taken in any frame.
            return Pixels;
        }

        const char* Open(const std::string&, unsigned, unsigned, char, bool) override { return nullptr; }
        void        PostQuitMessage() override {}
        unsigned    RegisterFont(int, const char*) override { return 0; }
        void        Close() override {}
        const std::string& GetTitle() const override { return Title; }
        unsigned GetWidth() const override { return 2; }
        unsigned GetHeight() const override { return 1; }
        char     GetBPP() const override { return 32; }
        bool     GetFullScreen() const override { return false; }
        const bool* GetKeyboardState() const override { return KeyState; }
        uint8_t  GetMouseButtonsState() const override { return 0; }

    private:
        // Hands out the oldest event and removes it, which is what ends the loop's polling. With
        // no event left, Event stays as it was.
        template<class T> static bool Take(std::vector<T>& Events, T& Event)
        {
            if (Events.empty()) return false;
            Event = Events.front();
            Events.erase(Events.begin());
            return true;
        }

        std::deque<FrameT> Frames;
        bool               Started = false;
        const uint32_t     Pixels[2] = { 0xFF0000FFu, 0xFF00FF00u };
        const std::string  Title = "Test";
        bool               KeyState[KeyboardEventT::NUM_KEYS] = {};
    };

    class LoggingGuisT final : public EngineGuisI
    {
    public:
        bool ConsoleExists = true;

        zn::GuiSys::GuiManI* GetGuiManager() override { return nullptr; }
        void SetUpClientGuis(const std::string&, EngineClientI&) override {}
        void CallMainMenu(const char*, const char*) override {}
        zn::GuiSys::WindowT* GetClientWindow() override { return nullptr; }
        zn::GuiSys::GuiI*    GetMainMenu() override { return nullptr; }
        // A console apart from the fixture's Printed, so text sent here does not show up in what
        // the tests compare.
        zn::ConsoleI& GetLoopConsole() override { return Console; }

        // False for good once the console was activated, since nothing here closes it again. A
        // test that needs F1 to open the console a second time needs a new object.
        bool CanActivateConsole() const override { return ConsoleExists && !ConsoleActive; }
        void ActivateConsole() override { ConsoleActive = true; Log += "console "; }

        // Writes type and key code as decimal numbers: pressing F1, code 0x3B, becomes "key0:59".
        void HandleKeyboardEvent(const KeyboardEventT& KE) override { Log += "key" + std::to_string(KE.Type) + ":" + std::to_string(KE.Key) + " "; }
        void HandleMouseEvent(const MouseEventT& ME) override { Log += "mouse" + std::to_string(ME.Type) + " "; }
        void AdvanceGuiTime(float) override { Log += "tick "; }
        void RenderGuis() override { Log += "guis "; }

    private:
        bool                     ConsoleActive = false;
        zn::ConsoleStringBufferT Console;
    };

    // Draws nothing. The words "begin" and "end" around the GUIs' entry show that the GUIs are
    // rendered inside a frame.
    class LoggingRendererT final : public MatSys::RendererStateT
    {
    public:
        bool        IsSupported() const override { return true; }
        int         GetPreferenceNr() const override { return 10; }
        bool        Initialize() override { return true; }
        void        Release() override {}
        const char* GetDescription() const override { return "logging"; }
        MatSys::RenderMaterialT* RegisterMaterial(const MaterialT*) override { return nullptr; }
        void FreeMaterial(MatSys::RenderMaterialT*) override {}
        void BeginFrame(double) override { Log += "begin "; }
        void EndFrame() override { Log += "end "; }
        void PreloadMaterials() override {}
        void SetFloatParam(int, float) override {}
        void RenderMesh(const MatSys::MeshT&) override {}
    };

    class LoggingSoundSysT final : public SoundSysI
    {
    public:
        bool    Initialize() override { return true; }
        void    Release() override {}
        bool    IsSupported() const override { return true; }
        int     GetPreferenceNr() const override { return 10; }
        SoundI* CreateSound2D(const SoundShaderT*) override { return nullptr; }
        SoundI* CreateSound3D(const SoundShaderT*) override { return nullptr; }
        void    DeleteSound(SoundI*) override {}
        bool    PlaySound(const SoundI*) override { return false; }
        void    SetMasterVolume(float) override {}
        float   GetMasterVolume() const override { return 1.0f; }
        void    UpdateListener(const Vector3T<double>&, const Vector3T<double>&, const Vector3T<float>&,
                               const Vector3T<float>&) override {}
        void    Update() override { Log += "sound "; }
    };

    class LoggingClientT final : public EngineClientI
    {
    public:
        // Lets a test act in the middle of a running loop; does nothing unless it is set.
        std::function<void()> OnFrame = [] {};
        void SetMainMenu(EngineGuisI&) override {}
        // A negative frame time gets a word of its own, so each comparison of the log also checks
        // that time does not run backwards.
        void MainLoop(float FrameTime) override { Log += FrameTime >= 0.0f ? "client " : "negative "; OnFrame(); }
    };

    class LoggingServerT final : public EngineServerI
    {
    public:
        void Update(double MaxWaitSeconds) override
        {
            // Ends the line, as the server comes last in a frame. In a run without a server, all
            // the frames stand on one line.
            Log += "server\n";
            Waits.push_back(MaxWaitSeconds);
        }
        bool IsIdle() const override { return Idle; }

        bool                Idle = false;
        std::vector<double> Waits;   // of each Update
    };

    // The run's renderer and sound system, a console that keeps what was printed, and a working
    // directory of the test's own for the screenshots.
    class ClientMainLoopTest : public testing::Test
    {
    protected:
        ClientMainLoopTest()
        {
            // The log outlives a test, so the entries of the previous one have to go.
            Log.clear();
            MatSys::Renderer = &Renderer;
            SoundSystem      = &Sound;
            PrevConsole      = zn::Console;
            zn::Console      = &Printed;
            // Has to be read before the next line changes it, since the destructor returns there.
            PrevDir          = std::filesystem::current_path();
            std::filesystem::current_path(Temp.Path());
        }

        ~ClientMainLoopTest() override
        {
            // The process leaves the temporary directory before the member Temp is destroyed.
            std::filesystem::current_path(PrevDir);
            zn::Console      = PrevConsole;
            SoundSystem      = nullptr;
            MatSys::Renderer = nullptr;
        }

        const zn::TempDirT       Temp{"zn_mainloop"};
        LoggingRendererT         Renderer;
        LoggingSoundSysT         Sound;
        LoggingGuisT             Guis;
        LoggingClientT           Client;
        LoggingServerT           Server;
        zn::ConsoleStringBufferT Printed;
        zn::ConsoleI*            PrevConsole = nullptr;
        std::filesystem::path    PrevDir;
    };

    KeyboardEventT Key(int Type, int Code) { return { Type, Code }; }

    // In the log these codes appear in decimal, 59 for F1 and 63 for F5.
    const int F1 = 0x3B;
    const int F5 = 0x3F;
}

// Fixes the order within a frame: GUI time, drawing, buffer swap, sound, client, server. Sound,
// client and server go on while the window is minimised, and the quit at the end of the script
// leaves no partial frame in the log.
TEST_F(ClientMainLoopTest, EachFrameRunsTheSubsystemsInOrderUntilTheWindowQuits)
{
    ScriptedWindowT Window({ FrameT{}, FrameT{ {}, {}, true }, FrameT{} });
    RunClientMainLoop(Window, Guis, Client, &Server);

    EXPECT_EQ(Log, "tick begin guis end swap sound client server\n"
                   "tick sound client server\n"                        // minimised: nothing drawn
                   "tick begin guis end swap sound client server\n");

    Log.clear();
    // The first window has used up its script, so the second run needs a new one.
    ScriptedWindowT Again({ FrameT{} });
    RunClientMainLoop(Again, Guis, Client, nullptr);   // a client without a local server
    EXPECT_EQ(Log, "tick begin guis end swap sound client ");
}

TEST_F(ClientMainLoopTest, QuitEndsTheLoopAtTheStartOfTheNextFrameAndIsResetAfterwards)
{
    ConVarT& Quit = GetQuitVar();
    int Frames = 0;
    // Sets the variable from within the second client frame. The script has four frames, so a
    // count that stays at 2 shows that the variable ended the loop and not the window.
    Client.OnFrame = [&] { if (++Frames == 2) Quit.SetValue(true); };

    ScriptedWindowT Window({ FrameT{}, FrameT{}, FrameT{}, FrameT{} });
    RunClientMainLoop(Window, Guis, Client, &Server);

    EXPECT_EQ(Frames, 2);
    // The variable outlives the run; left set, it would end the next loop before its first frame.
    EXPECT_FALSE(Quit.GetValueBool());
    EXPECT_GE(EngineTime.GetValueDouble(), 0.0);
}

TEST_F(ClientMainLoopTest, F1OpensTheConsoleGuiAndF5TakesAScreenshotAllElseGoesToTheGuis)
{
    const int Down = KeyboardEventT::KEY_DOWN, Up = KeyboardEventT::KEY_UP, Char = KeyboardEventT::CHARACTER;
    // Frame one mixes keys that the loop handles itself with others. Pressing F1 logs "console"
    // and pressing F5 logs nothing, but releasing them is passed on as key2:59 and key2:63, and
    // the character 'a' as key1:97. The two mouse events follow, the first of them with the
    // overflow result.
    ScriptedWindowT Window({
        FrameT{ { Key(Down, F1), Key(Up, F1), Key(Char, 'a'), Key(Down, F5), Key(Up, F5) },
                { { MouseEventT::AXIS_X, 3 }, { MouseEventT::BUTTON0, 1 } } },
        FrameT{ { Key(Down, F1) }, {}, true },   // the console is active already: F1 is an ordinary key
        FrameT{ { Key(Down, F5) }, {}, true },   // minimised: still a screenshot of the last frame buffer
    });
    RunClientMainLoop(Window, Guis, Client, nullptr);

    EXPECT_EQ(Log, "console key2:59 key1:97 key2:63 mouse200 mouse0 tick begin guis end swap sound client "
                   "key0:59 tick sound client "
                   "tick sound client ");
    // The welcome text is printed on the first opening in the process, so no test that runs before
    // this one may open the console. The file names rely on the temporary directory starting out
    // empty.
    EXPECT_EQ(Printed.GetBuffer(), "\nWelcome to the Zenthra console!\nEnter   help()   to obtain more information.\n\n"
                                   "Screenshot \"pic0000.jpg\" saved.\nScreenshot \"pic0001.jpg\" saved.\n");
    // The second F5 found pic0000.jpg already written and moved on to the next number.
    EXPECT_TRUE(std::filesystem::is_regular_file(Temp.Path() / "pic0001.jpg"));

    // Without a console GUI, F1 goes to the GUIs; the welcome text came once for the process.
    Log.clear();
    // A new object, because the console of Guis is active by now and F1 would reach the GUIs for
    // that reason alone.
    LoggingGuisT NoConsole;
    NoConsole.ConsoleExists = false;
    ScriptedWindowT Again({ FrameT{ { Key(Down, F1) }, {}, false } });
    RunClientMainLoop(Again, NoConsole, Client, nullptr);
    EXPECT_EQ(Log, "key0:59 tick begin guis end swap sound client ");
}

// An idle local server (no clients, no world) does not wait at all; a busy one at most what is
// left of the client's frame at cl_maxFPS, and not at all without a cap.
TEST_F(ClientMainLoopTest, TheLocalServerWaitsAtMostWhatIsLeftOfTheFrame)
{
    // Kept to be put back at the end, as the variable is shared with the other tests. It must not
    // be 0 here, since the limit below divides by it.
    const int Cap = ClientMaxFPS.GetValueInt();

    Server.Idle = true;
    ScriptedWindowT Idle({ FrameT{}, FrameT{} });
    RunClientMainLoop(Idle, Guis, Client, &Server);
    EXPECT_EQ(Server.Waits, (std::vector<double>{ 0.0, 0.0 }));

    Server.Idle = false;
    // Update only appends, so the waits of the idle run have to be dropped before the next ones
    // are counted.
    Server.Waits.clear();
    ScriptedWindowT Busy({ FrameT{}, FrameT{} });
    RunClientMainLoop(Busy, Guis, Client, &Server);
    ASSERT_EQ(Server.Waits.size(), 2u);
    // Only an upper limit can be checked, as the time already spent in the frame varies from run
    // to run. With a cap of 50, for example, a frame lasts 0.02 seconds and no wait may be longer.
    for (const double Wait : Server.Waits) EXPECT_LE(Wait, 1.0 / Cap);

    ClientMaxFPS.SetValue(0);
    Server.Waits.clear();
    ScriptedWindowT Free({ FrameT{} });
    RunClientMainLoop(Free, Guis, Client, &Server);
    // A cap of 0 gives no frame length to fill, so the wait is exactly 0 although the server is
    // busy.
    EXPECT_EQ(Server.Waits, std::vector<double>{ 0.0 });
    ClientMaxFPS.SetValue(Cap);
}
