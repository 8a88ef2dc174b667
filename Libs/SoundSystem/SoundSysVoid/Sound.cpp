/*
 * Answers the getters of the silent sound with constants, whatever was set before and whichever
 * shader it was made for.
 */
#include "Sound.hpp"

int   SoundT::GetPriority() const       { return 0; }
float SoundT::GetInnerVolume() const    { return 1.0f; }
float SoundT::GetMinDistance() const    { return 0.0f; }
float SoundT::GetMaxDistance() const    { return 10000000.0f; }
float SoundT::GetInnerConeAngle() const { return 360.0f; }
float SoundT::GetOuterConeAngle() const { return 0.0f; }
float SoundT::GetOuterVolume() const    { return 0.0f; }
