// A module for the module layer's tests: it counts calls in its own static and reports when its
// globals are destroyed, so that a test sees that unloading really ends the module's state.
#include "Core/Platform/Tests/ModuleCounter.hpp"

namespace
{
    struct UnloadWatchT
    {
        int* Flag = nullptr;
        ~UnloadWatchT() { if (Flag) *Flag += 1; }
    };

    UnloadWatchT UnloadWatch;
}

extern "C" [[gnu::visibility("default")]] int ZnCountCalls()
{
    return CountCall();
}

extern "C" [[gnu::visibility("default")]] void ZnWatchUnload(int* Flag)
{
    UnloadWatch.Flag = Flag;
}

// Not listed as an export: the version script must keep it inside the module.
extern "C" [[gnu::visibility("default")]] int ZnNotExported()
{
    return 0;
}
