#ifndef ZN_SOUNDSYSTEM_SOUND_HPP
#define ZN_SOUNDSYSTEM_SOUND_HPP

#include "Core/Math3D/Vector3.hpp"

// One sound made by a sound system from a sound shader: it plays, stops and carries its own
// volume, distances, cone and priority, starting from the shader's. The sound belongs to the
// sound system that made it and is destroyed only through its SoundSysI::DeleteSound. The
// object crosses module boundaries, so the slot order is fixed. Positions are in millimetres.
class SoundI
{
public:
    virtual bool Play() = 0;
    virtual void Stop() = 0;        // a streamed sound starts from its beginning next time
    virtual void Pause() = 0;
    virtual bool Resume() = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool Is3D() const = 0;

    virtual void ResetProperties() = 0;   // volume, distances and priority from the shader again

    virtual void SetPosition(const Vector3T<double>& Position) = 0;
    virtual void SetVelocity(const Vector3T<double>& Velocity) = 0;
    virtual void SetDirection(const Vector3T<double>& Direction) = 0;

    virtual void SetPriority(int Priority) = 0;
    virtual void SetInnerVolume(float InnerVolume) = 0;   // 0 to 1
    virtual void SetMinDistance(float MinDist) = 0;
    virtual void SetMaxDistance(float MaxDist) = 0;
    virtual void SetInnerConeAngle(float InnerConeAngle) = 0;
    virtual void SetOuterConeAngle(float OuterConeAngle) = 0;
    virtual void SetOuterVolume(float OuterVolume) = 0;

    virtual int   GetPriority() const = 0;
    virtual float GetInnerVolume() const = 0;
    virtual float GetMinDistance() const = 0;
    virtual float GetMaxDistance() const = 0;
    virtual float GetInnerConeAngle() const = 0;
    virtual float GetOuterConeAngle() const = 0;
    virtual float GetOuterVolume() const = 0;

protected:
    virtual ~SoundI() = default;   // sounds are destroyed through SoundSysI::DeleteSound
};

#endif
