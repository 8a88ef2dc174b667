#ifndef ZN_SOUNDSYSVOID_SOUND_SYS_IMPL_HPP
#define ZN_SOUNDSYSVOID_SOUND_SYS_IMPL_HPP

#include "SoundSystem/SoundSys.hpp"

// The silent sound system: always supported and usable, ranked below the automatic choice, and
// it plays nothing. Its sounds are plain objects that the caller gives back with DeleteSound.
class SoundSysImplT final : public SoundSysI
{
public:
    bool Initialize() override { return true; }
    void Release() override {}

    bool IsSupported() const override { return true; }
    int  GetPreferenceNr() const override { return 1; }   // only ever chosen by name or as the fall-back

    SoundI* CreateSound2D(const SoundShaderT* Shader) override;
    SoundI* CreateSound3D(const SoundShaderT* Shader) override;
    void    DeleteSound(SoundI* Sound) override;

    bool PlaySound(const SoundI*) override { return true; }

    void  SetMasterVolume(float) override {}
    float GetMasterVolume() const override { return 0.0f; }

    void UpdateListener(const Vector3T<double>&, const Vector3T<double>&,
                        const Vector3T<float>&, const Vector3T<float>&) override {}
    void Update() override {}
};

#endif
