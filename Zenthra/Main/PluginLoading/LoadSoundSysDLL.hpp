#ifndef ZN_MAIN_PLUGIN_LOADING_LOAD_SOUND_SYS_DLL_HPP
#define ZN_MAIN_PLUGIN_LOADING_LOAD_SOUND_SYS_DLL_HPP

#include "PluginDLLs.hpp"

#include <string>

class SoundSysI;

namespace zn
{
    struct ModuleT;

    // The sound system loaders. Each returns the sound system uninitialised; on success Module
    // holds its module, which the caller frees after releasing the sound system. On failure a
    // "FAILED" line went to standard output, the module is already freed, Module is NULL and the
    // result is NULL.

    // The sound system module at Path (a name without suffix gets ".so", a bare name is looked up
    // in the working directory), whatever its preference.
    SoundSysI* LoadSoundSysDLL(const std::string& Path, ModuleT*& Module);

    // The supported sound system with the highest preference of the scan directories.
    SoundSysI* GetBestSoundSys(ModuleT*& Module, const ScanDirsT& Dirs = GetSoundSysScanDirs());

    // The sound system named by the user (a bare name also in the scan directories,
    // FindNamedPlugin), or the best one when DesiredName is empty. A named one that fails is not
    // replaced by the automatic choice.
    SoundSysI* ChooseSoundSys(const std::string& DesiredName, ModuleT*& Module,
                              const ScanDirsT& Dirs = GetSoundSysScanDirs());

    // Initialises a chosen sound system. When that fails, three warning lines go to the console,
    // its module is freed (a failed Initialize needs no Release), and the silent sound system at
    // SilentPath is loaded and initialised in its place. Returns the sound system in use, with
    // Module holding its module, or NULL (Module NULL) when not even the silent one loads.
    SoundSysI* InitializeSoundSys(SoundSysI* SoundSys, ModuleT*& Module,
                                  const std::string& SilentPath = GetSilentSoundSysPath());
}

#endif
