// The output as a whole, the listener and the channel calls.
#include "Fsound.hpp"
#include "Output.hpp"

#include <AL/al.h>

#include <algorithm>
#include <limits>

using namespace zn::Fsound;

namespace
{
    // Left-handed coordinates to OpenAL's right-handed ones.
    void ToAl(const float* V, float* Out)
    {
        Out[0] = V[0];
        Out[1] = V[1];
        // Only z changes sign: (1, 2, 3) becomes (1, 2, -3). Positions, velocities and both
        // orientation vectors must all pass through here, or directions and places would disagree.
        Out[2] = -V[2];
    }

    // Null both while the output is closed and for a handle whose play is over, so callers need
    // one check. The lookup itself stops a channel that has played to its end, so even a plain
    // query can change the channel.
    ChannelT* FindChannel(int Handle)
    {
        OutputT* Output = OutputT::Get();
        return Output ? Output->Find(Handle) : nullptr;
    }
}

float FSOUND_GetVersion()
{
    return 3.75f;
}

bool FSOUND_Init(int MixRate, int MaxSoftwareChannels, unsigned Flags)
{
    // Open also refuses when an output is already open, and then leaves that one as it is.
    if (Flags != 0 || !OutputT::Open(MixRate, MaxSoftwareChannels)) return false;
    // The listener belongs to the current context, so this has to follow Open. Full gain matches
    // the 255 that MasterVolume starts with.
    alListenerf(AL_GAIN, 1.0f);
    return true;
}

void FSOUND_Close()
{
    OutputT::Close();
}

int FSOUND_GetMaxChannels()
{
    const OutputT* Output = OutputT::Get();
    return Output ? Output->GetNumChannels() : 0;
}

void FSOUND_Update()
{
    if (OutputT* Output = OutputT::Get()) Output->FeedStreams();
}

void FSOUND_SetSFXMasterVolume(int Volume)
{
    OutputT* Output = OutputT::Get();
    if (!Output) return;
    Output->MasterVolume = std::clamp(Volume, 0, 255);
    // The listener's gain scales what every source plays, so the channels' own volumes stay
    // untouched. A Volume of 51 gives 0.2, and 300 is clamped to 255 and gives 1.0.
    alListenerf(AL_GAIN, float(Output->MasterVolume) / 255.0f);
}

int FSOUND_GetSFXMasterVolume()
{
    const OutputT* Output = OutputT::Get();
    return Output ? Output->MasterVolume : 0;
}

void FSOUND_3D_Listener_SetAttributes(const float* Position, const float* Velocity,
                                      float ForwardX, float ForwardY, float ForwardZ,
                                      float UpX, float UpY, float UpZ)
{
    if (!OutputT::Get()) return;
    float Al[3];
    if (Position) { ToAl(Position, Al); alListenerfv(AL_POSITION, Al); }
    if (Velocity) { ToAl(Velocity, Al); alListenerfv(AL_VELOCITY, Al); }

    const float Forward[3] = { ForwardX, ForwardY, ForwardZ }, Up[3] = { UpX, UpY, UpZ };
    float Orientation[6];
    // AL_ORIENTATION takes six floats, forward first and then up. Forward (0, 0, 1) with up (0, 1,
    // 0) becomes 0, 0, -1, 0, 1, 0.
    ToAl(Forward, Orientation);
    ToAl(Up, Orientation + 3);
    alListenerfv(AL_ORIENTATION, Orientation);
}

bool FSOUND_SetPaused(int Channel, bool Paused)
{
    ChannelT* C = FindChannel(Channel);
    if (!C) return false;
    if (Paused == C->Paused) return true;   // playing a playing source would start it again
    // The output reads this flag too: a paused channel never counts as ended, and a paused stream
    // is not restarted when it is fed.
    C->Paused = Paused;
    if (Paused) alSourcePause(C->Source);
    else alSourcePlay(C->Source);           // also starts a play that began paused
    return true;
}

bool FSOUND_StopSound(int Channel)
{
    ChannelT* C = FindChannel(Channel);
    if (!C) return false;
    // Get cannot be null here, since the channel was just found through it.
    OutputT::Get()->Stop(*C);
    return true;
}

bool FSOUND_IsPlaying(int Channel)
{
    return FindChannel(Channel) != nullptr;
}

bool FSOUND_SetPriority(int Channel, int Priority)
{
    ChannelT* C = FindChannel(Channel);
    if (!C) return false;
    // Counts when a later play looks for a channel to take over; the sample's default priority
    // stays as it is.
    C->Priority = std::clamp(Priority, 0, 255);
    return true;
}

bool FSOUND_SetVolume(int Channel, int Volume)
{
    ChannelT* C = FindChannel(Channel);
    if (!C) return false;
    alSourcef(C->Source, AL_GAIN, float(std::clamp(Volume, 0, 255)) / 255.0f);
    return true;
}

bool FSOUND_3D_SetAttributes(int Channel, const float* Position, const float* Velocity)
{
    ChannelT* C = FindChannel(Channel);
    // The source of a 2D channel is relative to the listener, so a world position would be taken
    // as an offset from the listener's.
    if (!C || !C->Is3D) return false;
    float Al[3];
    if (Position) { ToAl(Position, Al); alSourcefv(C->Source, AL_POSITION, Al); }
    if (Velocity) { ToAl(Velocity, Al); alSourcefv(C->Source, AL_VELOCITY, Al); }
    return true;
}

bool FSOUND_3D_SetMinMaxDistance(int Channel, float MinDistance, float MaxDistance)
{
    ChannelT* C = FindChannel(Channel);
    if (!C || !C->Is3D || !(MaxDistance >= 0.0f)) return false;   // also NaN

    // No distance (also NaN) would mean no attenuation at all: a sound far away at full volume.
    if (!(MinDistance > 0.0f)) MinDistance = std::numeric_limits<float>::min();
    alSourcef(C->Source, AL_ROLLOFF_FACTOR, 1.0f);
    alSourcef(C->Source, AL_REFERENCE_DISTANCE, MinDistance);
    // The maximum is kept from falling below the minimum. With 2 and 10, a source at distance 4
    // plays at 2/4 = 0.5, and from 10 onwards it stays at 0.2.
    alSourcef(C->Source, AL_MAX_DISTANCE, std::max(MinDistance, MaxDistance));
    return true;
}
