#ifndef ZN_FSOUND_TESTING_TEST_SOUNDS_HPP
#define ZN_FSOUND_TESTING_TEST_SOUNDS_HPP

#include <cstdint>
#include <string>
#include <vector>

namespace zn::Fsound::Testing
{
    enum class AudioFormatE { WAV, FLOAT_WAV, OGG, FLAC, MP3 };

    // Writes a sine tone of Seconds at 44100 Hz with Channels channels (the same tone in each);
    // false when the file could not be written.
    bool WriteTone(const std::string& Path, AudioFormatE Format, double Seconds, double Frequency,
                   int Channels = 1, double Amplitude = 0.5);

    // Root mean square of one channel of interleaved stereo frames, 0 to 1.
    double Rms(const std::vector<int16_t>& Stereo, int Channel);
    // The frequency of a tone in one channel of interleaved stereo frames, from its zero crossings.
    double ToneFrequency(const std::vector<int16_t>& Stereo, int Channel, int SampleRate);
}

#endif
