// The module's one entry point: keeps the console the engine handed over and returns the game.
#include "Game.hpp"

#include "Console/Console.hpp"

#include <type_traits>

namespace
{
    Fraymark::GameT TheGame;   // destroyed when the module is unloaded
}

extern "C" [[gnu::visibility("default")]]
zn::GameSys::GameI* GetGame(SingleOpenGLWindowT*, MatSys::RendererI*, MatSys::TextureMapManagerI*, MaterialManagerI*,
                            zn::GuiSys::GuiManI*, zn::ConsoleI* Console, ConsoleInterpreterI*,
                            zn::ClipSys::CollModelManI*, SoundSysI*, SoundShaderManagerI*)
{
    if (!Console) return nullptr;

    zn::Console = Console;   // the module's own global; the engine's stays as it was
    return &TheGame;
}

static_assert(std::is_same_v<decltype(&GetGame), zn::GameSys::GetGameFuncT>, "the engine binds GetGame by this type");
