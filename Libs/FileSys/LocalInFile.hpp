#ifndef ZN_FILESYS_LOCAL_IN_FILE_HPP
#define ZN_FILESYS_LOCAL_IN_FILE_HPP

#include "FileSys/File.hpp"

#include <fstream>

namespace zn
{
    namespace FileSys
    {
        // A regular file on the local disk, read through its own binary stream. Anything that is
        // not a regular file (a directory, a device) never opens. Reading up to or past the end
        // leaves Tell and GetSize true; only a failed Seek makes them report -1 until the next.
        class LocalInFileT : public InFileI
        {
        public:
            LocalInFileT(const std::string& RequestedName_, const std::string& PathName_);

            bool               IsOpen() const override { return Stream.is_open(); }
            const std::string& GetRequestedName() const override { return RequestedName; }
            const std::string& GetPathName() const override { return PathName; }
            int32_t            Tell() override;
            bool               Seek(int32_t Offset, SeekFromT From) override;
            uint32_t           Read(char* Buffer, uint32_t Size) override;
            uint32_t           GetSize() override;

        private:
            std::string   RequestedName;
            std::string   PathName;
            std::ifstream Stream;
        };
    }
}

#endif
