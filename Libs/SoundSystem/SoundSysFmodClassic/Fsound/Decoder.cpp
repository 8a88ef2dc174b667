#include "Decoder.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

using namespace zn::Fsound;

namespace
{
    SNDFILE* AsFile(void* File) { return static_cast<SNDFILE*>(File); }

    // Full scale is 1; louder data saturates rather than wraps round (NaN is silence).
    int16_t ToSample(float Value)
    {
        if (!(Value == Value)) return 0;
        return int16_t(std::lrint(std::clamp(Value * 32768.0f, -32768.0f, 32767.0f)));
    }
}

DecoderT::DecoderT(const std::string& FileName, bool ForceMono)
{
    std::error_code Error;
    if (!std::filesystem::is_regular_file(FileName, Error)) return;   // sndfile would open a directory

    SF_INFO Info{};
    SNDFILE* F = sf_open(FileName.c_str(), SFM_READ, &Info);
    if (!F) return;

    if (Info.channels < 1 || Info.channels > MAX_FILE_CHANNELS || Info.samplerate < 1 || Info.samplerate > MAX_SAMPLE_RATE)
    {
        sf_close(F);
        return;
    }

    File = F;
    FileChannels = Info.channels;
    OutChannels = (ForceMono || FileChannels > 2) ? 1 : FileChannels;
    SampleRate = Info.samplerate;
}

DecoderT::~DecoderT()
{
    if (File) sf_close(AsFile(File));
}

std::size_t DecoderT::Read(std::vector<int16_t>& Out, std::size_t MaxFrames)
{
    if (!File || MaxFrames == 0) return 0;

    // Read as floats at full scale, whatever the file holds: sndfile would hand out the bare
    // values of a float file as integers (all about 0), or scale them by the file's own peak.
    Scratch.resize(MaxFrames * std::size_t(FileChannels));
    const sf_count_t Got = sf_readf_float(AsFile(File), Scratch.data(), sf_count_t(MaxFrames));
    if (Got <= 0) return 0;
    const std::size_t Frames = std::size_t(Got);

    const int Mixed = OutChannels == FileChannels ? 1 : FileChannels;   // file channels per output sample
    for (std::size_t i = 0; i < Frames * std::size_t(FileChannels); i += std::size_t(Mixed))
    {
        float Sum = 0.0f;
        for (int c = 0; c < Mixed; c++) Sum += Scratch[i + std::size_t(c)];
        Out.push_back(ToSample(Sum / float(Mixed)));
    }
    return Frames;
}

bool DecoderT::Rewind()
{
    return File && sf_seek(AsFile(File), 0, SEEK_SET) == 0;
}
