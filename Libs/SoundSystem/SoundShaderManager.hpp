#ifndef ZN_SOUNDSYSTEM_SOUND_SHADER_MANAGER_HPP
#define ZN_SOUNDSYSTEM_SOUND_SHADER_MANAGER_HPP

#include "Core/Templates/Array.hpp"

#include <string>

class SoundShaderT;

// The registry of every sound shader that the engine and the game module play. The game module
// is built against this interface, so the slot order is fixed. Shaders handed out stay valid
// until the manager is destroyed; a lookup that fails returns NULL and every caller copes.
class SoundShaderManagerI
{
public:
    // Reads one script file (once per manager); returns the shaders it newly defined. AudioFile
    // paths in the script are relative to ModDir (with its trailing "/").
    virtual ArrayT<SoundShaderT*> RegisterSoundShaderScript(const std::string& FileName, const std::string& ModDir) = 0;

    // Registers every ".zaud" file of a directory, with Recurse also of its subdirectories.
    virtual ArrayT<SoundShaderT*> RegisterSoundShaderScriptsInDir(const std::string& DirName, const std::string& ModDir,
                                                                  bool Recurse = true) = 0;

    // The shader of that name. A name that no script defines but that names a file the file
    // manager can open gets a shader with all defaults that plays that file; else NULL.
    virtual const SoundShaderT* GetSoundShader(const std::string& Name) = 0;

    virtual ~SoundShaderManagerI() = default;
};

// Points at the process-wide sound shader manager (a static object of the start-up code).
extern SoundShaderManagerI* SoundShaderManager;

#endif
