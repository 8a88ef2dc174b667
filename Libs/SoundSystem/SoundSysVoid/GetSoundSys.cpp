// The entry point of the silent sound system module.
#include "SoundSysImpl.hpp"

#include <type_traits>

namespace
{
    zn::ConsoleI*          Console = nullptr;
    zn::FileSys::FileManI* FileMan = nullptr;
}

extern "C" [[gnu::visibility("default")]] SoundSysI* GetSoundSys(zn::ConsoleI* Console_, zn::FileSys::FileManI* FileMan_)
{
    Console = Console_;   // kept as the interface asks; nothing is ever printed or read
    FileMan = FileMan_;

    // Created on the first call, destroyed when the module is unloaded.
    static SoundSysImplT SoundSys;
    return &SoundSys;
}

static_assert(std::is_same_v<decltype(&GetSoundSys), GetSoundSysFuncT>);
