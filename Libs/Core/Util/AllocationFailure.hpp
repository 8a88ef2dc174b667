#ifndef ZN_CORE_UTIL_ALLOCATIONFAILURE_HPP
#define ZN_CORE_UTIL_ALLOCATIONFAILURE_HPP

#include "Core/Templates/Array.hpp"

#include <exception>
#include <new>
#include <stdexcept>

namespace zn
{
    // True inside a handler when the exception being handled says that memory ran out or that a
    // container would outgrow its limit: what a loader turns into its own load error, so that no
    // caller has to know what else a file can make the loader throw.
    inline bool IsAllocationFailure()
    {
        try
        {
            throw;
        }
        catch (const std::bad_alloc&)   { return true; }
        catch (const std::length_error&) { return true; }
        catch (const znArrayError&)      { return true; }
        catch (...)                      { return false; }
    }
}

#endif
