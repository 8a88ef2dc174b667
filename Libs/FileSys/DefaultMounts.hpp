#ifndef ZN_FILESYS_DEFAULT_MOUNTS_HPP
#define ZN_FILESYS_DEFAULT_MOUNTS_HPP

namespace zn::FileSys
{
    class FileManI;

    // Mounts the working directory, then the default game's texture archives, whatever game
    // runs; later mounts are searched first, so archive entries win over loose files. The engine
    // and the tools mount alike.
    void MountDefaultGameFiles(FileManI& FileMan);
}

#endif
