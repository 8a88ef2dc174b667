#ifndef ZN_FILESYS_FILE_SYSTEM_HPP
#define ZN_FILESYS_FILE_SYSTEM_HPP

#include "FileSys/File.hpp"

#include <exception>
#include <string>

namespace zn
{
    namespace FileSys
    {
        // One mounted source of files: a local directory or an archive. Owned by the file
        // manager that mounted it. OpenInput returns a new file or NULL.
        class FileSystemT
        {
        public:
            virtual ~FileSystemT() = default;
            virtual InFileI* OpenInput(const std::string& FileName) = 0;
        };

        // Thrown by a file system that cannot be set up (1: the archive does not open).
        class FileSystemExceptionT : public std::exception
        {
        public:
            explicit FileSystemExceptionT(int Code_) : Code(Code_) {}
            const char* what() const noexcept override { return "file system cannot be mounted"; }

            const int Code;
        };

        // The name as the engine looks it up: '\' is taken as '/'.
        std::string ToSlashes(std::string Name);

        // The part of Name after the case-sensitive prefix MountName; false when Name lacks it.
        bool StripMountName(const std::string& Name, const std::string& MountName, std::string& Rest);
    }
}

#endif
