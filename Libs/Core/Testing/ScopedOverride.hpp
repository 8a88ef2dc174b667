#ifndef ZN_CORE_TESTING_SCOPED_OVERRIDE_HPP
#define ZN_CORE_TESTING_SCOPED_OVERRIDE_HPP

// Tests install their globals with the same helper as the engine's own code.
#include "Core/Util/ScopedOverride.hpp"

#endif
