#ifndef ZN_BOTH_NETWORK_NETDATA_HPP
#define ZN_BOTH_NETWORK_NETDATA_HPP

#include "Both/Network/NetAddress.hpp"
#include "Both/Network/Socket.hpp"
#include "Core/Templates/Array.hpp"

#include <cstdint>
#include <string>

// One datagram's bytes, written and read in network byte order (no alignment, no padding).
// Writers append to Data; readers consume from ReadPos and never read past the end: a read that
// would sets ReadOfl, returns 0 (NULL for a string) and is checked by the caller after a group
// of reads. Copies are deep. Send and Receive move the whole of Data as one datagram.
class NetDataT
{
public:
    struct WinSockAPIError { uint32_t Error; NetAddressT Address; };   // Address 0.0.0.0:0 for a send
    struct MessageLength   { uint32_t Wanted; uint32_t Actual; };      // the socket took fewer bytes

    void WriteByte(char Value);
    void WriteWord(uint16_t Value);
    void WriteLong(uint32_t Value);
    void WriteFloat(float Value);                 // its IEEE 754 bit pattern, as a long
    void WriteString(const char* Value);          // the characters and a NUL; NULL writes nothing
    void WriteString(const std::string& Value);   // up to the first NUL, then a NUL

    char        ReadByte();
    uint16_t    ReadWord();
    uint32_t    ReadLong();
    float       ReadFloat();
    const char* ReadString();   // points into Data, valid until Data changes; NULL without a NUL

    // Sends all of Data to To; Data is not changed. Throws WinSockAPIError or MessageLength.
    void Send(SOCKET Socket, const NetAddressT& To) const;

    // Replaces Data by the next datagram (ReadPos 0, ReadOfl false) and returns its sender.
    // Throws WinSockAPIError, also with WSAEWOULDBLOCK when nothing is waiting; Data is then
    // left as it was.
    NetAddressT Receive(SOCKET Socket);

    // As Receive, but an empty socket is an ordinary answer, not an exception: false, with Data
    // and From left as they were. Other errors throw WinSockAPIError.
    bool ReceiveIfAny(SOCKET Socket, NetAddressT& From);

    ArrayT<char> Data;
    uint32_t     ReadPos = 0;
    bool         ReadOfl = false;

private:
    void Append(const char* Bytes, uint32_t Count);
    bool Take(char* Bytes, uint32_t Count);   // false (and ReadOfl) when fewer bytes remain
};

// Whether the datagram is connection-less (starts with the long 0xFFFFFFFF): ReadPos is then
// behind it. Otherwise ReadPos is back at 0 and ReadOfl cleared.
bool IsConnectionless(NetDataT& InData);

#endif
