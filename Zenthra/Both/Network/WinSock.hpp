#ifndef ZN_BOTH_NETWORK_WINSOCK_HPP
#define ZN_BOTH_NETWORK_WINSOCK_HPP

#include "Both/Network/Socket.hpp"

#include <cstdint>

// Starts the socket layer for the process and stops it again; start-up keeps one for the whole
// run. BSD sockets need no start-up, so here construction always succeeds and destruction does
// nothing; the exceptions keep the callers' error paths of a socket layer that can fail.
class WinSockT
{
public:
    struct InitFailure { int Error; };          // the socket layer did not start
    struct BadVersion  { uint16_t Version; };   // the requested version is not supported

    explicit WinSockT(uint16_t /*Version*/) {}  // e.g. 0x0002 for version 2.0
    ~WinSockT() = default;

    WinSockT(const WinSockT&) = delete;
    WinSockT& operator=(const WinSockT&) = delete;

    // A non-blocking UDP socket bound to Port on all local addresses (0: the system chooses),
    // owned by the caller, or INVALID_SOCKET. Unreachable-port reports are kept for the next
    // receive. A socket that could not be set up completely is closed again.
    SOCKET GetUDPSocket(uint16_t Port) const;
};

#endif
