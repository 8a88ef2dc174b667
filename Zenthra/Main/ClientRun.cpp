#include "RunModes.hpp"

#include "ClientGuiCallback.hpp"
#include "ClientMainLoop.hpp"
#include "DialogVars.hpp"
#include "EngineConsoleFunctions.hpp"
#include "EngineClient.hpp"
#include "EngineServer.hpp"
#include "EngineVars.hpp"
#include "MessageBox.hpp"
#include "RunScopes.hpp"
#include "RunSteps.hpp"

#include "Main/PluginLoading/LoadRendererDLL.hpp"
#include "Main/PluginLoading/LoadSoundSysDLL.hpp"

#include "Both/GameSys/Game.hpp"
#include "Console/Console.hpp"
#include "MaterialSystem/Renderer.hpp"
#include "MaterialSystem/TextureMap.hpp"
#include "SoundSystem/SoundSys.hpp"
#include "Window/SingleOpenGLWindow.hpp"

#include <cstring>

namespace
{
    const char* OpenWithSettings(SingleOpenGLWindowT& Window)
    {
        return Window.Open("Zenth-Engine", unsigned(dlg_clWindowSizeX.GetValueInt()), unsigned(dlg_clWindowSizeY.GetValueInt()),
                           dlg_clDisplayBPP.GetValueInt() != 0 ? 32 : 16, dlg_clFullScreen.GetValueBool());
    }

    // Opens the window with the settings, and once more with fail-safe ones (1024 x 768, 32 bits,
    // the same full-screen choice) when that fails. False after the second failure, or at once
    // when there is no display.
    bool OpenWindow(SingleOpenGLWindowT& Window)
    {
        const char* Error = OpenWithSettings(Window);
        if (!Error) return true;

        zn::Console->Print(Error);
        if (std::strcmp(Error, SingleOpenGLWindowT::NO_DISPLAY_ERROR) == 0)
        {
            zn::Console->Print("\n");
            return false;
        }
        zn::Console->Print("\nTrying again with fail-safe settings...\n");
        dlg_clWindowSizeX.SetValue(1024);
        dlg_clWindowSizeY.SetValue(768);
        dlg_clDisplayBPP.SetValue(1);

        Error = OpenWithSettings(Window);
        if (!Error) return true;

        zn::Console->Print(Error);
        zn::Console->Print("\n");
        return false;
    }

    // Closes the open window at the end of the run.
    class OpenWindowScopeT
    {
    public:
        explicit OpenWindowScopeT(SingleOpenGLWindowT& Window_) : Window(Window_) {}
        ~OpenWindowScopeT() { Window.Close(); }

        OpenWindowScopeT(const OpenWindowScopeT&) = delete;
        OpenWindowScopeT& operator=(const OpenWindowScopeT&) = delete;

    private:
        SingleOpenGLWindowT& Window;
    };

    // The chosen sound system, initialised, or the silent one when that fails; NULL (with the
    // message) when there is none at all.
    SoundSysI* StartSoundSystem(zn::ModuleT*& Module)
    {
        SoundSysI* Sound = zn::ChooseSoundSys(dlg_clDesiredSoundSystem.GetValueString(), Module);
        if (Sound) Sound = zn::InitializeSoundSys(Sound, Module);

        if (!Sound) zn::Console->Print("Sorry, was not able to find any sound system that is supported on your system.\n");
        return Sound;
    }

    // The local server and the client with its GUIs, and the main loop. The server is made in
    // both client modes; a server that cannot start (its port is taken) ends the run in order,
    // with its reason shown as the dedicated server shows it, and counts as a failed run.
    bool RunClientAndServer(const std::string& GameName, SingleOpenGLWindowT& Window, EngineGuisI& Guis)
    {
        ClientGuiCallbackT GuiCallback;

        std::unique_ptr<EngineServerI> Server;
        try
        {
            Server = MakeEngineServer(GameName, GuiCallback);
        }
        catch (const ServerInitFailureT& Failure)
        {
            ShowMessageBox("Zenth-Engine  (server init)", Failure.what(), MessageBoxKindT::Error);
            return false;
        }

        const std::unique_ptr<EngineClientI> Client = MakeEngineClient();

        Guis.SetUpClientGuis(GameName, *Client);
        Client->SetMainMenu(Guis);
        GuiCallback.SetGuis(Guis);
        GuiCallback.OnServerStateChanged("idle");

        // Until the loop ends, the console output goes where the GUIs show it. Then the console
        // comes back, the client goes, then the server, and last the callback that told the GUIs.
        const zn::ScopedOverrideT<zn::ConsoleI*> LoopConsole(zn::Console, &Guis.GetLoopConsole());
        RunClientMainLoop(Window, Guis, *Client, Server.get());
        return true;
    }
}

bool RunClient(const std::string& GameName)
{
    RegisterGameScripts(GameName);

    SingleOpenGLWindowT& Window = *SingleOpenGLWindow;
    if (!OpenWindow(Window)) return false;
    const OpenWindowScopeT WindowScope(Window);

    zn::ModuleT*       RendererModule = nullptr;
    MatSys::RendererI* Renderer       = zn::ChooseRenderer(dlg_clDesiredRenderer.GetValueString(), RendererModule);
    if (!Renderer)
    {
        zn::Console->Print("Sorry, was not able to find any renderer that is supported on your system.\n");
        return false;
    }
    const RunPluginT<MatSys::RendererI> RendererScope(MatSys::Renderer, Renderer, RendererModule);
    Renderer->Initialize();

    MatSys::TextureMapManagerI* TexMan = zn::LoadTextureMapManager(RendererModule);
    if (!TexMan)
    {
        zn::Console->Print("Could not get the TextureMapManager from the RendererDLL.\n");
        return false;
    }
    const zn::ScopedOverrideT<MatSys::TextureMapManagerI*> TexManScope(MatSys::TextureMapManager, TexMan);
    ApplyTextureDetail();

    zn::ModuleT* SoundModule = nullptr;
    SoundSysI*   Sound       = StartSoundSystem(SoundModule);
    if (!Sound) return false;
    const RunPluginT<SoundSysI> SoundScope(SoundSystem, Sound, SoundModule);
    const ConsoleFunctionObjectsScopeT ConsoleObjects;   // the music and the forced material go before both
    Sound->SetMasterVolume(float(GetInitialMasterVolumeVar().GetValueDouble()));

    const RunGameT RunGame(GameName);
    if (!RunGame.HasGame()) return false;

    const int RunMode = dlg_RunMode.GetValueInt();
    zn::GameSys::Game->Initialize((RunMode & 1) != 0, (RunMode & 2) != 0);

    return RunClientAndServer(GameName, Window, RunGame.GetGuis());
}
