#ifndef ZN_FRAYMARK_SPEAKER_HPP
#define ZN_FRAYMARK_SPEAKER_HPP

#include "Entity.hpp"

#include <map>
#include <string>

class SoundI;

namespace Fraymark
{
    // A source of ambient sound (map class "speaker"): on the client it plays the sound shader of
    // its "soundshader" property at its origin, over and over, while it is drawn; the server only
    // keeps it for the clients.
    class SpeakerT final : public EntityT
    {
    public:
        SpeakerT(uint32_t ID_, uint32_t WorldFileIndex_, zn::GameSys::GameWorldI* World_,
                 const std::map<std::string, std::string>& Properties);
        ~SpeakerT() override;

        SpeakerT(const SpeakerT&) = delete;
        SpeakerT& operator=(const SpeakerT&) = delete;

        void     AfterDraw(float FrameTime, bool FirstPersonView) override;
        uint32_t GetTypeNr() const override { return TypeNr_Speaker; }

        const std::string& GetShaderName() const { return ShaderName; }
        const SoundI*      GetSound() const { return Sound; }

    private:
        std::string ShaderName;
        SoundI*     Sound = nullptr;
        bool        Tried = false;   // a shader that is missing is looked for once
    };
}

#endif
