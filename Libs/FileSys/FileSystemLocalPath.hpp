#ifndef ZN_FILESYS_FILE_SYSTEM_LOCAL_PATH_HPP
#define ZN_FILESYS_FILE_SYSTEM_LOCAL_PATH_HPP

#include "FileSys/FileSystem.hpp"

namespace zn
{
    namespace FileSys
    {
        // A local directory seen under a mount prefix: "<prefix>rest" opens BasePath + rest.
        // BasePath carries its own trailing '/' (e.g. "./"). Missing files give NULL silently.
        class FileSystemLocalPathT : public FileSystemT
        {
        public:
            FileSystemLocalPathT(const std::string& BasePath_, const std::string& MountName_);

            InFileI* OpenInput(const std::string& FileName) override;

        private:
            std::string BasePath;
            std::string MountName;
        };
    }
}

#endif
