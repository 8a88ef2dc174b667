#include "ClientMainLoop.hpp"

#include "EngineClient.hpp"
#include "EngineGuis.hpp"
#include "EngineServer.hpp"
#include "EngineVars.hpp"
#include "FramePacer.hpp"
#include "Screenshot.hpp"
#include "StopSignals.hpp"

#include "Console/ConVar.hpp"
#include "Console/Console.hpp"
#include "Core/Util/Timer.hpp"
#include "MaterialSystem/Renderer.hpp"
#include "SoundSystem/SoundSys.hpp"
#include "Window/SingleOpenGLWindow.hpp"

#include <chrono>
#include <optional>
#include <thread>

namespace
{
    const int ScanCodeF1 = 0x3B;
    const int ScanCodeF5 = 0x3F;

    void PrintWelcomeOnce()
    {
        static bool Printed = false;   // once per process, however many runs
        if (Printed) return;
        Printed = true;

        zn::Console->Print("\n");
        zn::Console->Print("Welcome to the Zenthra console!\n");
        zn::Console->Print("Enter   help()   to obtain more information.\n");
        zn::Console->Print("\n");
    }

    void HandleKeyboard(SingleOpenGLWindowT& Window, EngineGuisI& Guis)
    {
        KeyboardEventT KE;
        while (Window.GetNextKeyboardEvent(KE))
        {
            const bool KeyDown = KE.Type == KeyboardEventT::KEY_DOWN;

            if (KeyDown && KE.Key == ScanCodeF1 && Guis.CanActivateConsole())
            {
                Guis.ActivateConsole();
                PrintWelcomeOnce();
            }
            else if (KeyDown && KE.Key == ScanCodeF5)
            {
                TakeScreenshot(Window);
            }
            else
            {
                Guis.HandleKeyboardEvent(KE);
            }
        }
    }

    // Test and demo support: setting cl_screenshot from the console takes one screenshot, as F5 does.
    ConVarT ClientScreenshot("cl_screenshot", false, 0, "Set to true to take a screenshot of the next frame, as F5 does; it is then false again.");

    void TakeAskedScreenshot(SingleOpenGLWindowT& Window)
    {
        if (!ClientScreenshot.GetValueBool()) return;
        ClientScreenshot.SetValue(false);
        TakeScreenshot(Window);
    }

    // A local server without clients and world does not wait at all; otherwise it waits at most
    // what is left of the client's frame, so that a frame costs the client's own time and the
    // pacing, not 10 ms more.
    void UpdateLocalServer(EngineServerI& Server, const FramePacerT& Pacer, int MaxFPS)
    {
        Server.Update(Server.IsIdle() ? 0.0 : Pacer.GetRemaining(MaxFPS));
    }

    // Vertical sync as the console variable asks, applied when it changes; where the driver
    // refuses it the frames are paced by the cap alone.
    void ApplyVSync(SingleOpenGLWindowT& Window, std::optional<bool>& Applied)
    {
        const bool Wanted = ClientVSync.GetValueBool();
        if (Applied == Wanted) return;
        Window.SetVSync(Wanted);
        Applied = Wanted;
    }

    void HandleMouse(SingleOpenGLWindowT& Window, EngineGuisI& Guis)
    {
        MouseEventT ME;
        while (Window.GetNextMouseEvent(ME) > 0) Guis.HandleMouseEvent(ME);   // also after an overflow
    }
}

void RunClientMainLoop(SingleOpenGLWindowT& Window, EngineGuisI& Guis, EngineClientI& Client, EngineServerI* Server)
{
    ConVarT&           Quit = GetQuitVar();
    const StopSignalsT StopSignals;   // Ctrl+C and SIGTERM end the loop as "quit" does

    TimerT              Timer;
    double              TotalTime = 0.0;
    FramePacerT         Pacer;
    std::optional<bool> VSync;   // as last applied
    double              FrameCount = 0.0;
    double              RenderTime = 0.0;

    while (!Window.HandleWindowMessages())
    {
        if (StopSignals.WasRaised()) Quit.SetValue(true);
        if (Quit.GetValueBool())
        {
            Quit.SetValue(false);
            break;
        }

        // The frame time includes the previous frame's pacing, so that the FPS display and the
        // graphs show the paced rate.
        const float FrameTime = float(Timer.GetSecondsSinceLastCall());
        TotalTime += FrameTime;
        EngineTime.SetValue(TotalTime);
        ClientFrameCount.SetValue(++FrameCount);
        ApplyVSync(Window, VSync);

        HandleKeyboard(Window, Guis);
        TakeAskedScreenshot(Window);
        HandleMouse(Window, Guis);
        Guis.AdvanceGuiTime(FrameTime);

        if (Window.GetIsMinimized())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        else
        {
            TimerT RenderTimer;
            MatSys::Renderer->BeginFrame(TotalTime);
            Guis.RenderGuis();
            MatSys::Renderer->EndFrame();
            Window.SwapBuffers();
            RenderTime += RenderTimer.GetSecondsSinceCtor();
            ClientRenderTime.SetValue(RenderTime);
        }

        SoundSystem->Update();
        Client.MainLoop(FrameTime);
        const int MaxFPS = ClientMaxFPS.GetValueInt();
        if (Server) UpdateLocalServer(*Server, Pacer, MaxFPS);
        Pacer.EndFrame(MaxFPS);
    }
}
