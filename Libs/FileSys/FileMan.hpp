#ifndef ZN_FILESYS_FILEMAN_HPP
#define ZN_FILESYS_FILEMAN_HPP

#include "FileSys/File.hpp"

#include <string>

namespace zn
{
    namespace FileSys
    {
        class FileSystemT;

        enum FileSystemTypeT : int32_t { FILESYS_LOCAL_DIR = 0, FILESYS_ZIP_ARCHIVE = 1 };

        // Opens files from a stack of mounted directories and archives; the newest mount is asked
        // first, so archives mounted after a directory hide its files of the same name. The
        // pointer crosses into modules, so the slot order is fixed. The manager owns its mounts;
        // the files it opens are the caller's until handed back to CloseFile.
        class FileManI
        {
        public:
            virtual ~FileManI() = default;

            // DescriptorName is a directory's base path (with its trailing '/') or an archive's
            // file name; files are seen under the prefix MountName. Password is for archive
            // entries (empty for none). Returns the new file system, or NULL when none was made.
            virtual FileSystemT* Mount(FileSystemTypeT Type, const std::string& DescriptorName,
                                       const std::string& MountName, const std::string& Password) = 0;

            // Removes and deletes a mounted file system; files opened from it stay valid.
            virtual void Unmount(FileSystemT* FS) = 0;

            virtual InFileI* OpenInput(const std::string& FileName) = 0;   // NULL when no mount has it
            virtual void     CloseFile(FileI* File) = 0;                    // NULL is ignored
        };

        // The file manager of the current engine run; NULL outside a run.
        extern FileManI* FileManager;
    }
}

#endif
