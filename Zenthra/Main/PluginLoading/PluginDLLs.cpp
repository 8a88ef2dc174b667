/*
 * Works out where plug-in modules lie and which files qualify, without loading any. The built-in
 * paths are relative, so they hold only while the working directory is the engine's own. A name
 * given by the user is probed in the scan directories, while the automatic choice lists files by
 * prefix.
 */
#include "PluginDLLs.hpp"

#include "Core/Platform/FileTreeWalk.hpp"
#include "Core/Platform/Module.hpp"

#include <filesystem>

namespace
{
    std::string LibsModuleDir(const char* SubDir)
    {
        return "../Libs/" + std::string(zn::ModuleBuildDir) + "/" + SubDir;
    }

    bool StartsWith(const std::string& s, const std::string& Start)
    {
        // A string shorter than Start compares unequal rather than throwing, and an empty Start
        // matches every name.
        return s.compare(0, Start.size(), Start) == 0;
    }
}

zn::ScanDirsT zn::GetRendererScanDirs()
{
    return { ".", LibsModuleDir("MaterialSystem") };
}

zn::ScanDirsT zn::GetSoundSysScanDirs()
{
    return { ".", LibsModuleDir("SoundSystem") };
}

std::string zn::GetNullRendererPath()
{
    return LibsModuleDir("MaterialSystem") + "/RendererVoid.so";
}

std::string zn::GetSilentSoundSysPath()
{
    return LibsModuleDir("SoundSystem") + "/SoundSysVoid.so";
}

std::string zn::FindNamedPlugin(const std::string& Name, const ScanDirsT& Dirs)
{
    if (Name.find_first_of("/\\") != std::string::npos) return Name;

    for (const std::string* Dir : { &Dirs.First, &Dirs.Second })
    {
        // Without this, an empty directory would turn the name into a path at the file system
        // root.
        if (Dir->empty()) continue;
        const std::string Candidate = *Dir + "/" + Name;
        std::error_code   Error;
        // The test uses the path as the module layer would load it, but the unexpanded candidate
        // is returned. A file system error counts as not found.
        if (std::filesystem::is_regular_file(GetModuleLoadPath(Candidate), Error)) return Candidate;
    }
    return Name;
}

void zn::GetDLLs(const std::string& Dir, const std::string& Prefix, ArrayT<std::string>& DLLs)
{
    // Only regular files can be modules; a directory is never loaded.
    ForEachFileInDir(Dir, ".so", false, [&](const std::string& Path, const std::string& Name)
    {
        if (StartsWith(Name, Prefix)) DLLs.PushBack(Path);
    });
}
