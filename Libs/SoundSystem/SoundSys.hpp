#ifndef ZN_SOUNDSYSTEM_SOUND_SYS_HPP
#define ZN_SOUNDSYSTEM_SOUND_SYS_HPP

#include "Core/Math3D/Vector3.hpp"

class SoundI;
class SoundShaderT;

namespace zn
{
    class ConsoleI;
    namespace FileSys { class FileManI; }
}

// A sound system plug-in's one object: sound output, the sounds it makes and the listener. The
// object belongs to its module (created on the first GetSoundSys call, destroyed when the module
// is unloaded) and crosses module boundaries, so the slot order is fixed. IsSupported and
// GetPreferenceNr work before Initialize; a module is safe to unload without Release after
// those two, or after a failed Initialize.
class SoundSysI
{
public:
    virtual bool Initialize() = 0;   // true when usable; again true when already initialised
    virtual void Release() = 0;      // frees every buffer and shuts the output down

    virtual bool IsSupported() const = 0;
    virtual int  GetPreferenceNr() const = 0;   // below 10: never chosen automatically

    // A new sound, or NULL when the plug-in has no way to hold the shader's audio. A NULL shader,
    // or audio that fails to load, gives a sound that never plays. Never throws.
    virtual SoundI* CreateSound2D(const SoundShaderT* Shader) = 0;
    virtual SoundI* CreateSound3D(const SoundShaderT* Shader) = 0;
    virtual void    DeleteSound(SoundI* Sound) = 0;   // only sounds of this sound system; NULL allowed

    virtual bool PlaySound(const SoundI* Sound) = 0;   // on a free channel; SoundI::Play uses it

    virtual void  SetMasterVolume(float Volume) = 0;   // 0 to 1
    virtual float GetMasterVolume() const = 0;

    // Positions and velocities in millimetres, z up.
    virtual void UpdateListener(const Vector3T<double>& Position, const Vector3T<double>& Velocity,
                                const Vector3T<float>& OrientationForward, const Vector3T<float>& OrientationUp) = 0;

    virtual void Update() = 0;   // once per frame, with or without sounds

protected:
    virtual ~SoundSysI() = default;   // the module destroys its object when it is unloaded
};

// The sound system of the current engine run, NULL outside a run.
extern SoundSysI* SoundSystem;

// A sound system module's entry point "GetSoundSys": it keeps the two pointers for its messages
// and files and returns the module's sound system, the same object on every call.
using GetSoundSysFuncT = SoundSysI* (*)(zn::ConsoleI* Console, zn::FileSys::FileManI* FileMan);

#endif
