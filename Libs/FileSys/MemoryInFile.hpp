#ifndef ZN_FILESYS_MEMORY_IN_FILE_HPP
#define ZN_FILESYS_MEMORY_IN_FILE_HPP

#include "Core/Templates/Array.hpp"
#include "FileSys/File.hpp"

namespace zn
{
    namespace FileSys
    {
        // A file whose whole contents are held in memory, owned by the file (e.g. an archive
        // entry). The position may lie beyond the end, where reads return 0; it never goes
        // below 0. Reads never touch memory outside the buffer.
        class MemoryInFileT : public InFileI
        {
        public:
            explicit MemoryInFileT(const std::string& Name_) : Name(Name_) {}

            bool               IsOpen() const override { return true; }
            const std::string& GetRequestedName() const override { return Name; }
            const std::string& GetPathName() const override { return Name; }
            int32_t            Tell() override;
            bool               Seek(int32_t Offset, SeekFromT From) override;
            uint32_t           Read(char* Buffer, uint32_t Size) override;
            uint32_t           GetSize() override { return uint32_t(Buffer.Size()); }

            ArrayT<char>& GetBuffer() { return Buffer; }   // for the maker, to fill before use

        private:
            std::string  Name;
            ArrayT<char> Buffer;
            uint32_t     ReadPos = 0;
        };
    }
}

#endif
