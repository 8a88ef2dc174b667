/*
 * Gives Lua scripts and the console access to the sound system, the renderer and the display
 * modes. The functions work on global systems that may be absent, so they check for them on each
 * call and raise a Lua error or do without. Two handles are kept between calls, the loaded music
 * and the forced material. Both belong to the systems that made them, so loading or forcing anew
 * gives the old one back first, and the scope's destructor does so at the end of a run.
 */
#include "EngineConsoleFunctions.hpp"

#include "PersistentConfig.hpp"

#include "Console/Console.hpp"
#include "Console/ConFunc.hpp"
#include "MaterialSystem/MaterialManager.hpp"
#include "MaterialSystem/Renderer.hpp"
#include "SoundSystem/Sound.hpp"
#include "SoundSystem/SoundShaderManager.hpp"
#include "SoundSystem/SoundSys.hpp"
#include "Window/SingleOpenGLWindow.hpp"

#include <SDL2/SDL.h>

namespace
{
    SoundI*                  Music          = nullptr;   // made by the run's sound system
    MatSys::RenderMaterialT* ForcedMaterial = nullptr;   // made by the run's renderer

    // luaL_error does not return: it leaves the calling console function at once, so the
    // dereference is reached only with a sound system.
    SoundSysI& RequireSoundSystem(lua_State* L)
    {
        if (SoundSystem == nullptr) luaL_error(L, "SoundSystem is not available.");
        return *SoundSystem;
    }

    // Tests the sound system first, because a Music pointer is of use only while the system that
    // made it exists.
    SoundI& RequireMusic(lua_State* L)
    {
        RequireSoundSystem(L);
        if (Music == nullptr) luaL_error(L, "No sound shader loaded.");
        return *Music;
    }

    void DeleteMusic()
    {
        // Without a sound system nobody can take the sound back, so the pointer is just dropped.
        // Clearing it makes a second call do nothing.
        if (Music && SoundSystem) SoundSystem->DeleteSound(Music);
        Music = nullptr;
    }

    // Gives the forced material back when it is still the current one, and leaves the renderer
    // unlocked on no material, so that nothing draws with a freed handle.
    void UnforceMaterial(MatSys::RendererI& Renderer)
    {
        if (ForcedMaterial == nullptr) return;

        if (Renderer.GetCurrentMaterial() == ForcedMaterial)
        {
            // The order counts: unlock so that the material can change, replace it with none, and
            // free it last, when the renderer no longer holds it as current.
            Renderer.LockCurrentMaterial(false);
            Renderer.SetCurrentMaterial(nullptr);
            Renderer.FreeMaterial(ForcedMaterial);
        }
        else zn::Console->Warning("The previously forced material has been unforced elsewhere!\n");

        ForcedMaterial = nullptr;
        Renderer.LockCurrentMaterial(false);
    }

    int MusicLoad(lua_State* L)
    {
        RequireSoundSystem(L);
        // Happens before the name is checked, so a call with a missing name raises its error with
        // the old music already gone.
        DeleteMusic();

        const char*         Name   = luaL_checkstring(L, 1);
        // Without a manager the shader is null. Should CreateSound2D return null, Music stays
        // empty and later calls such as MusicPlay report that no sound shader is loaded.
        const SoundShaderT* Shader = SoundShaderManager ? SoundShaderManager->GetSoundShader(Name) : nullptr;
        Music = SoundSystem->CreateSound2D(Shader);
        return 0;
    }

    int MusicPlay(lua_State* L)      { RequireMusic(L).Play(); return 0; }
    int MusicStop(lua_State* L)      { RequireMusic(L).Stop(); return 0; }

    int MusicIsPlaying(lua_State* L)
    {
        // Asks for the sound system only, not for music: with nothing loaded the answer is false
        // instead of an error.
        RequireSoundSystem(L);
        lua_pushboolean(L, Music != nullptr && Music->IsPlaying());
        return 1;
    }

    int MusicSetVolume(lua_State* L)
    {
        SoundI& Sound = RequireMusic(L);
        Sound.SetInnerVolume(float(luaL_checknumber(L, 1)));
        return 0;
    }

    int GetMasterVolume(lua_State* L)
    {
        // The returned 1 tells Lua that one value on the stack is the result; functions that
        // return 0 have none.
        lua_pushnumber(L, RequireSoundSystem(L).GetMasterVolume());
        return 1;
    }

    int SetMasterVolume(lua_State* L)
    {
        SoundSysI& Sound = RequireSoundSystem(L);
        Sound.SetMasterVolume(float(luaL_checknumber(L, 1)));
        return 0;
    }

    int GlInfo(lua_State*)
    {
        const SingleOpenGLWindowT& Window = *SingleOpenGLWindow;
        zn::Console->Print(FormatString("OpenGL Window: %u * %u, %u bpp, %s.\n", Window.GetWidth(), Window.GetHeight(),
                                        unsigned(Window.GetBPP()), Window.GetFullScreen() ? "full-screen" : "windowed"));
        zn::Console->Print(FormatString("Renderer Info: %s\n",
                                        MatSys::Renderer ? MatSys::Renderer->GetDescription() : "[No renderer active.]"));
        return 0;
    }

    // The modes of the primary display with four bytes per pixel (8 bits each of red, green and blue).
    int VideoGetModes(lua_State*)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;   // counted: the window's own start stays as it is

        // SDL reports a failure as a negative count, for which the loop does not run.
        const int Count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < Count; i++)
        {
            SDL_DisplayMode Mode;
            // Leaves the loop and not the function, so that the subsystem start above is still
            // matched by its quit.
            if (SDL_GetDisplayMode(0, i, &Mode) != 0) break;
            if (SDL_BYTESPERPIXEL(Mode.format) != 4) continue;
            // Prints SDL's own mode index, so skipped modes leave gaps: if mode 1 has another
            // pixel size, the list goes 0, 2.
            zn::Console->Print(FormatString("%3u,    %4u x %u\n", unsigned(i), unsigned(Mode.w), unsigned(Mode.h)));
        }

        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 0;
    }

    int ForceRM(lua_State* L)
    {
        MatSys::RendererI* const Renderer = MatSys::Renderer;
        if (Renderer == nullptr)
        {
            // The renderer that made the handle is gone, so it must not be handed to a later one.
            ForcedMaterial = nullptr;
            return luaL_error(L, "MatSys::Renderer is not available.");
        }

        // Ends the previous force before the new name is looked at; after an unknown name, drawing
        // is therefore normal and not still forced.
        UnforceMaterial(*Renderer);
        if (lua_gettop(L) < 1 || lua_isnil(L, 1))
        {
            Renderer->LockCurrentMaterial(false);   // also a lock that was not ours: normal drawing again
            return 0;
        }

        const char* Name = luaL_checkstring(L, 1);
        if (MaterialManager == nullptr) return luaL_error(L, "The MaterialManager is not available.");

        MaterialT* Material = MaterialManager->GetMaterial(Name);
        if (Material == nullptr) return luaL_error(L, "Unknown material \"%s\".", Name);

        // A failed registration stores null, which UnforceMaterial takes as nothing forced.
        ForcedMaterial = Renderer->RegisterMaterial(Material);
        if (ForcedMaterial == nullptr) return luaL_error(L, "Could not register material \"%s\".", Name);

        // Set first and locked second, since the lock is there to keep the current material from
        // changing.
        Renderer->SetCurrentMaterial(ForcedMaterial);
        Renderer->LockCurrentMaterial(true);
        return 0;
    }

    int CleanupConfig(lua_State* L)
    {
        CleanupPersistentConfig(luaL_checkstring(L, 1));
        return 0;
    }

    const char* const VideoInfoHelp = "Prints some information about the OpenGL window and renderer.";

    // These objects live as long as the program, but the sound system and renderer only for a run,
    // which is why the functions test the global pointers each time.
    ConFuncT CleanupPersistentConfigFunc("CleanupPersistentConfig", CleanupConfig, 0x1, "");
    ConFuncT GlInfoFunc("glInfo", GlInfo, 0x1, VideoInfoHelp);
    ConFuncT VideoGetModesFunc("VideoGetModes", VideoGetModes, 0x1, VideoInfoHelp);
    ConFuncT ForceRMFunc("forceRM", ForceRM, 0x1,
                         "Enforces the use of the given material for all rendering. Restores normal rendering when no parameter is given.");
    ConFuncT MusicLoadFunc("MusicLoad", MusicLoad, 0x1, "");
    ConFuncT MusicPlayFunc("MusicPlay", MusicPlay, 0x1, "");
    ConFuncT MusicIsPlayingFunc("MusicIsPlaying", MusicIsPlaying, 0x1, "");
    ConFuncT MusicStopFunc("MusicStop", MusicStop, 0x1, "");
    ConFuncT MusicSetVolumeFunc("MusicSetVolume", MusicSetVolume, 0x1, "");
    ConFuncT GetMasterVolumeFunc("GetMasterVolume", GetMasterVolume, 0x1, "");
    ConFuncT SetMasterVolumeFunc("SetMasterVolume", SetMasterVolume, 0x1, "");
}

ConsoleFunctionObjectsScopeT::~ConsoleFunctionObjectsScopeT()
{
    DeleteMusic();
    if (MatSys::Renderer) UnforceMaterial(*MatSys::Renderer);
    // Needed when there is no renderer, as UnforceMaterial, which clears the pointer itself, is
    // then not called.
    ForcedMaterial = nullptr;
}
