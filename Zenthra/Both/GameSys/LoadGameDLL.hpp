#ifndef ZN_BOTH_GAMESYS_LOAD_GAME_DLL_HPP
#define ZN_BOTH_GAMESYS_LOAD_GAME_DLL_HPP

#include "Both/GameSys/Game.hpp"

#include <string>

namespace zn
{
    struct ModuleT;
}

namespace zn::GameSys
{
    // What the engine hands the game module, in the order of GetGame's arguments. The engine run
    // fills it from its global pointers.
    struct GameServicesT
    {
        SingleOpenGLWindowT*        Window             = nullptr;
        MatSys::RendererI*          Renderer           = nullptr;
        MatSys::TextureMapManagerI* TextureMapManager  = nullptr;
        MaterialManagerI*           MaterialManager    = nullptr;
        GuiSys::GuiManI*            GuiManager         = nullptr;
        ConsoleI*                   Console            = nullptr;
        ConsoleInterpreterI*        ConsoleInterpreter = nullptr;
        ClipSys::CollModelManI*     CollisionManager   = nullptr;
        SoundSysI*                  SoundSystem        = nullptr;
        SoundShaderManagerI*        SoundShaderManager = nullptr;
    };

    // The path of a game's module, relative to the engine's working directory.
    std::string GetGameDLLPath(const std::string& GameName);

    // Loads the module of the game GameName and binds its game object. On success Module holds
    // the module, which the caller frees after releasing the game. On failure the result is NULL,
    // a warning went to the console, and the module is already freed (Module is NULL).
    GameI* LoadGameDLL(const std::string& GameName, ModuleT*& Module, const GameServicesT& Services);
}

#endif
