#ifndef ZN_SOUNDSYSVOID_SOUND_HPP
#define ZN_SOUNDSYSVOID_SOUND_HPP

#include "SoundSystem/Sound.hpp"

// A sound of the silent sound system: it holds nothing, never plays, ignores every setter and
// answers each getter with a constant. Made and deleted by SoundSysImplT.
class SoundT final : public SoundI
{
public:
    bool Play() override { return true; }
    void Stop() override {}
    void Pause() override {}
    bool Resume() override { return true; }
    bool IsPlaying() const override { return false; }
    bool Is3D() const override { return true; }   // also for sounds made as 2D ones

    void ResetProperties() override {}

    void SetPosition(const Vector3T<double>&) override {}
    void SetVelocity(const Vector3T<double>&) override {}
    void SetDirection(const Vector3T<double>&) override {}

    void SetPriority(int) override {}
    void SetInnerVolume(float) override {}
    void SetMinDistance(float) override {}
    void SetMaxDistance(float) override {}
    void SetInnerConeAngle(float) override {}
    void SetOuterConeAngle(float) override {}
    void SetOuterVolume(float) override {}

    int   GetPriority() const override;
    float GetInnerVolume() const override;
    float GetMinDistance() const override;
    float GetMaxDistance() const override;
    float GetInnerConeAngle() const override;
    float GetOuterConeAngle() const override;
    float GetOuterVolume() const override;
};

#endif
