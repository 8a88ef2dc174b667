#ifndef ZN_FSOUND_SAMPLE_HPP
#define ZN_FSOUND_SAMPLE_HPP

// A sound decoded into one OpenAL buffer, with the defaults that its plays start with. Owned by
// the output; the buffer is deleted with it.
struct FSOUND_SAMPLE
{
    FSOUND_SAMPLE() = default;
    ~FSOUND_SAMPLE();
    FSOUND_SAMPLE(const FSOUND_SAMPLE&) = delete;
    FSOUND_SAMPLE& operator=(const FSOUND_SAMPLE&) = delete;

    unsigned Buffer = 0;   // the OpenAL buffer
    unsigned Mode = 0;
    int Volume = 255;
    int Priority = 128;
};

#endif
