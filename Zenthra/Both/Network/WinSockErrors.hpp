#ifndef ZN_BOTH_NETWORK_WIN_SOCK_ERRORS_HPP
#define ZN_BOTH_NETWORK_WIN_SOCK_ERRORS_HPP

#include <cstdint>

// The WinSock error numbers that the network layer reports (and the engine tests and prints) in
// place of errno values, and what they mean in words.

inline constexpr uint32_t WSAEINTR           = 10004;  // interrupted by a signal
inline constexpr uint32_t WSAEACCES          = 10013;  // not permitted (e.g. a broadcast address)
inline constexpr uint32_t WSAEFAULT          = 10014;  // a bad buffer or address pointer
inline constexpr uint32_t WSAEINVAL          = 10022;  // an invalid argument (e.g. port 0)
inline constexpr uint32_t WSAEMFILE          = 10024;  // too many open sockets
inline constexpr uint32_t WSAEWOULDBLOCK     = 10035;  // nothing to read
inline constexpr uint32_t WSAENOTSOCK        = 10038;  // not a socket (also for a closed handle)
inline constexpr uint32_t WSAEDESTADDRREQ    = 10039;  // no destination address
inline constexpr uint32_t WSAEMSGSIZE        = 10040;  // the datagram does not fit
inline constexpr uint32_t WSAEOPNOTSUPP      = 10045;  // not supported on this socket
inline constexpr uint32_t WSAEAFNOSUPPORT    = 10047;  // address family not supported
inline constexpr uint32_t WSAEADDRINUSE      = 10048;  // the address is in use
inline constexpr uint32_t WSAEADDRNOTAVAIL   = 10049;  // the address is not available here
inline constexpr uint32_t WSAENETDOWN        = 10050;  // the network is down
inline constexpr uint32_t WSAENETUNREACH     = 10051;  // no route to the network
inline constexpr uint32_t WSAECONNRESET      = 10054;  // the peer's port was unreachable
inline constexpr uint32_t WSAENOBUFS         = 10055;  // no buffer space
inline constexpr uint32_t WSAETIMEDOUT       = 10060;  // timed out
inline constexpr uint32_t WSAEHOSTUNREACH    = 10065;  // no route to the host
inline constexpr uint32_t WSASYSCALLFAILURE  = 10107;  // any other failure of the system

// The WinSock error number for errno; an errno without a counterpart is WSASYSCALLFAILURE, so
// that no raw errno value is ever shown as a WinSock number.
uint32_t WinSockErrorFromErrno(int Errno);

// A short text for a user, e.g. "the network is unreachable"; "unknown error" for other numbers.
const char* WinSockErrorText(uint32_t Error);

#endif
