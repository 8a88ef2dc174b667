/*
 * Hands out the same silent SoundT for 2D and 3D, and deletes it again, null included.
 */
#include "SoundSysImpl.hpp"
#include "Sound.hpp"

SoundI* SoundSysImplT::CreateSound2D(const SoundShaderT*)
{
    return new SoundT;
}

SoundI* SoundSysImplT::CreateSound3D(const SoundShaderT*)
{
    return new SoundT;
}

void SoundSysImplT::DeleteSound(SoundI* Sound)
{
    delete static_cast<SoundT*>(Sound);
}
