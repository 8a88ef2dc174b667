/*
 * Connects sounds, buffers and output channels. PlaySound starts a sound's buffer on a channel and
 * records the pair; Update then hands the sound's current volume, position and distances to that
 * channel for as long as it plays. Sounds holds the living sounds, so that Release can detach them
 * before their buffers go. Initialize must succeed before a sound can be played.
 */
#include "SoundSysImpl.hpp"

#include "Buffer.hpp"
#include "SoundImpl.hpp"

#include "Fsound/Fsound.hpp"
#include "SoundSystem/SoundShader.hpp"

#include <cstdio>
#include <exception>

namespace
{
    constexpr int MIX_RATE = 44100;
    constexpr int NUM_SOFTWARE_CHANNELS = 32;
    constexpr unsigned CHANNEL_INDEX_MASK = 0xFFF;

    // Engine units are millimetres, the output's are metres.
    constexpr double METRES_PER_UNIT = 1.0 / 1000.0;

    // The engine's z-up axes to the output's y-up ones: y and z exchanged.
    template<class T> void ToOutput(const Vector3T<T>& V, double Scale, float* Out)
    {
        // With METRES_PER_UNIT the engine's (1000, 2000, 3000) becomes (1, 3, 2).
        Out[0] = float(V.x * Scale);
        Out[1] = float(V.z * Scale);
        Out[2] = float(V.y * Scale);
    }

    // Volume 0 to 1 as 0 to 255: below 0 (also NaN) is silence, above 1 full volume.
    int ToOutputVolume(float Volume)
    {
        const float Scaled = Volume * 255.0f;
        // Written as a negated test because NaN fails every comparison. It has to be caught before
        // the conversion to int, which is undefined for NaN.
        if (!(Scaled >= 0.0f)) return 0;
        // The fraction is cut off: 0.5 gives 127.5 and so 127.
        return Scaled <= 255.0f ? int(Scaled) : 255;
    }
}

SoundSysImplT::~SoundSysImplT()
{
    if (IsInitialized) Release();
}

bool SoundSysImplT::Initialize()
{
    if (IsInitialized) return true;
    if (!FSOUND_Init(MIX_RATE, NUM_SOFTWARE_CHANNELS, 0)) return false;

    Channels.clear();
    // Before its first play a record has no sound, and Apply passes over it.
    for (int i = 0; i < FSOUND_GetMaxChannels(); i++) Channels.push_back(ChannelRecordT{ i, nullptr });
    IsInitialized = true;
    return true;
}

void SoundSysImplT::Release()
{
    if (!IsInitialized) return;

    // Sounds that the caller still holds would point at freed buffers: they go silent instead.
    for (SoundImplT* Sound : Sounds) Sound->Detach();
    // The buffers go while the output is still open, and only after the sounds have dropped their
    // pointers to them.
    Pool.Clear();
    Channels.clear();
    FSOUND_Close();
    IsInitialized = false;
}

bool SoundSysImplT::IsSupported() const
{
    return FSOUND_GetVersion() >= 3.75f;
}

SoundI* SoundSysImplT::CreateSound2D(const SoundShaderT* Shader)
{
    return CreateSound(Shader, false);
}

SoundI* SoundSysImplT::CreateSound3D(const SoundShaderT* Shader)
{
    return CreateSound(Shader, true);
}

SoundI* SoundSysImplT::CreateSound(const SoundShaderT* Shader, bool Is3D)
{
    try
    {
        BufferT* Buffer = nullptr;
        // Without a shader the sound is still made, but has no buffer, and PlaySound returns false
        // for it.
        if (Shader)
        {
            Buffer = Pool.GetBuffer(Shader->AudioFile, Shader->LoadType, Is3D, FileMan);
            if (!Buffer) return nullptr;
        }
        SoundImplT* Sound = new SoundImplT(this, Is3D, Shader, Buffer);   // the caller's until DeleteSound
        Sounds.insert(Sound);
        return Sound;
    }
    catch (const std::exception&)   // no memory: nothing crosses the module boundary
    {
        return nullptr;
    }
}

void SoundSysImplT::DeleteSound(SoundI* Sound)
{
    // The destructor calls ForgetSound, which does the rest. Deleting null does nothing.
    delete static_cast<SoundImplT*>(Sound);
}

void SoundSysImplT::ForgetSound(SoundImplT* Sound, BufferT* Buffer)
{
    // After Release the sound has been detached: Buffer is null, there are no channel records, and
    // only the entry in Sounds is left to remove.
    Pool.Release(Buffer);
    for (ChannelRecordT& Record : Channels)
        if (Record.Sound == Sound) Record.Sound = nullptr;   // the channel itself plays on
    Sounds.erase(Sound);
}

bool SoundSysImplT::PlaySound(const SoundI* Sound_)
{
    // Only sounds of this sound system come here, and they are never const objects.
    SoundImplT* Sound = const_cast<SoundImplT*>(static_cast<const SoundImplT*>(Sound_));
    if (!Sound || !Sound->Buffer) return false;

    // Started paused, so that volume and position are set before anything is heard. The priority
    // is handed over only here: a later change counts from the next play.
    const int Channel = Sound->Buffer->PlayPaused(Sound->GetPriority());
    if (Channel == -1) return false;

    const unsigned Index = unsigned(Channel) & CHANNEL_INDEX_MASK;
    if (Index >= Channels.size())
    {
        // A channel without a record could not be updated, so the play is ended rather than left
        // paused on it.
        FSOUND_StopSound(Channel);
        return false;
    }
    // This replaces a sound that had the channel before. That sound still holds its old handle,
    // which the output refuses once the play has ended.
    Channels[Index] = ChannelRecordT{ Channel, Sound };
    Sound->Channel = Channel;
    Apply(Channels[Index]);
    FSOUND_SetPaused(Channel, false);
    return true;
}

void SoundSysImplT::SetMasterVolume(float Volume)
{
    if (!(Volume >= 0.0f)) Volume = 0.0f;   // also NaN
    if (Volume > 1.0f) Volume = 1.0f;
    // Cut to a whole step, so GetMasterVolume can return slightly less than was set: 0.5 is stored
    // as 127 and read back as about 0.498.
    FSOUND_SetSFXMasterVolume(int(Volume * 255.0f));
}

float SoundSysImplT::GetMasterVolume() const
{
    return float(FSOUND_GetSFXMasterVolume()) / 255.0f;
}

void SoundSysImplT::UpdateListener(const Vector3T<double>& Position, const Vector3T<double>& Velocity,
                                   const Vector3T<float>& OrientationForward, const Vector3T<float>& OrientationUp)
{
    float Pos[3], Vel[3], Forward[3], Up[3];
    ToOutput(Position, METRES_PER_UNIT, Pos);
    ToOutput(Velocity, METRES_PER_UNIT, Vel);
    // Directions have no length in metres, so only their axes are exchanged.
    ToOutput(OrientationForward, 1.0, Forward);
    ToOutput(OrientationUp, 1.0, Up);
    FSOUND_3D_Listener_SetAttributes(Pos, Vel, Forward[0], Forward[1], Forward[2], Up[0], Up[1], Up[2]);
}

void SoundSysImplT::Update()
{
    // Handles of ended plays are skipped. The new values are handed over before FSOUND_Update, so
    // that it runs with this frame's.
    for (const ChannelRecordT& Record : Channels)
        if (FSOUND_IsPlaying(Record.Channel)) Apply(Record);
    FSOUND_Update();
}

void SoundSysImplT::Apply(const ChannelRecordT& Record)
{
    const SoundImplT* Sound = Record.Sound;
    // When its sound has been deleted, a channel keeps the last values it was given.
    if (Record.Channel == -1 || !Sound) return;

    if (!FSOUND_SetVolume(Record.Channel, ToOutputVolume(Sound->Volume)))
        std::printf("FMOD3: Error setting channel volume\n");

    // A 2D sound has only its volume applied.
    if (!Sound->Is3D()) return;

    float Pos[3], Vel[3];
    ToOutput(Sound->Position, METRES_PER_UNIT, Pos);
    ToOutput(Sound->Velocity, METRES_PER_UNIT, Vel);
    if (!FSOUND_3D_SetAttributes(Record.Channel, Pos, Vel))
        std::printf("FMOD3: Error setting channel position and velocity\n");

    // In metres like the positions: distances in engine units would be a thousand times too far.
    if (!FSOUND_3D_SetMinMaxDistance(Record.Channel, float(Sound->MinDistance * METRES_PER_UNIT), float(Sound->MaxDistance * METRES_PER_UNIT)))
        std::printf("FMOD3: Error setting channel min/max distance\n");
}
