/*
 * Makes test tones and measures what is heard of them. WriteTone writes a sine through libsndfile,
 * while Rms and ToneFrequency read interleaved 16-bit stereo back into a level and a frequency. A
 * test can therefore compare the output with numbers it chose itself.
 */
#include "TestSounds.hpp"

#include <sndfile.h>

#include <cmath>
#include <numbers>

using namespace zn::Fsound::Testing;

namespace
{
    int SndfileFormat(AudioFormatE Format)
    {
        switch (Format)
        {
            case AudioFormatE::WAV:  return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
            case AudioFormatE::FLOAT_WAV: return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
            case AudioFormatE::OGG:  return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
            case AudioFormatE::FLAC: return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
            case AudioFormatE::MP3:  return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
        }
        return 0;
    }
}

bool zn::Fsound::Testing::WriteTone(const std::string& Path, AudioFormatE Format, double Seconds, double Frequency,
                                    int Channels, double Amplitude)
{
    constexpr int Rate = 44100;
    SF_INFO Info{};
    Info.samplerate = Rate;
    Info.channels = Channels;
    Info.format = SndfileFormat(Format);
    SNDFILE* File = sf_open(Path.c_str(), SFM_WRITE, &Info);
    if (!File) return false;

    const auto Frames = std::size_t(Seconds * Rate);
    // Interleaved: sample c of frame f is at f * Channels + c.
    std::vector<float> Samples(Frames * std::size_t(Channels));
    for (std::size_t f = 0; f < Frames; f++)
        for (int c = 0; c < Channels; c++)
            Samples[f * std::size_t(Channels) + std::size_t(c)] = float(Amplitude * std::sin(2.0 * std::numbers::pi * Frequency * double(f) / Rate));

    const bool Written = sf_writef_float(File, Samples.data(), sf_count_t(Frames)) == sf_count_t(Frames);
    // The file is closed before Written is looked at, so a short write does not leave it open. A
    // failing close also counts as a failed write.
    return sf_close(File) == 0 && Written;
}

double zn::Fsound::Testing::Rms(const std::vector<int16_t>& Stereo, int Channel)
{
    const std::size_t Frames = Stereo.size() / 2;
    if (Frames == 0) return 0.0;
    double Sum = 0.0;
    for (std::size_t f = 0; f < Frames; f++)
    {
        // 32768 maps the lowest sample to exactly -1. A sine of amplitude 0.5 comes out at about
        // 0.354, its amplitude divided by the square root of two.
        const double V = Stereo[f * 2 + std::size_t(Channel)] / 32768.0;
        Sum += V * V;
    }
    return std::sqrt(Sum / double(Frames));
}

double zn::Fsound::Testing::ToneFrequency(const std::vector<int16_t>& Stereo, int Channel, int SampleRate)
{
    const std::size_t Frames = Stereo.size() / 2;
    unsigned Crossings = 0;
    for (std::size_t f = 1; f < Frames; f++)
    {
        const int16_t A = Stereo[(f - 1) * 2 + std::size_t(Channel)], B = Stereo[f * 2 + std::size_t(Channel)];
        // Counts changes of sign, with 0 on the positive side. A sine has two in each period: 264
        // of them in 13230 frames at 44100 Hz give 264 / 2 * 44100 / 13230 = 440 Hz.
        Crossings += (A < 0) != (B < 0);
    }
    return Frames ? Crossings / 2.0 * SampleRate / double(Frames) : 0.0;
}
