/*
 * Defines the process-wide manager pointer, null until start-up code sets it.
 */
#include "SoundShaderManager.hpp"

SoundShaderManagerI* SoundShaderManager = nullptr;
