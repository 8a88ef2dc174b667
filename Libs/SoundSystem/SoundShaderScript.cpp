/*
 * Turns the block of one sound shader definition into a new shader. ParseSoundShader takes a
 * keyword and then its value until it meets the closing brace, and the helpers map keywords to
 * float fields and words to load types. Fields that the block leaves out keep the defaults of
 * SoundShaderT.
 */
#include "SoundShaderScript.hpp"

#include "Core/TextParser/TextParser.hpp"
#include "Core/Util/NumberPrefix.hpp"

namespace
{
    // "STATIC", "STREAM" and "COMPRESSED" (exact case); any other word loads automatically.
    int32_t ReadLoadType(const std::string& Word)
    {
        struct WordTypeT { const char* Word; SoundShaderT::LoadTypeE Type; };
        static const WordTypeT Types[] = {
            { "STATIC",     SoundShaderT::STATIC },
            { "STREAM",     SoundShaderT::STREAM },
            { "COMPRESSED", SoundShaderT::COMPRESSED },
        };

        for (const WordTypeT& wt : Types)
            if (Word == wt.Word) return wt.Type;
        return SoundShaderT::AUTOMATIC;
    }

    // The float field that Keyword sets, or NULL when Keyword names none.
    float* FindFloatField(SoundShaderT& Shader, const std::string& Keyword)
    {
        if (Keyword == "MinDistance")    return &Shader.MinDistance;
        if (Keyword == "InnerVolume")    return &Shader.InnerVolume;
        if (Keyword == "InnerConeAngle") return &Shader.InnerConeAngle;
        if (Keyword == "OuterConeAngle") return &Shader.OuterConeAngle;
        if (Keyword == "OuterVolume")    return &Shader.OuterVolume;
        return nullptr;
    }
}

std::unique_ptr<SoundShaderT> SoundShaderScript::ParseSoundShader(const std::string& Name, TextParserT& TP,
                                                                  const std::string& ModDir)
{
    auto Shader = std::make_unique<SoundShaderT>(Name);

    if (TP.GetNextToken() != "{") throw TextParserT::ParseError();

    while (true)
    {
        // With ModDir "Games/X/", the block { InnerVolume 0.8 AudioFile shot.wav } gives volume
        // 0.8 and the file "Games/X/shot.wav". A repeated keyword overwrites the earlier value.
        const std::string Keyword = TP.GetNextToken();

        if (Keyword == "}") break;

        if (float* Field = FindFloatField(*Shader, Keyword))
        {
            *Field = zn::ReadFloatPrefix(TP.GetNextToken());
        }
        else if (Keyword == "AudioFile")
        {
            // Joined without a separator, hence the trailing "/" that ModDir must bring.
            Shader->AudioFile = ModDir + TP.GetNextToken();
        }
        else if (Keyword == "LoadType")
        {
            Shader->LoadType = ReadLoadType(TP.GetNextToken());
        }
        else if (Keyword == "Priority")
        {
            Shader->Priority = zn::ReadIntPrefix(TP.GetNextToken());
        }
        else
        {
            // Whether a value follows an unknown keyword cannot be told, so there is no skipping
            // it.
            throw TextParserT::ParseError();
        }
    }

    return Shader;
}
