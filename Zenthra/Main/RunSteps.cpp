/*
 * Holds the steps that server and client runs share: registering a game's scripts, limiting the
 * texture size, and loading the game module. They work on the global pointers, so a run has to set
 * the managers and the texture map manager before it calls the steps that use them.
 */
#include "RunSteps.hpp"

#include "DialogVars.hpp"
#include "EngineGuis.hpp"

#include "ClipSys/CollModelMan.hpp"
#include "Console/Console.hpp"
#include "Console/ConsoleInterpreter.hpp"
#include "MaterialSystem/MaterialManager.hpp"
#include "MaterialSystem/Renderer.hpp"
#include "MaterialSystem/TextureMap.hpp"
#include "SoundSystem/SoundShaderManager.hpp"
#include "SoundSystem/SoundSys.hpp"
#include "Window/SingleOpenGLWindow.hpp"

void RegisterGameScripts(const std::string& GameName)
{
    const std::string GameDir = "Games/" + GameName + "/";

    MaterialManager->RegisterMaterialScriptsInDir(GameDir + "Materials", GameDir, true);
    SoundShaderManager->RegisterSoundShaderScriptsInDir(GameDir + "SoundShader", GameDir, true);
}

void ApplyTextureDetail()
{
    switch (dlg_clTextureDetail.GetValueInt())
    {
        case 1: MatSys::TextureMapManager->SetMaxTextureSize(256); break;
        case 2: MatSys::TextureMapManager->SetMaxTextureSize(128); break;
        // Makes no call, so the manager keeps the limit it has.
        default: break;
    }
}

zn::GameSys::GameServicesT GetGameServices(EngineGuisI& Guis)
{
    zn::GameSys::GameServicesT Services;
    Services.Window             = SingleOpenGLWindow;
    Services.Renderer           = MatSys::Renderer;
    Services.TextureMapManager  = MatSys::TextureMapManager;
    Services.MaterialManager    = MaterialManager;
    Services.GuiManager         = Guis.GetGuiManager();
    Services.Console            = zn::Console;
    Services.ConsoleInterpreter = ConsoleInterpreter;
    Services.CollisionManager   = zn::ClipSys::CollisionManager;
    Services.SoundSystem        = SoundSystem;
    Services.SoundShaderManager = SoundShaderManager;
    return Services;
}

// The GUIs come first, because the services given to the game include their GUI manager.
RunGameT::RunGameT(const std::string& GameName) : Guis(MakeEngineGuis())
{
    zn::ModuleT*        Module = nullptr;
    // The pointers are copied here, so a global that is set later does not reach the game through
    // these services.
    zn::GameSys::GameI* Loaded = zn::GameSys::LoadGameDLL(GameName, Module, GetGameServices(*Guis));

    // Without a game the optional stays empty, and there is nothing to release or free.
    if (Loaded) Game.emplace(zn::GameSys::Game, Loaded, Module);
    else        zn::Console->Print("Sorry, could not load the game dll.\n");
}
