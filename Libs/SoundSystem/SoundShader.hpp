#ifndef ZN_SOUNDSYSTEM_SOUND_SHADER_HPP
#define ZN_SOUNDSYSTEM_SOUND_SHADER_HPP

#include <cstdint>
#include <string>

// How one audio file is played: load type, volumes, distances, cone and priority. The sound
// shader manager owns every shader; the sound system plug-ins read the fields directly, so the
// record crosses module boundaries and its field order and types are fixed.
class SoundShaderT
{
public:
    enum LoadTypeE : int32_t { AUTOMATIC = 0, STATIC = 1, STREAM = 2, COMPRESSED = 3 };

    SoundShaderT() = default;
    explicit SoundShaderT(const std::string& Name_) : Name(Name_) {}

    std::string Name;
    std::string AudioFile;                // as handed to the sound system; empty for none
    float       InnerVolume    = 0.5f;
    float       OuterVolume    = 0.0f;
    float       InnerConeAngle = 360.0f;
    float       OuterConeAngle = 360.0f;
    float       MinDistance    = 0.0f;
    float       MaxDistance    = 1000000000.0f;
    int32_t     ReservedInt1   = 1;       // the reserved fields are set by no script and read by no plug-in
    float       ReservedFloat1 = 0.0f;
    float       ReservedFloat2 = 1.0f;
    float       ReservedFloat3 = 1.0f;
    int32_t     Priority       = 0;
    int32_t     ReservedInt2   = 1;
    int32_t     LoadType       = AUTOMATIC;   // a LoadTypeE
};

#endif
