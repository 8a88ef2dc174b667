#include "Decoder.hpp"

#include <sndfile.h>

#include <filesystem>
#include <system_error>

using namespace zn::Fsound;

namespace
{
    SNDFILE* AsFile(void* File) { return static_cast<SNDFILE*>(File); }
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

    Scratch.resize(MaxFrames * std::size_t(FileChannels));
    const sf_count_t Got = sf_readf_short(AsFile(File), Scratch.data(), sf_count_t(MaxFrames));
    if (Got <= 0) return 0;
    const std::size_t Frames = std::size_t(Got);

    if (OutChannels == FileChannels)
    {
        Out.insert(Out.end(), Scratch.begin(), Scratch.begin() + std::ptrdiff_t(Frames * std::size_t(FileChannels)));
        return Frames;
    }

    for (std::size_t f = 0; f < Frames; f++)
    {
        int Sum = 0;
        for (int c = 0; c < FileChannels; c++) Sum += Scratch[f * std::size_t(FileChannels) + std::size_t(c)];
        Out.push_back(int16_t(Sum / FileChannels));
    }
    return Frames;
}

bool DecoderT::Rewind()
{
    return File && sf_seek(AsFile(File), 0, SEEK_SET) == 0;
}
