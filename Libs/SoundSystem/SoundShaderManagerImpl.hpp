#ifndef ZN_SOUNDSYSTEM_SOUND_SHADER_MANAGER_IMPL_HPP
#define ZN_SOUNDSYSTEM_SOUND_SHADER_MANAGER_IMPL_HPP

#include "SoundShaderManager.hpp"

#include <map>

// The sound shader manager: reads sound shader scripts and keeps every shader they define, and
// those made for plain audio file names. It owns all of them until it is destroyed; registration
// only ever adds, a file is read once, and a duplicate name keeps its first definition. Script
// problems are reported on standard output and never stop the program.
class SoundShaderManagerImplT : public SoundShaderManagerI
{
public:
    SoundShaderManagerImplT() = default;
    ~SoundShaderManagerImplT() override;

    SoundShaderManagerImplT(const SoundShaderManagerImplT&) = delete;
    SoundShaderManagerImplT& operator=(const SoundShaderManagerImplT&) = delete;

    ArrayT<SoundShaderT*> RegisterSoundShaderScript(const std::string& FileName, const std::string& ModDir) override;
    ArrayT<SoundShaderT*> RegisterSoundShaderScriptsInDir(const std::string& DirName, const std::string& ModDir,
                                                          bool Recurse = true) override;
    const SoundShaderT* GetSoundShader(const std::string& Name) override;

private:
    // The definitions of one script into the manager and NewShaders.
    void ReadScript(const std::string& FileName, const std::string& ModDir, ArrayT<SoundShaderT*>& NewShaders);

    ArrayT<std::string>                  ScriptFileNames;   // every file processed, as passed in
    std::map<std::string, SoundShaderT*> SoundShaders;
};

#endif
