#ifndef ZN_MAIN_PLUGIN_LOADING_PLUGIN_DLLS_HPP
#define ZN_MAIN_PLUGIN_LOADING_PLUGIN_DLLS_HPP

#include "Core/Templates/Array.hpp"

#include <string>

namespace zn
{
    // Where the automatic choice looks for plug-ins of one kind: the first directory, and the
    // second only when the first holds no candidate at all.
    struct ScanDirsT
    {
        std::string First;
        std::string Second;
    };

    // The engine's directories, relative to its working directory (Zenthra/).
    ScanDirsT   GetRendererScanDirs();     // ".", "../Libs/<build dir>/MaterialSystem"
    ScanDirsT   GetSoundSysScanDirs();     // ".", "../Libs/<build dir>/SoundSystem"
    std::string GetNullRendererPath();     // RendererVoid.so in the renderers' second directory
    std::string GetSilentSoundSysPath();   // SoundSysVoid.so in the sound systems' second directory

    // The module that the user named: a bare name (no directory) is looked up in the scan
    // directories in their order, the working directory first, and names the first one's module
    // file that exists; a path, or a name found nowhere, stays as it is.
    std::string FindNamedPlugin(const std::string& Name, const ScanDirsT& Dirs);

    // Appends Dir + "/" + name for every regular file of Dir whose name begins with Prefix and
    // ends with ".so" (both case-sensitive), sorted by name. An empty Dir, or one that cannot be
    // listed, adds nothing.
    void GetDLLs(const std::string& Dir, const std::string& Prefix, ArrayT<std::string>& DLLs);
}

#endif
