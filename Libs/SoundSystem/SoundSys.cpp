/*
 * Defines the global sound system pointer, which starts out null.
 */
#include "SoundSys.hpp"

SoundSysI* SoundSystem = nullptr;
