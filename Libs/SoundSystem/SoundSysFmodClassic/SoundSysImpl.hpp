#ifndef ZN_SOUNDSYSFMODCLASSIC_SOUND_SYS_IMPL_HPP
#define ZN_SOUNDSYSFMODCLASSIC_SOUND_SYS_IMPL_HPP

#include "SoundBufferPool.hpp"

#include "SoundSystem/SoundSys.hpp"

#include <set>
#include <vector>

class BufferT;
class SoundImplT;

// The classic sound system: plays sounds through the channel-based sound output, keeps which
// sound plays on which channel, and hands the sounds' properties to their channels on every
// play and Update. Owns the buffer pool; the sounds it makes are the caller's until given back
// with DeleteSound. Release frees every buffer: sounds still alive then stay valid but silent.
class SoundSysImplT final : public SoundSysI
{
public:
    SoundSysImplT() = default;
    ~SoundSysImplT() override;
    SoundSysImplT(const SoundSysImplT&) = delete;
    SoundSysImplT& operator=(const SoundSysImplT&) = delete;

    // The engine's file manager (may be NULL): it tells the sizes of audio files.
    void SetFileMan(zn::FileSys::FileManI* FileMan_) { FileMan = FileMan_; }

    bool Initialize() override;
    void Release() override;

    bool IsSupported() const override;
    int  GetPreferenceNr() const override { return 1000; }

    SoundI* CreateSound2D(const SoundShaderT* Shader) override;
    SoundI* CreateSound3D(const SoundShaderT* Shader) override;
    void    DeleteSound(SoundI* Sound) override;

    bool PlaySound(const SoundI* Sound) override;

    void  SetMasterVolume(float Volume) override;
    float GetMasterVolume() const override;

    void UpdateListener(const Vector3T<double>& Position, const Vector3T<double>& Velocity,
                        const Vector3T<float>& OrientationForward, const Vector3T<float>& OrientationUp) override;
    void Update() override;

    // Called by a sound that goes: gives its buffer back and clears the channels it plays on.
    void ForgetSound(SoundImplT* Sound, BufferT* Buffer);

    const SoundBufferPoolT& GetPool() const { return Pool; }

private:
    struct ChannelRecordT
    {
        int Channel;
        SoundImplT* Sound;   // NULL when none
    };

    SoundI* CreateSound(const SoundShaderT* Shader, bool Is3D);
    static void Apply(const ChannelRecordT& Record);

    std::vector<ChannelRecordT> Channels;   // by the low 12 bits of the channel handle
    SoundBufferPoolT Pool;
    bool IsInitialized = false;

    zn::FileSys::FileManI* FileMan = nullptr;
    std::set<SoundImplT*> Sounds;           // alive, to detach from their buffers at Release
};

#endif
