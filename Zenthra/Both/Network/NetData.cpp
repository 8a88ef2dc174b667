/*
 * Turns values into big-endian bytes at the end of one growing array and reads them back from a
 * moving position. Writers go through Append and the fixed-size readers through Take, while
 * ReadString searches the array itself. Later reads do not clear ReadOfl, so one check after
 * several reads catches a failure in any of them.
 */
#include "Both/Network/NetData.hpp"

#include <bit>
#include <cstring>

static_assert(sizeof(float) == sizeof(uint32_t), "a float travels as its 32-bit pattern");

namespace
{
    // The largest datagram a receive takes; every UDP datagram over IPv4 fits.
    constexpr size_t ReceiveBufferSize = 65536;

    uint32_t ToSize32(size_t Size) { return Size > UINT32_MAX ? UINT32_MAX : uint32_t(Size); }
}

void NetDataT::Append(const char* Bytes, uint32_t Count)
{
    // An empty datagram arrives here with Count 0, and &Data[At] would then name an element past
    // the end.
    if (Count == 0) return;
    const uint32_t At = uint32_t(Data.Size());
    Data.PushBackEmpty(Count);
    std::memcpy(&Data[At], Bytes, Count);
}

bool NetDataT::Take(char* Bytes, uint32_t Count)
{
    const uint32_t Size = uint32_t(Data.Size());
    // ReadPos is public and may lie past the end, so it is compared first; the subtraction then
    // cannot wrap. With 10 bytes and ReadPos 8, a long finds 2 < 4 and fails, leaving ReadPos at
    // 8.
    if (ReadPos > Size || Size - ReadPos < Count)
    {
        ReadOfl = true;
        return false;
    }
    std::memcpy(Bytes, &Data[ReadPos], Count);
    ReadPos += Count;
    return true;
}

void NetDataT::WriteByte(char Value)
{
    Append(&Value, 1);
}

void NetDataT::WriteWord(uint16_t Value)
{
    const char Bytes[2] = {char(Value >> 8), char(Value)};
    Append(Bytes, 2);
}

void NetDataT::WriteLong(uint32_t Value)
{
    const char Bytes[4] = {char(Value >> 24), char(Value >> 16), char(Value >> 8), char(Value)};
    Append(Bytes, 4);
}

void NetDataT::WriteFloat(float Value)
{
    WriteLong(std::bit_cast<uint32_t>(Value));
}

void NetDataT::WriteString(const char* Value)
{
    if (Value == nullptr) return;
    Append(Value, ToSize32(std::strlen(Value) + 1));
}

void NetDataT::WriteString(const std::string& Value)
{
    WriteString(Value.c_str());
}

char NetDataT::ReadByte()
{
    char Byte = 0;
    return Take(&Byte, 1) ? Byte : 0;
}

uint16_t NetDataT::ReadWord()
{
    // Unsigned, so that a byte from 0x80 up does not sign-extend over the higher one: 0x01 0xFF
    // gives 0x01FF.
    unsigned char B[2];
    if (!Take(reinterpret_cast<char*>(B), 2)) return 0;
    return uint16_t((B[0] << 8) | B[1]);
}

uint32_t NetDataT::ReadLong()
{
    unsigned char B[4];
    if (!Take(reinterpret_cast<char*>(B), 4)) return 0;
    return (uint32_t(B[0]) << 24) | (uint32_t(B[1]) << 16) | (uint32_t(B[2]) << 8) | uint32_t(B[3]);
}

float NetDataT::ReadFloat()
{
    return std::bit_cast<float>(ReadLong());   // a failed read's 0 is the pattern of 0.0
}

const char* NetDataT::ReadString()
{
    const uint32_t Size = uint32_t(Data.Size());
    const void*    Nul  = ReadPos < Size ? std::memchr(&Data[ReadPos], 0, Size - ReadPos) : nullptr;
    if (Nul == nullptr)
    {
        // Unlike a failed Take, this also moves ReadPos to the end, so the reads that follow fail
        // too.
        ReadOfl = true;
        ReadPos = Size;
        return nullptr;
    }
    const char* String = &Data[ReadPos];
    ReadPos = uint32_t(static_cast<const char*>(Nul) - &Data[0]) + 1;
    return String;
}

void NetDataT::Send(SOCKET Socket, const NetAddressT& To) const
{
    const uint32_t Size = uint32_t(Data.Size());
    const SocketResultT Result =
        SendDatagram(Socket, {Size == 0 ? nullptr : &Data[0], Size}, To);

    if (Result.Error != 0) throw WinSockAPIError{Result.Error, NetAddressT(0, 0, 0, 0, 0)};
    if (Result.Length < Size) throw MessageLength{Size, ToSize32(Result.Length)};
}

NetAddressT NetDataT::Receive(SOCKET Socket)
{
    NetAddressT From(0, 0, 0, 0, 0);
    if (!ReceiveIfAny(Socket, From)) throw WinSockAPIError{WSAEWOULDBLOCK, From};
    return From;
}

bool NetDataT::ReceiveIfAny(SOCKET Socket, NetAddressT& From)
{
    // One buffer for all receives: it holds one datagram until it is copied into Data.
    static char Buffer[ReceiveBufferSize];

    // ReceiveDatagram overwrites its address argument even when it fails, so the caller's From is
    // set only after success.
    NetAddressT Sender(0, 0, 0, 0, 0);
    const SocketResultT Result = ReceiveDatagram(Socket, Buffer, Sender);
    if (Result.Error == WSAEWOULDBLOCK) return false;
    if (Result.Error != 0) throw WinSockAPIError{Result.Error, Sender};

    Data.Overwrite();
    Append(Buffer, uint32_t(Result.Length));
    ReadPos = 0;
    ReadOfl = false;
    From    = Sender;
    return true;
}

bool IsConnectionless(NetDataT& InData)
{
    // A datagram of fewer than four bytes reads as 0 and sets ReadOfl, so it takes the path below,
    // which undoes both effects of the trial read.
    if (InData.ReadLong() == 0xFFFFFFFF) return true;

    InData.ReadPos = 0;
    InData.ReadOfl = false;
    return false;
}
