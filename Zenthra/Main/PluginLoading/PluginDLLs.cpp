#include "PluginDLLs.hpp"

#include "Core/Platform/FileTreeWalk.hpp"
#include "Core/Platform/Module.hpp"

namespace
{
    std::string LibsModuleDir(const char* SubDir)
    {
        return "../Libs/" + std::string(zn::ModuleBuildDir) + "/" + SubDir;
    }

    bool StartsWith(const std::string& s, const std::string& Start)
    {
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

void zn::GetDLLs(const std::string& Dir, const std::string& Prefix, ArrayT<std::string>& DLLs)
{
    // Only regular files can be modules; a directory is never loaded.
    ForEachFileInDir(Dir, ".so", false, [&](const std::string& Path, const std::string& Name)
    {
        if (StartsWith(Name, Prefix)) DLLs.PushBack(Path);
    });
}
