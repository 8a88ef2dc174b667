#include "RunEngine.hpp"

#include "DialogVars.hpp"
#include "RunModes.hpp"
#include "RunScopes.hpp"

#include "FileSys/FileManImpl.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"
#include "SoundSystem/SoundShaderManagerImpl.hpp"

namespace
{
    // The script managers live for the whole process: what a run registered stays registered.
    MaterialManagerImplT    TheMaterialManager;
    SoundShaderManagerImplT TheSoundShaderManager;

    // The working directory, then the default game's texture archives, whatever game runs; later
    // mounts are searched first, so archive entries win over loose files.
    void MountFiles(zn::FileSys::FileManI& FileMan)
    {
        using namespace zn::FileSys;
        FileMan.Mount(FILESYS_LOCAL_DIR, "./", "", "");
        FileMan.Mount(FILESYS_ZIP_ARCHIVE, "Games/Fraymark/Textures/Showpiece.zip", "Games/Fraymark/Textures/Showpiece/", "");
        FileMan.Mount(FILESYS_ZIP_ARCHIVE, "Games/Fraymark/Textures/SkyDomes.zip", "Games/Fraymark/Textures/SkyDomes/", "");
    }
}

void RunEngine()
{
    zn::FileSys::FileManImplT FileMan;
    const zn::ScopedOverrideT<zn::FileSys::FileManI*> FileManScope(zn::FileSys::FileManager, &FileMan);
    MountFiles(FileMan);

    MaterialManager    = &TheMaterialManager;
    SoundShaderManager = &TheSoundShaderManager;

    const std::string GameName = dlg_svGameName.GetValueString();

    if (dlg_RunMode.GetValueInt() == 2) RunDedicatedServer(GameName);
    else                                RunClient(GameName);
}
