#ifndef ZN_SOUNDSYSFMODCLASSIC_SOUND_IMPL_HPP
#define ZN_SOUNDSYSFMODCLASSIC_SOUND_IMPL_HPP

#include "SoundSystem/Sound.hpp"

class BufferT;
class SoundShaderT;
class SoundSysImplT;

// A sound of the classic sound system: a use of one pool buffer (none for a sound without
// audio) with its own position, volume, distances and priority, which reach the channel it plays
// on when the sound system next applies them. Made and deleted by its SoundSysImplT; gives its
// buffer back when it goes.
class SoundImplT final : public SoundI
{
public:
    SoundImplT(SoundSysImplT* SoundSys_, bool Is3D_, const SoundShaderT* Shader_, BufferT* Buffer_);
    ~SoundImplT() override;
    SoundImplT(const SoundImplT&) = delete;
    SoundImplT& operator=(const SoundImplT&) = delete;

    bool Play() override;
    void Stop() override;
    void Pause() override;
    bool Resume() override;
    bool IsPlaying() const override;
    bool Is3D() const override { return Is3D_; }

    void ResetProperties() override;

    void SetPosition(const Vector3T<double>& Position_) override { Position = Position_; }
    void SetVelocity(const Vector3T<double>& Velocity_) override { Velocity = Velocity_; }
    void SetDirection(const Vector3T<double>& Direction_) override { Direction = Direction_; }

    void SetPriority(int Priority_) override { Priority = Priority_; }
    void SetInnerVolume(float InnerVolume) override { Volume = InnerVolume; }
    void SetMinDistance(float MinDist) override { MinDistance = MinDist; }
    void SetMaxDistance(float MaxDist) override { MaxDistance = MaxDist; }
    void SetInnerConeAngle(float) override {}   // cones are not supported
    void SetOuterConeAngle(float) override {}
    void SetOuterVolume(float) override {}

    int   GetPriority() const override { return Priority; }
    float GetInnerVolume() const override { return Volume; }
    float GetMinDistance() const override { return MinDistance; }
    float GetMaxDistance() const override { return MaxDistance; }
    float GetInnerConeAngle() const override { return 0.0f; }
    float GetOuterConeAngle() const override { return 0.0f; }
    float GetOuterVolume() const override { return 0.0f; }

    // Leaves the buffer and the channel, which the sound system has just freed.
    void Detach();

    BufferT* Buffer;
    int Channel = -1;   // the channel of the last play, -1 before the first
    Vector3T<double> Position;
    Vector3T<double> Velocity;
    Vector3T<double> Direction;
    float Volume = 0.5f;
    float MinDistance = 0.0f;
    float MaxDistance = 1000000000.0f;

private:
    bool Is3D_;
    int Priority = 0;
    const SoundShaderT* Shader;
    SoundSysImplT* SoundSys;
};

#endif
