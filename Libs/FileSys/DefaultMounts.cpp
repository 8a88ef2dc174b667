/*
 * Fills a file manager with the default mounts; the results are ignored, so an archive that fails
 * to open leaves the others mounted.
 */
#include "DefaultMounts.hpp"

#include "FileMan.hpp"

namespace zn::FileSys
{
    void MountDefaultGameFiles(FileManI& FileMan)
    {
        FileMan.Mount(FILESYS_LOCAL_DIR, "./", "", "");
        FileMan.Mount(FILESYS_ZIP_ARCHIVE, "Games/Fraymark/Textures/Showpiece.zip", "Games/Fraymark/Textures/Showpiece/", "");
        FileMan.Mount(FILESYS_ZIP_ARCHIVE, "Games/Fraymark/Textures/SkyDomes.zip", "Games/Fraymark/Textures/SkyDomes/", "");
    }
}
