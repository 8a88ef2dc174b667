#ifndef ZN_SOUNDSYSTEM_SOUND_SHADER_SCRIPT_HPP
#define ZN_SOUNDSYSTEM_SOUND_SHADER_SCRIPT_HPP

#include "SoundSystem/SoundShader.hpp"

#include <memory>
#include <string>

class TextParserT;

namespace SoundShaderScript
{
    // The one-character tokens of sound shader scripts.
    constexpr const char* Delimiters = "({[]}),";

    // Reads the block that follows a shader's name, from its "{" to its "}". AudioFile paths are
    // taken relative to ModDir. Throws TextParserT::ParseError on a missing "{", an unknown
    // keyword or the end of the text; nothing is kept of a shader that fails.
    std::unique_ptr<SoundShaderT> ParseSoundShader(const std::string& Name, TextParserT& TP, const std::string& ModDir);
}

#endif
