#ifndef ZN_SANITY_SANITY_RUN_HPP
#define ZN_SANITY_SANITY_RUN_HPP

#include "SanityReports.hpp"

class MaterialManagerI;

// The world sanity tool's program: "ZnSanity WorldName [switch]". Returns the exit code. The game's
// material scripts are registered with Materials, which is the global material manager meanwhile.
namespace zn::Sanity
{
    // The exit codes, so that a script can tell why a run failed (the usage text lists them too).
    enum ExitCodeE
    {
        EXIT_OK           = 0,   // the world loaded, and what was asked ran (the tests found no faults)
        EXIT_USAGE        = 1,   // wrong arguments, an unknown or an unsupported switch
        EXIT_NO_MATERIALS = 2,   // the game directory has no material scripts
        EXIT_LOAD_ERROR   = 3,   // the world could not be loaded
        EXIT_FAULTS_FOUND = 4,   // the consistency tests found faults
        EXIT_OUTPUT_FAILED = 5,  // a lightmap file could not be written, or the viewer's window not opened
    };

    int RunSanity(int ArgC, const char* const ArgV[], MaterialManagerI& Materials, ReadKeyFuncT ReadKey);
}

#endif
