// The entry point of the classic sound system module.
#include "SoundSystem/SoundSysFmodClassic/SoundSysImpl.hpp"

#include <type_traits>

namespace
{
    zn::ConsoleI* Console = nullptr;   // kept as the interface asks; messages go to standard output
}

extern "C" [[gnu::visibility("default")]] SoundSysI* GetSoundSys(zn::ConsoleI* Console_, zn::FileSys::FileManI* FileMan_)
{
    // Created on the first call, destroyed (and released) when the module is unloaded.
    static SoundSysImplT SoundSys;

    Console = Console_;
    SoundSys.SetFileMan(FileMan_);
    return &SoundSys;
}

static_assert(std::is_same_v<decltype(&GetSoundSys), GetSoundSysFuncT>);
