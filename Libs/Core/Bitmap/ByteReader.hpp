#ifndef ZN_CORE_BITMAP_BYTE_READER_HPP
#define ZN_CORE_BITMAP_BYTE_READER_HPP

#include <cstdint>

namespace zn::FileSys { class InFileI; }

namespace zn::BitmapCodecs
{
    // Reads little-endian fields from an engine file through a small buffer. The file stays the
    // caller's. Any read past the end of the file throws BitmapT::LoadErrorT, so a truncated file
    // never leaves bytes unset.
    class ByteReaderT
    {
    public:
        explicit ByteReaderT(FileSys::InFileI& File_) : File(File_) {}

        uint8_t  ReadU8();
        uint16_t ReadU16();
        uint32_t ReadU32();
        void     Read(uint8_t* Dest, uint64_t Count);   // Dest NULL skips
        void     Skip(uint64_t Count) { Read(nullptr, Count); }

    private:
        void Refill();   // throws when the file has no more bytes

        FileSys::InFileI& File;
        uint8_t           Buffer[4096];
        uint32_t          Pos    = 0;
        uint32_t          Filled = 0;
    };
}

#endif
