/*
 * Sets up what both kinds of run share, the file manager with its default mounts and the script
 * managers, and then hands over to the dedicated server or the client.
 */
#include "RunEngine.hpp"

#include "DialogVars.hpp"
#include "RunModes.hpp"
#include "RunScopes.hpp"

#include "FileSys/DefaultMounts.hpp"
#include "FileSys/FileManImpl.hpp"
#include "MaterialSystem/MaterialManagerImpl.hpp"
#include "SoundSystem/SoundShaderManagerImpl.hpp"

namespace
{
    // The script managers live for the whole process: what a run registered stays registered.
    MaterialManagerImplT    TheMaterialManager;
    SoundShaderManagerImplT TheSoundShaderManager;
}

bool RunEngine()
{
    zn::FileSys::FileManImplT FileMan;
    // Declared after FileMan and so destroyed before it, which keeps the global from pointing at a
    // dead object.
    const zn::ScopedOverrideT<zn::FileSys::FileManI*> FileManScope(zn::FileSys::FileManager, &FileMan);
    zn::FileSys::MountDefaultGameFiles(FileMan);

    MaterialManager    = &TheMaterialManager;
    SoundShaderManager = &TheSoundShaderManager;

    const std::string GameName = dlg_svGameName.GetValueString();

    if (dlg_RunMode.GetValueInt() == 2) return RunDedicatedServer(GameName);
    return RunClient(GameName);
}
