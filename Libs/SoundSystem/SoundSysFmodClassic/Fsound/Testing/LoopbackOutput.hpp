#ifndef ZN_FSOUND_TESTING_LOOPBACK_OUTPUT_HPP
#define ZN_FSOUND_TESTING_LOOPBACK_OUTPUT_HPP

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zn::Fsound::Testing
{
    constexpr int LOOPBACK_RATE = 44100;
    constexpr double SILENT = 0.001;   // the output is dithered: its last bit is never still

    // The next Seconds of the loopback output as interleaved stereo frames; time moves as the
    // engine's frames would, with the streams fed between pieces.
    std::vector<int16_t> Render(double Seconds);
    // The loudest channel's level of Stereo, 0 to 1.
    double Level(const std::vector<int16_t>& Stereo);
    // The level of the next Seconds a moment after a change: the mixer moves to a new gain
    // smoothly, not at once.
    double SettledLevel(double Seconds = 0.2);
}

// Opens the output on the loopback device for each test and closes it after.
class LoopbackOutputTest : public ::testing::Test
{
protected:
    static constexpr int RATE = zn::Fsound::Testing::LOOPBACK_RATE;

    void SetUp() override;
    void TearDown() override;
};

#endif
