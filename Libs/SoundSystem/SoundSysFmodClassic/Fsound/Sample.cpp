/*
 * Loads whole audio files into OpenAL buffers and plays them. Loading decodes the file piece by
 * piece into one block of memory, copies that into a buffer and gives the sample to the output.
 * Playing needs no more decoding, so several channels can share one sample's buffer at the same
 * time.
 */
#include "Sample.hpp"

#include "Decoder.hpp"
#include "Fsound.hpp"
#include "Output.hpp"

#include <AL/al.h>

#include <algorithm>
#include <vector>

using namespace zn::Fsound;

namespace
{
    // A sample is held whole in memory: longer sounds are for streams.
    constexpr std::size_t MAX_SAMPLE_FRAMES = std::size_t(1) << 24;
    constexpr std::size_t READ_FRAMES = 65536;
}

FSOUND_SAMPLE::~FSOUND_SAMPLE()
{
    if (Buffer != 0) alDeleteBuffers(1, &Buffer);
}

FSOUND_SAMPLE* FSOUND_Sample_Load(int Index, const char* FileName, unsigned Mode, int Offset, int Length)
{
    OutputT* Output = OutputT::Get();
    if (!Output || !FileName || Index != FSOUND_FREE || Offset != 0 || Length != 0) return nullptr;

    DecoderT Decoder(FileName, (Mode & FSOUND_FORCEMONO) != 0);
    if (!Decoder.IsOpen()) return nullptr;

    std::vector<int16_t> Pcm;
    std::size_t Frames = 0;
    // Read appends, so Pcm grows into the whole sound; a count of 0 ends the loop.
    while (const std::size_t Got = Decoder.Read(Pcm, READ_FRAMES))
    {
        Frames += Got;
        // Checked after each piece, so memory use stays bounded whatever length the file claims.
        // 2^24 frames are about 380 seconds at 44100 Hz.
        if (Frames > MAX_SAMPLE_FRAMES) return nullptr;
    }
    if (Frames == 0) return nullptr;

    auto Sample = std::make_unique<FSOUND_SAMPLE>();
    Sample->Mode = Mode;
    alGetError();
    alGenBuffers(1, &Sample->Buffer);
    if (alGetError() != AL_NO_ERROR)
    {
        // With 0 here the destructor does not try to delete a buffer that was never made.
        Sample->Buffer = 0;
        return nullptr;
    }
    const ALenum Format = Decoder.GetChannels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(Sample->Buffer, Format, Pcm.data(), ALsizei(Pcm.size() * sizeof(int16_t)), Decoder.GetSampleRate());
    // Sample still owns the buffer, which is deleted on this return.
    if (alGetError() != AL_NO_ERROR) return nullptr;

    return Output->Add(std::move(Sample));
}

void FSOUND_Sample_Free(FSOUND_SAMPLE* Sample)
{
    if (OutputT* Output = OutputT::Get()) Output->Remove(Sample);
}

bool FSOUND_Sample_SetDefaults(FSOUND_SAMPLE* Sample, int, int Volume, int, int Priority)
{
    OutputT* Output = OutputT::Get();
    if (!Output || !Output->Has(Sample)) return false;
    // Used by plays started from now on; channels already playing keep their volume.
    if (Volume != -1) Sample->Volume = std::clamp(Volume, 0, 255);
    if (Priority != -1) Sample->Priority = std::clamp(Priority, 0, 255);
    return true;
}

int FSOUND_PlaySoundEx(int Channel, FSOUND_SAMPLE* Sample, FSOUND_DSPUNIT* Dsp, bool StartPaused)
{
    OutputT* Output = OutputT::Get();
    if (!Output || Channel != FSOUND_FREE || Dsp || !Output->Has(Sample)) return -1;

    ChannelT* Chosen = Output->Acquire(Sample->Priority, (Sample->Mode & FSOUND_HW3D) != 0, StartPaused);
    if (!Chosen) return -1;

    Chosen->Sample = Sample;
    alSourcei(Chosen->Source, AL_BUFFER, ALint(Sample->Buffer));
    // Acquire has set the gain to 1, so the sample's own volume has to come after it.
    alSourcef(Chosen->Source, AL_GAIN, float(Sample->Volume) / 255.0f);
    Output->StartIfNotPaused(*Chosen);
    return Output->Handle(*Chosen);
}
