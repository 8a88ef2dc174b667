/*
 * Brings up what a server needs in order of dependence: null renderer, its texture map manager,
 * game scripts, silent sound system, game. The scope objects in RunDedicatedServer are locals, so
 * an early return or the normal end undoes them in reverse order. RunServer then makes the server,
 * loads the first world through a console command and steps frames until the quit variable is set.
 * Failures are reported to the user or the console and come back as false.
 */
#include "RunModes.hpp"

#include "DialogVars.hpp"
#include "EngineConsoleFunctions.hpp"
#include "EngineServer.hpp"
#include "EngineVars.hpp"
#include "MessageBox.hpp"
#include "RunScopes.hpp"
#include "RunSteps.hpp"
#include "StopSignals.hpp"

#include "Main/PluginLoading/LoadRendererDLL.hpp"
#include "Main/PluginLoading/LoadSoundSysDLL.hpp"

#include "Both/GameSys/Game.hpp"
#include "Console/Console.hpp"
#include "Console/ConsoleInterpreter.hpp"
#include "Console/LuaStringLiteral.hpp"
#include "MaterialSystem/Renderer.hpp"
#include "MaterialSystem/TextureMap.hpp"
#include "SoundSystem/SoundSys.hpp"

namespace
{
    void ShowError(const std::string& Caption, const std::string& Text)
    {
        ShowMessageBox(Caption, Text, MessageBoxKindT::Error);
    }

    // The server's frames until "quit" is set; "quit" is false again afterwards.
    void RunServerLoop(EngineServerI& Server)
    {
        ConVarT&           Quit = GetQuitVar();
        const StopSignalsT StopSignals;

        while (!Quit.GetValueBool())
        {
            Server.Update(zn::ServerT::FrameInterval);   // its network wait paces the loop
            // A signal only sets the variable, so it ends the loop at the same test as any other
            // quit, after the frame has been completed.
            if (StopSignals.WasRaised()) Quit.SetValue(true);
        }

        Quit.SetValue(false);
    }

    bool RunServer(const std::string& GameName)
    {
        // Declared outside the try block, so it outlives the server that is given it.
        NoGuiCallbackT NoGuiCallback;

        try
        {
            // Owned inside the try block: when a failure is thrown, the server is destroyed before
            // the handler shows its message box.
            const std::unique_ptr<EngineServerI> Server = MakeEngineServer(GameName, NoGuiCallback);

            // The name goes in as a string literal, so that no world name can run code of its own.
            const std::string ChangeLevel = "changeLevel(" + zn::LuaStringLiteral(dlg_svWorldName.GetValueString()) + ")";
            // Thrown rather than returned, so that a world that fails to load is reported by the
            // same handler as a server that fails to start.
            if (!zn::RunEngineCommand(ChangeLevel)) throw ServerInitFailureT("Initial changeLevel() failed.");

            RunServerLoop(*Server);
            return true;
        }
        catch (const ServerInitFailureT& Failure)
        {
            ShowError("Zenth-Engine  (server init)", Failure.what());
            return false;
        }
    }
}

bool RunDedicatedServer(const std::string& GameName)
{
    zn::ModuleT*       RendererModule = nullptr;
    MatSys::RendererI* Renderer       = zn::LoadRendererDLL(zn::GetNullRendererPath(), RendererModule);
    if (!Renderer)
    {
        ShowError("Zenth-Engine", "Sorry, was not able to find any renderer that is supported on your system.");
        return false;
    }
    const RunPluginT<MatSys::RendererI> RendererScope(MatSys::Renderer, Renderer, RendererModule);
    Renderer->Initialize();   // the null renderer cannot fail

    MatSys::TextureMapManagerI* TexMan = zn::LoadTextureMapManager(RendererModule);
    if (!TexMan)
    {
        ShowError("Zenth-Engine", "Could not get the TextureMapManager from the RendererDLL.");
        return false;
    }
    const zn::ScopedOverrideT<MatSys::TextureMapManagerI*> TexManScope(MatSys::TextureMapManager, TexMan);
    ApplyTextureDetail();

    RegisterGameScripts(GameName);

    // The silent sound system is bound but never initialised: a server plays nothing.
    zn::ModuleT* SoundModule = nullptr;
    SoundSysI*   Sound       = zn::LoadSoundSysDLL(zn::GetSilentSoundSysPath(), SoundModule);
    if (!Sound)
    {
        zn::Console->Print("Sorry, could not load the null sound system dll.\n");
        return false;
    }
    const RunPluginT<SoundSysI> SoundScope(SoundSystem, Sound, SoundModule);
    const ConsoleFunctionObjectsScopeT ConsoleObjects;   // the music and the forced material go before both

    const RunGameT RunGame(GameName);
    // Must be tested before the next line, which dereferences the global game pointer.
    if (!RunGame.HasGame()) return false;
    zn::GameSys::Game->Initialize(false, true);

    return RunServer(GameName);
}
