/*
 * Hands out the file's bytes through a buffer in which Pos up to Filled is still unread, so the
 * file's own position usually runs ahead of the caller's.
 */
#include "Core/Bitmap/ByteReader.hpp"

#include "Core/Bitmap/Bitmap.hpp"
#include "FileSys/File.hpp"

#include <algorithm>
#include <cstring>

using namespace zn::BitmapCodecs;

void ByteReaderT::Refill()
{
    Pos    = 0;
    Filled = uint32_t(File.Read(reinterpret_cast<char*>(Buffer), sizeof(Buffer)));
    // Zeroing Filled keeps Pos == Filled, so a read after the throw asks the file again instead of
    // returning stale bytes.
    if (Filled == 0 || Filled > sizeof(Buffer)) { Filled = 0; throw BitmapT::LoadErrorT(); }
}

uint8_t ByteReaderT::ReadU8()
{
    if (Pos == Filled) Refill();
    return Buffer[Pos++];
}

uint16_t ByteReaderT::ReadU16()
{
    // A separate statement because | leaves its operands' order open; bytes 42 4D give 0x4D42.
    const uint16_t Lo = ReadU8();
    return uint16_t(Lo | ReadU8() << 8);
}

uint32_t ByteReaderT::ReadU32()
{
    const uint32_t Lo = ReadU16();
    return Lo | uint32_t(ReadU16()) << 16;
}

// Dest may be NULL to skip the bytes.
void ByteReaderT::Read(uint8_t* Dest, uint64_t Count)
{
    while (Count > 0)
    {
        // Large reads skip the buffer once it is empty.
        if (Pos == Filled && Dest && Count >= sizeof(Buffer))
        {
            const uint32_t Asked = uint32_t(std::min<uint64_t>(Count, UINT32_MAX));
            const uint32_t n     = File.Read(reinterpret_cast<char*>(Dest), Asked);
            if (n == 0 || n > Asked) throw BitmapT::LoadErrorT();
            Dest += n; Count -= n;
            continue;
        }
        if (Pos == Filled) Refill();
        // With 4 bytes buffered, a Count of 10 takes 4, refills, then takes 6.
        const uint32_t n = uint32_t(std::min<uint64_t>(Count, Filled - Pos));
        if (Dest) { std::memcpy(Dest, Buffer + Pos, n); Dest += n; }
        Pos += n; Count -= n;
    }
}
