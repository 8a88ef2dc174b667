#ifndef ZN_CORE_UTIL_OUT_OF_MEMORY_HPP
#define ZN_CORE_UTIL_OUT_OF_MEMORY_HPP

#include "Core/Templates/Array.hpp"

#include <new>
#include <stdexcept>

namespace zn
{
    // Runs Load and returns its result; when it runs out of memory (std::bad_alloc, a
    // std::length_error of a container, or an ArrayT that cannot grow), returns OnOutOfMemory()
    // instead. The outer boundary of every file loader uses this, so that a file asking for more
    // memory than there is fails like a damaged one and nothing above sees the exception.
    template<class LoadT, class FailT> auto CatchOutOfMemory(LoadT Load, FailT OnOutOfMemory) -> decltype(Load())
    {
        try
        {
            return Load();
        }
        catch (const std::bad_alloc&)
        {
        }
        catch (const std::length_error&)
        {
        }
        catch (const znArrayError&)
        {
        }
        return OnOutOfMemory();
    }
}

#endif
