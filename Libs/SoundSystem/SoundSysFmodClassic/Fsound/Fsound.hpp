#ifndef ZN_FSOUND_FSOUND_HPP
#define ZN_FSOUND_FSOUND_HPP

// The channel-based sound output that the classic sound system plays through: a global output
// with a fixed set of channels, samples decoded into memory, and streams decoded while they
// play. Mixed by OpenAL on its own thread; every call here comes from the main thread.
//
// Coordinates are left-handed (x right, y up, z forward), distances in metres. Volumes and
// priorities run from 0 to 255; a higher priority wins a channel. A channel handle keeps the
// channel's index in its low 12 bits; the bits above tell its plays apart, so a handle of a play
// that has ended (or was stopped) is refused by every call.

struct FSOUND_SAMPLE;    // a sound decoded into memory
struct FSOUND_STREAM;    // a sound decoded while it plays; one channel at a time
struct FSOUND_DSPUNIT;   // not supported: always NULL

inline constexpr int FSOUND_FREE = -1;   // "any free channel" / "a new sample"

// Modes of samples and streams.
inline constexpr unsigned FSOUND_HW2D      = 0x0001;   // not positioned: played as it is
inline constexpr unsigned FSOUND_HW3D      = 0x0002;   // positioned by FSOUND_3D_SetAttributes
inline constexpr unsigned FSOUND_FORCEMONO = 0x0004;   // several channels of the file mixed into one

float FSOUND_GetVersion();

// Opens the default audio device at MixRate with MaxSoftwareChannels channels; false when there
// is no device (nothing is left open then). Flags: none are defined (0).
bool FSOUND_Init(int MixRate, int MaxSoftwareChannels, unsigned Flags);
// Stops every channel, frees every sample and stream that is left, and closes the device.
void FSOUND_Close();
int  FSOUND_GetMaxChannels();   // 0 while closed
// Feeds the playing streams; call it about once per frame.
void FSOUND_Update();

void FSOUND_SetSFXMasterVolume(int Volume);   // 0 to 255
int  FSOUND_GetSFXMasterVolume();

// Position and velocity may be NULL (left as they are); the orientation is forward, then up.
void FSOUND_3D_Listener_SetAttributes(const float* Position, const float* Velocity,
                                      float ForwardX, float ForwardY, float ForwardZ,
                                      float UpX, float UpY, float UpZ);

// Decodes a wav, ogg, flac or mp3 file; NULL when it cannot be read. Index must be FSOUND_FREE;
// Offset and Length must be 0 (the whole file).
FSOUND_SAMPLE* FSOUND_Sample_Load(int Index, const char* FileName, unsigned Mode, int Offset, int Length);
void FSOUND_Sample_Free(FSOUND_SAMPLE* Sample);   // stops the channels that play it
// -1 leaves a value as it is. Frequency and Pan are accepted and ignored.
bool FSOUND_Sample_SetDefaults(FSOUND_SAMPLE* Sample, int Frequency, int Volume, int Pan, int Priority);
// A channel handle, or -1 when no channel is free and none plays at a lower priority (the
// channel of the lowest priority below the new one is taken over). Channel must be FSOUND_FREE.
int FSOUND_PlaySoundEx(int Channel, FSOUND_SAMPLE* Sample, FSOUND_DSPUNIT* Dsp, bool StartPaused);

FSOUND_STREAM* FSOUND_Stream_Open(const char* FileName, unsigned Mode, int Offset, int Length);
bool FSOUND_Stream_Close(FSOUND_STREAM* Stream);   // stops its channel
// Plays on from the stream's position (from the start once it had played to its end); a
// stream that already plays leaves its old channel.
int  FSOUND_Stream_PlayEx(int Channel, FSOUND_STREAM* Stream, FSOUND_DSPUNIT* Dsp, bool StartPaused);
bool FSOUND_Stream_SetPosition(FSOUND_STREAM* Stream, unsigned Frame);   // while not playing

// Channel calls: false for a handle that is not playing (paused counts as playing).
bool FSOUND_SetPaused(int Channel, bool Paused);
bool FSOUND_StopSound(int Channel);
bool FSOUND_IsPlaying(int Channel);
bool FSOUND_SetPriority(int Channel, int Priority);
bool FSOUND_SetVolume(int Channel, int Volume);
// Position and velocity may be NULL (left as they are). Only for channels of FSOUND_HW3D sounds.
bool FSOUND_3D_SetAttributes(int Channel, const float* Position, const float* Velocity);
// Full volume up to MinDistance, then falling with the distance down to the level it has at
// MaxDistance. A MinDistance of 0 or less (the shaders' default) is the smallest positive
// distance: such a sound fades from its very source, it is not heard everywhere at full volume.
// False for a NaN or negative MaxDistance.
bool FSOUND_3D_SetMinMaxDistance(int Channel, float MinDistance, float MaxDistance);

#endif
