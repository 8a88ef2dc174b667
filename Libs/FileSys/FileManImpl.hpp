#ifndef ZN_FILESYS_FILEMAN_IMPL_HPP
#define ZN_FILESYS_FILEMAN_IMPL_HPP

#include "Core/Templates/Array.hpp"
#include "FileSys/FileMan.hpp"

namespace zn
{
    namespace FileSys
    {
        // The file manager: its mounts in mount order, owned and deleted with it. Problems are
        // reported through the global console; no operation throws.
        class FileManImplT : public FileManI
        {
        public:
            FileManImplT() = default;
            FileManImplT(const FileManImplT&) = delete;
            FileManImplT& operator=(const FileManImplT&) = delete;
            ~FileManImplT() override;

            FileSystemT* Mount(FileSystemTypeT Type, const std::string& DescriptorName,
                               const std::string& MountName, const std::string& Password) override;
            void         Unmount(FileSystemT* FS) override;
            InFileI*     OpenInput(const std::string& FileName) override;
            void         CloseFile(FileI* File) override;

        private:
            ArrayT<FileSystemT*> FileSystems;
        };
    }
}

#endif
