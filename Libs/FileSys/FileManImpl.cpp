/*
 * Keeps the mounted file systems in one array in mount order. Mount appends to it, OpenInput walks
 * it from the back, and Unmount takes one entry out, so the array order is the search priority.
 * Opened files are not recorded here, so CloseFile simply deletes what it is given.
 */
#include "FileManImpl.hpp"

#include "Console/Console.hpp"
#include "FileSys/FileSystemLocalPath.hpp"
#include "FileSys/FileSystemZipArchive.hpp"

using namespace zn::FileSys;

FileManImplT::~FileManImplT()
{
    for (unsigned long i = 0; i < FileSystems.Size(); i++) delete FileSystems[i];
}

FileSystemT* FileManImplT::Mount(FileSystemTypeT Type, const std::string& DescriptorName,
                                 const std::string& MountName, const std::string& Password)
{
    FileSystemT* FS = nullptr;

    switch (Type)
    {
        case FILESYS_LOCAL_DIR:
            FS = new FileSystemLocalPathT(DescriptorName, MountName);
            break;

        case FILESYS_ZIP_ARCHIVE:
            try
            {
                FS = new FileSystemZipArchiveMzT(DescriptorName, MountName, Password);
            }
            catch (const FileSystemExceptionT&)
            {
                return nullptr;   // the archive has said why
            }
            break;

        default:
            zn::Console->Warning("Tried to register filesystem of unknown type.\n");
            return nullptr;
    }

    // Until PushBack succeeds the array does not hold FS, so a failed append has to free it before
    // the exception goes on.
    try
    {
        FileSystems.PushBack(FS);
    }
    catch (...)
    {
        delete FS;
        throw;
    }
    return FS;
}

void FileManImplT::Unmount(FileSystemT* FS)
{
    if (FS == nullptr) return;

    if (FileSystems.Size() == 0)
    {
        zn::Console->Warning(FormatString("No file systems mounted, but FileManImplT::Unmount(%p); was called.\n", static_cast<void*>(FS)));
        return;
    }

    if (FileSystems[FileSystems.Size() - 1] != FS)
        zn::Console->DevPrint("Note: File systems not unmounted in reverse mount order.\n");

    // FS is only compared by address until it is found, so an unknown pointer is never
    // dereferenced.
    for (unsigned long i = 0; i < FileSystems.Size(); i++)
    {
        if (FileSystems[i] != FS) continue;

        // Closing the gap in order keeps the priority of the other mounts: after A, B, C, removing
        // A still has C asked before B.
        FileSystems.RemoveAtAndKeepOrder(i);
        delete FS;   // the manager owns its mounts; nobody else could free it
        return;
    }

    zn::Console->Warning(FormatString("Tried to unmount unknown file system %p.\n", static_cast<void*>(FS)));
}

InFileI* FileManImplT::OpenInput(const std::string& FileName)
{
    for (unsigned long i = FileSystems.Size(); i > 0; i--)
        if (InFileI* File = FileSystems[i - 1]->OpenInput(FileName)) return File;

    return nullptr;
}

void FileManImplT::CloseFile(FileI* File)
{
    delete File;
}
