/*
 * Passes a sound's calls on to the channel of its last play; starting a play is left to the sound
 * system, which chooses the channel and sets Channel.
 */
#include "SoundImpl.hpp"

#include "Buffer.hpp"
#include "SoundSysImpl.hpp"

#include "Fsound/Fsound.hpp"
#include "SoundSystem/SoundShader.hpp"

SoundImplT::SoundImplT(SoundSysImplT* SoundSys_, bool Is3D__, const SoundShaderT* Shader_, BufferT* Buffer_)
    : Buffer(Buffer_), Is3D_(Is3D__), Shader(Shader_), SoundSys(SoundSys_)
{
    ResetProperties();
}

SoundImplT::~SoundImplT()
{
    SoundSys->ForgetSound(this, Buffer);
}

bool SoundImplT::Play()
{
    return SoundSys->PlaySound(this);
}

void SoundImplT::Stop()
{
    if (Channel == -1) return;
    FSOUND_StopSound(Channel);
    // Channel keeps its old handle after a stop, so a second Stop rewinds the buffer again.
    if (Buffer) Buffer->Rewind();
}

void SoundImplT::Pause()
{
    if (Channel != -1) FSOUND_SetPaused(Channel, true);
}

bool SoundImplT::Resume()
{
    return Channel != -1 && FSOUND_SetPaused(Channel, false);
}

bool SoundImplT::IsPlaying() const
{
    return FSOUND_IsPlaying(Channel);
}

void SoundImplT::ResetProperties()
{
    // Without a shader the values stay as they are.
    if (!Shader) return;
    Volume = Shader->InnerVolume;
    MinDistance = Shader->MinDistance;
    MaxDistance = Shader->MaxDistance;
    Priority = Shader->Priority;
}

void SoundImplT::Detach()
{
    // The destructor then passes a null buffer, which the pool ignores.
    Buffer = nullptr;
    Channel = -1;
}
