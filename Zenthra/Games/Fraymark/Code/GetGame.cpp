// The module's one entry point: keeps the console, the renderer, the sound system and the managers
// that the engine handed over and returns the game.
#include "Game.hpp"

#include "Console/Console.hpp"
#include "MaterialSystem/MaterialManager.hpp"
#include "MaterialSystem/Renderer.hpp"
#include "MaterialSystem/TextureMap.hpp"
#include "SoundSystem/SoundShaderManager.hpp"
#include "SoundSystem/SoundSys.hpp"

#include <type_traits>

namespace
{
    Fraymark::GameT TheGame;   // destroyed when the module is unloaded
}

extern "C" [[gnu::visibility("default")]]
zn::GameSys::GameI* GetGame(SingleOpenGLWindowT*, MatSys::RendererI* Renderer, MatSys::TextureMapManagerI* TextureMapManager,
                            MaterialManagerI* Materials,
                            zn::GuiSys::GuiManI*, zn::ConsoleI* Console, ConsoleInterpreterI*,
                            zn::ClipSys::CollModelManI*, SoundSysI* Sounds, SoundShaderManagerI* SoundShaders)
{
    if (!Console) return nullptr;

    // The module's own globals; the engine's stay as they were. The player models draw with them,
    // the speakers play with them.
    zn::Console                = Console;
    MatSys::Renderer           = Renderer;
    MatSys::TextureMapManager  = TextureMapManager;
    MaterialManager            = Materials;
    SoundSystem                = Sounds;
    SoundShaderManager         = SoundShaders;
    return &TheGame;
}

static_assert(std::is_same_v<decltype(&GetGame), zn::GameSys::GetGameFuncT>, "the engine binds GetGame by this type");
