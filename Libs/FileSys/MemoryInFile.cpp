/*
 * Reads from a buffer in memory through a 32-bit position that Seek sets and Read advances.
 */
#include "MemoryInFile.hpp"

#include <cstring>

using namespace zn::FileSys;

int32_t MemoryInFileT::Tell()
{
    return ReadPos <= uint32_t(INT32_MAX) ? int32_t(ReadPos) : -1;
}

bool MemoryInFileT::Seek(int32_t Offset, SeekFromT From)
{
    int64_t Base = 0;
    switch (From)
    {
        case FROM_BEGINNING:   Base = 0;             break;
        case FROM_CURRENT_POS: Base = ReadPos;       break;
        case FROM_END:         Base = Buffer.Size(); break;
        default:               return true;   // an unknown origin leaves the position as it is
    }

    // The 64-bit sum cannot wrap: in a 10-byte file, -4 from the end gives 6, while -11 gives -1
    // and is refused with the position unchanged.
    const int64_t NewPos = Base + Offset;
    if (NewPos < 0 || NewPos > int64_t(UINT32_MAX)) return false;
    ReadPos = uint32_t(NewPos);
    return true;
}

uint32_t MemoryInFileT::Read(char* Dest, uint32_t Size)
{
    // Without this check, a position beyond the end would make the unsigned subtraction below wrap
    // to a huge count.
    if (ReadPos >= Buffer.Size()) return 0;

    const uint32_t Left  = uint32_t(Buffer.Size()) - ReadPos;
    const uint32_t Count = Size < Left ? Size : Left;
    if (Count > 0) std::memcpy(Dest, &Buffer[ReadPos], Count);
    ReadPos += Count;
    return Count;
}
