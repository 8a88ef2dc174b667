#ifndef ZN_BOTH_NETWORK_SOCKET_HPP
#define ZN_BOTH_NETWORK_SOCKET_HPP

#include "Both/Network/NetAddress.hpp"
#include "Both/Network/WinSockErrors.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

// The thin socket layer under the network classes: BSD datagram sockets whose failures are
// reported as the WinSock error numbers that the engine's callers test and print. It prints
// nothing and throws nothing; errors come back in the results.

using SOCKET = int;
inline constexpr SOCKET INVALID_SOCKET = -1;

// Closes the socket; 0 on success, -1 on failure (as the WinSock function).
int closesocket(SOCKET Socket);

// The outcome of one datagram call: Error 0 and the bytes moved, or a WinSock error number.
struct SocketResultT
{
    uint32_t Error  = 0;
    size_t   Length = 0;
};

// Sends Data as one datagram to To.
SocketResultT SendDatagram(SOCKET Socket, std::span<const char> Data, const NetAddressT& To);

// Receives one datagram into Buffer and sets From to its sender. A datagram larger than Buffer
// fails with WSAEMSGSIZE (its first bytes are in Buffer, From is its sender). An unreachable-port
// report of an earlier send fails with WSAECONNRESET, From then being the unreachable peer.
// Other failures leave From at 0.0.0.0:0.
SocketResultT ReceiveDatagram(SOCKET Socket, std::span<char> Buffer, NetAddressT& From);

// Whether a receive would return at once with something: a datagram, a queued report, or the
// error of a bad socket. False only for a good socket with nothing waiting; nothing is taken.
// One cheap call, for readers that find their socket empty in most frames.
bool HasPendingInput(SOCKET Socket);

#endif
