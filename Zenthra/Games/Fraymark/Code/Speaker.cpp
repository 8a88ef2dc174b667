/*
 * Creates its sound in the first AfterDraw that finds the sound system and the shader manager set,
 * then keeps it at the entity's origin; the destructor hands it back to the sound system.
 */
#include "Speaker.hpp"

#include "SoundSystem/Sound.hpp"
#include "SoundSystem/SoundShaderManager.hpp"
#include "SoundSystem/SoundSys.hpp"

Fraymark::SpeakerT::SpeakerT(uint32_t ID_, uint32_t WorldFileIndex_, zn::GameSys::GameWorldI* World_,
                             const std::map<std::string, std::string>& Properties)
    : EntityT(ID_, WorldFileIndex_, World_)
{
    const auto It = Properties.find("soundshader");
    if (It != Properties.end()) ShaderName = It->second;
}

Fraymark::SpeakerT::~SpeakerT()
{
    if (Sound && SoundSystem) SoundSystem->DeleteSound(Sound);
}

void Fraymark::SpeakerT::AfterDraw(float, bool)
{
    if (!Sound && !Tried && SoundSystem && SoundShaderManager)
    {
        // Set before the lookup, so an empty name or a failed creation also uses up the one try.
        Tried = true;
        const SoundShaderT* Shader = ShaderName.empty() ? nullptr : SoundShaderManager->GetSoundShader(ShaderName);
        if (Shader) Sound = SoundSystem->CreateSound3D(Shader);
    }
    if (!Sound) return;

    // Ambient sound: it starts again whenever it has ended.
    Sound->SetPosition(State.Origin);
    if (!Sound->IsPlaying()) Sound->Play();
}
