#ifndef ZN_FILESYS_FILE_HPP
#define ZN_FILESYS_FILE_HPP

#include <cstdint>
#include <string>

namespace zn
{
    namespace FileSys
    {
        enum SeekFromT : int32_t { FROM_BEGINNING = 0, FROM_CURRENT_POS = 1, FROM_END = 2 };

        // An open file. Files cross into the renderer and sound modules, so the slot order and
        // the 32-bit widths are fixed. A file is made by a FileManI and freed only through its
        // CloseFile, never with delete, as it may come from another module's heap.
        class FileI
        {
        public:
            virtual ~FileI() = default;
            virtual bool               IsOpen() const = 0;
            virtual const std::string& GetRequestedName() const = 0;   // as passed to OpenInput
            virtual const std::string& GetPathName() const = 0;        // disk path, or the requested name
            virtual int32_t            Tell() = 0;                      // -1 when unknown
            virtual bool               Seek(int32_t Offset, SeekFromT From) = 0;
        };

        // A file open for reading.
        class InFileI : public FileI
        {
        public:
            virtual uint32_t Read(char* Buffer, uint32_t Size) = 0;   // the number of bytes read
            virtual uint32_t GetSize() = 0;                           // 0xFFFFFFFF when unknown
        };
    }
}

#endif
