/*
 * Finds a game's module by name, loads it and calls its exported function to get the game object.
 * Each failing step frees what was loaded.
 */
#include "Both/GameSys/LoadGameDLL.hpp"

#include "Console/Console.hpp"
#include "Core/Platform/Module.hpp"

// The name is used twice: "TestGame" gives Games/TestGame/Code/, then ModuleBuildDir, then
// /TestGame.so.
std::string zn::GameSys::GetGameDLLPath(const std::string& GameName)
{
    return "Games/" + GameName + "/Code/" + std::string(ModuleBuildDir) + "/" + GameName + ".so";
}

zn::GameSys::GameI* zn::GameSys::LoadGameDLL(const std::string& GameName, ModuleT*& Module, const GameServicesT& Services)
{
    const std::string Path = GetGameDLLPath(GameName);

    Module = LoadModule(Path);
    if (!Module)
    {
        Console->Warning(FormatString("Could not load the game DLL at %s.\n", Path.c_str()));
        return nullptr;
    }

    const auto GetGame = GetModuleFunction<GetGameFuncT>(Module, "_GetGame@40");
    if (!GetGame)
    {
        Console->Warning("Could not get the address of the GetGame() function.\n");
        FreeModule(Module);
        Module = nullptr;
        return nullptr;
    }

    GameI* Game = GetGame(Services.Window, Services.Renderer, Services.TextureMapManager, Services.MaterialManager,
                          Services.GuiManager, Services.Console, Services.ConsoleInterpreter, Services.CollisionManager,
                          Services.SoundSystem, Services.SoundShaderManager);
    // GetGame can refuse by returning null even though the module loaded, so the module is freed
    // here too.
    if (!Game)
    {
        Console->Warning("Could not get the game implementation.\n");
        FreeModule(Module);
        Module = nullptr;
        return nullptr;
    }

    // The object can be a static inside the module, as in TestGame.cpp, so it must not be used
    // after FreeModule.
    return Game;
}
