/*
 * Adapts the shared plug-in loader to sound systems and adds a fallback for when the chosen one
 * does not start. Callers first choose or load a sound system, then pass it with its module handle
 * to the initialising step, which may exchange both for the silent one.
 */
#include "LoadSoundSysDLL.hpp"
#include "PluginLoader.hpp"

#include "SoundSystem/SoundSys.hpp"

#include <type_traits>

namespace
{
    const zn::PluginLoading::PluginKindT SoundSysKind = {
        "SoundSys",
        "_GetSoundSys@8",
        "FAILED - could not get the address of the GetSoundSys() function.\n",
        "FAILED - could not get the SoundSys.\n",
        "FAILED - SoundSys says it's not supported.\n",
        "sound system",
        "sound systems",
    };

    // The shared loader binds the factory by this type.
    static_assert(std::is_same_v<GetSoundSysFuncT, SoundSysI* (*)(zn::ConsoleI*, zn::FileSys::FileManI*)>);
}

SoundSysI* zn::LoadSoundSysDLL(const std::string& Path, ModuleT*& Module)
{
    return PluginLoading::LoadPluginDLL<SoundSysI>(SoundSysKind, Path, Module);
}

SoundSysI* zn::GetBestSoundSys(ModuleT*& Module, const ScanDirsT& Dirs)
{
    return PluginLoading::GetBestPlugin<SoundSysI>(SoundSysKind, Dirs, Module);
}

SoundSysI* zn::ChooseSoundSys(const std::string& DesiredName, ModuleT*& Module, const ScanDirsT& Dirs)
{
    return DesiredName.empty() ? GetBestSoundSys(Module, Dirs) : LoadSoundSysDLL(FindNamedPlugin(DesiredName, Dirs), Module);
}

SoundSysI* zn::InitializeSoundSys(SoundSysI* SoundSys, ModuleT*& Module, const std::string& SilentPath)
{
    // A failed load passes straight through: no silent replacement is tried, and Module stays as
    // the loader left it.
    if (!SoundSys) return nullptr;
    if (SoundSys->Initialize()) return SoundSys;

    Console->Print("WARNING: Sound system failed to initialize!\n");
    Console->Print("I'm sorry, but this is probably due to sound driver problems with your computer.\n");
    Console->Print("We'll proceed anyway, with sound effects disabled.\n");

    // SoundSys points into this module, so it must not be touched from here on; callers have to
    // continue with the returned pointer instead.
    FreeModule(Module);
    Module = nullptr;

    SoundSysI* Silent = LoadSoundSysDLL(SilentPath, Module);
    if (Silent) Silent->Initialize();   // the silent one always succeeds
    return Silent;
}
