#ifndef ZN_BOTH_NETWORK_SOCKETHOLDER_HPP
#define ZN_BOTH_NETWORK_SOCKETHOLDER_HPP

#include "Both/Network/Socket.hpp"

// Owns one socket and closes it when it goes out of scope; INVALID_SOCKET stands for none.
// Not copyable, so a socket is closed exactly once.
class SocketHolderT
{
public:
    explicit SocketHolderT(SOCKET Socket_) : Socket(Socket_) {}
    ~SocketHolderT() { if (Socket != INVALID_SOCKET) closesocket(Socket); }

    SocketHolderT(const SocketHolderT&) = delete;
    SocketHolderT& operator=(const SocketHolderT&) = delete;

private:
    SOCKET Socket;
};

#endif
