/*
 * Keeps the one open output and hands out its channels. A play acquires a channel, has a buffer or
 * a queue of buffers attached by the sample or stream code, is started unless paused, and is known
 * from then on by its handle. Nothing reports the end of a play: it is noticed when a handle is
 * looked up or a channel is sought, and the channel is then stopped. OpenAL objects need the
 * current context, so the destructor releases everything in a fixed order.
 */
#include "Output.hpp"

#include "Loopback.hpp"
#include "Sample.hpp"
#include "Stream.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

using namespace zn::Fsound;

namespace
{
    // Set only when Open has fully succeeded; a partly opened output is destroyed by its local
    // owner instead.
    std::unique_ptr<OutputT> TheOutput;
    // Read when the output is opened, so a change takes effect at the next Open.
    bool UseLoopback = false;

    ALCdevice* AsDevice(void* Device) { return static_cast<ALCdevice*>(Device); }

    // 19 bits of serial above 12 bits of index fill 31 bits, which leaves the sign bit of an int
    // clear.
    constexpr uint32_t MAX_SERIAL = 0x7FFFF;   // handles stay positive

    template<class T> bool RemoveOwned(std::vector<std::unique_ptr<T>>& List, const T* Item)
    {
        const auto It = std::find_if(List.begin(), List.end(), [&](const auto& P) { return P.get() == Item; });
        if (It == List.end()) return false;
        List.erase(It);
        return true;
    }

    template<class T> bool HasOwned(const std::vector<std::unique_ptr<T>>& List, const T* Item)
    {
        return Item && std::any_of(List.begin(), List.end(), [&](const auto& P) { return P.get() == Item; });
    }
}

void zn::Fsound::SetLoopbackOutput(bool Loopback)
{
    UseLoopback = Loopback;
}

bool zn::Fsound::RenderLoopback(int16_t* Stereo, int Frames)
{
    if (!TheOutput || !TheOutput->Loopback || Frames < 0) return false;
    // An extension function, so its address is asked for at run time, once.
    static const auto Render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!Render) return false;
    Render(AsDevice(TheOutput->Device), Stereo, Frames);
    return true;
}

bool OutputT::Open(int MixRate, int NumChannels)
{
    if (TheOutput || MixRate <= 0 || NumChannels <= 0) return false;
    std::unique_ptr<OutputT> Output(new OutputT);
    Output->Loopback = UseLoopback;

    ALCdevice* Device = nullptr;
    if (UseLoopback)
    {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
        const auto OpenLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        if (OpenLoopback) Device = OpenLoopback(nullptr);
    }
    else Device = alcOpenDevice(nullptr);
    if (!Device) return false;
    // Stored at once, so that each early return below closes the device through the destructor.
    Output->Device = Device;

    const ALCint Attributes[] = {
        ALC_FREQUENCY, MixRate,
        ALC_MONO_SOURCES, NumChannels,
        ALC_STEREO_SOURCES, NumChannels,
        ALC_HRTF_SOFT, ALC_FALSE,                     // plain panning, levels as they were asked
        ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,    // these two count for the loopback device only
        ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
        0 };
    ALCcontext* Context = alcCreateContext(Device, Attributes);
    if (!Context || !alcMakeContextCurrent(Context))
    {
        if (Context) alcDestroyContext(Context);
        return false;   // the destructor closes the device
    }
    Output->Context = Context;

    // Clears an older error, which the check in the loop would otherwise take for a failed
    // alGenSources.
    alGetError();
    // An index must fit into the handle's low 12 bits, so there are at most 4096 channels.
    for (int i = 0; i < NumChannels && i < (1 << INDEX_BITS); i++)
    {
        ALuint Source = 0;
        alGenSources(1, &Source);
        // Running out of sources is no failure as long as there is one: the output then simply has
        // fewer channels than asked for.
        if (alGetError() != AL_NO_ERROR) break;
        Output->Channels.push_back(ChannelT{ Source });
    }
    if (Output->Channels.empty()) return false;

    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    TheOutput = std::move(Output);
    return true;
}

void OutputT::Close()
{
    TheOutput.reset();
}

OutputT* OutputT::Get()
{
    return TheOutput.get();
}

OutputT::~OutputT()
{
    // Stopping comes first: it detaches the buffers, which cannot be deleted while a source uses
    // them, and it writes to the streams, which must still exist.
    for (ChannelT& Channel : Channels) Stop(Channel);
    Samples.clear();   // their buffers go while the context is still current
    Streams.clear();
    for (ChannelT& Channel : Channels) alDeleteSources(1, &Channel.Source);

    // Null when Open failed early. A context must not be current when it is destroyed, and must be
    // gone before its device is closed.
    if (Context)
    {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(Context));
    }
    if (Device) alcCloseDevice(AsDevice(Device));
}

bool OutputT::HasEnded(const ChannelT& Channel) const
{
    if (Channel.Paused) return false;
    ALint State = AL_STOPPED;
    alGetSourcei(Channel.Source, AL_SOURCE_STATE, &State);
    if (State != AL_STOPPED) return false;
    return !Channel.Stream || Channel.Stream->AtEnd;   // a stream that ran dry plays on at the next feed
}

ChannelT* OutputT::Find(int Handle)
{
    if (Handle < 0) return nullptr;
    const unsigned Index = unsigned(Handle) & ((1u << INDEX_BITS) - 1);
    if (Index >= Channels.size()) return nullptr;

    ChannelT& Channel = Channels[Index];
    // Index 5 with serial 3 is the handle 3 * 4096 + 5 = 12293. Once the channel has been acquired
    // again its serial is 4, and 12293 is refused.
    if (!Channel.Active || Channel.Serial != unsigned(Handle) >> INDEX_BITS) return nullptr;
    if (HasEnded(Channel))
    {
        Stop(Channel);
        return nullptr;
    }
    return &Channel;
}

ChannelT* OutputT::Acquire(int Priority, bool Is3D, bool StartPaused)
{
    ChannelT* Chosen = nullptr;
    for (ChannelT& Channel : Channels)
    {
        if (Channel.Active && HasEnded(Channel)) Stop(Channel);
        if (!Channel.Active) { Chosen = &Channel; break; }
        // Only strictly lower priorities are candidates, and the lowest of them wins. With
        // channels at 200, 50 and 100, a new play at 128 takes the one at 50; if all are at 128 it
        // gets none. A free channel ends the search at once.
        if (Channel.Priority < Priority && (!Chosen || Channel.Priority < Chosen->Priority)) Chosen = &Channel;
    }
    if (!Chosen) return nullptr;
    // A play that is taken over has to let go of its buffer or stream before the channel is
    // reused.
    Stop(*Chosen);

    const ALuint Source = Chosen->Source;
    // A 2D source sits at the listener: relative, at position zero and without rolloff. All
    // properties are set anew because the source still has those of its last play.
    alSourcei(Source, AL_SOURCE_RELATIVE, Is3D ? AL_FALSE : AL_TRUE);
    alSource3f(Source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(Source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alSourcef(Source, AL_ROLLOFF_FACTOR, Is3D ? 1.0f : 0.0f);
    alSourcef(Source, AL_REFERENCE_DISTANCE, 1.0f);
    alSourcef(Source, AL_MAX_DISTANCE, 1.0e9f);
    alSourcef(Source, AL_GAIN, 1.0f);
    alSourcei(Source, AL_LOOPING, AL_FALSE);

    // Wraps to 1 and not to 0, so the smallest handle is 4096 and 0 is never a handle.
    Chosen->Serial = Chosen->Serial >= MAX_SERIAL ? 1 : Chosen->Serial + 1;
    Chosen->Active = true;
    Chosen->Paused = StartPaused;
    Chosen->Is3D = Is3D;
    Chosen->Priority = Priority;
    return Chosen;
}

int OutputT::Handle(const ChannelT& Channel) const
{
    // The index comes from the address, so Channel must be the element of Channels itself, not a
    // copy.
    return int((Channel.Serial << INDEX_BITS) | unsigned(&Channel - Channels.data()));
}

void OutputT::Stop(ChannelT& Channel)
{
    // Rewound rather than stopped: a stopped source counts every queued piece as played, so a
    // stream queued on it again while paused would be fed on and on.
    alSourceRewind(Channel.Source);
    alSourcei(Channel.Source, AL_BUFFER, 0);   // also empties a stream's queue
    // The stream points back at its channel; this has to be cleared before the channel forgets the
    // stream.
    if (Channel.Stream) Channel.Stream->Channel = nullptr;
    Channel.Sample = nullptr;
    Channel.Stream = nullptr;
    Channel.Active = false;
    Channel.Paused = false;
}

void OutputT::StartIfNotPaused(ChannelT& Channel)
{
    if (!Channel.Paused) alSourcePlay(Channel.Source);
}

FSOUND_SAMPLE* OutputT::Add(std::unique_ptr<FSOUND_SAMPLE> Sample)
{
    Samples.push_back(std::move(Sample));
    return Samples.back().get();
}

FSOUND_STREAM* OutputT::Add(std::unique_ptr<FSOUND_STREAM> Stream)
{
    Streams.push_back(std::move(Stream));
    return Streams.back().get();
}

bool OutputT::Remove(FSOUND_SAMPLE* Sample)
{
    // Has only compares addresses, so a pointer to a sample already freed is refused without being
    // read.
    if (!Has(Sample)) return false;
    for (ChannelT& Channel : Channels)
        if (Channel.Active && Channel.Sample == Sample) Stop(Channel);   // a buffer in use cannot go
    return RemoveOwned(Samples, Sample);
}

bool OutputT::Remove(FSOUND_STREAM* Stream)
{
    if (!Has(Stream)) return false;
    // Takes the stream's buffers off the source's queue, so that its destructor can delete them.
    if (Stream->Channel) Stop(*Stream->Channel);
    return RemoveOwned(Streams, Stream);
}

bool OutputT::Has(const FSOUND_SAMPLE* Sample) const { return HasOwned(Samples, Sample); }
bool OutputT::Has(const FSOUND_STREAM* Stream) const { return HasOwned(Streams, Stream); }

void OutputT::FeedStreams()
{
    // Paused streams are fed as well; Feed leaves their source paused.
    for (ChannelT& Channel : Channels)
        if (Channel.Active && Channel.Stream) Channel.Stream->Feed(Channel);
}
