#ifndef ZN_SANITY_SANITY_RUN_HPP
#define ZN_SANITY_SANITY_RUN_HPP

#include "SanityReports.hpp"

class MaterialManagerI;

// The world sanity tool's program: "ZnSanity WorldName [switch]". Returns the exit code. The game's
// material scripts are registered with Materials, which is the global material manager meanwhile.
namespace zn::Sanity
{
    int RunSanity(int ArgC, const char* const ArgV[], MaterialManagerI& Materials, ReadKeyFuncT ReadKey);
}

#endif
