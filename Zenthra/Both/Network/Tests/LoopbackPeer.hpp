#ifndef ZN_BOTH_NETWORK_TESTS_LOOPBACK_PEER_HPP
#define ZN_BOTH_NETWORK_TESTS_LOOPBACK_PEER_HPP

// The other end of a server or client under test: a UDP socket of its own on a port that the
// system chose, sending to and receiving from 127.0.0.1 without ever waiting.
#include "Both/Network/NetData.hpp"
#include "Both/Network/WinSock.hpp"

#include <netinet/in.h>
#include <sys/socket.h>

#include <optional>

namespace zn::Testing
{
    class LoopbackPeerT
    {
    public:
        LoopbackPeerT() : Socket(WinSockT(0x0002).GetUDPSocket(0))
        {
            sockaddr_in Addr{};
            socklen_t   Len = sizeof(Addr);
            if (Socket != INVALID_SOCKET && getsockname(Socket, reinterpret_cast<sockaddr*>(&Addr), &Len) == 0)
                Port = ntohs(Addr.sin_port);
        }

        ~LoopbackPeerT() { Close(); }

        LoopbackPeerT(const LoopbackPeerT&) = delete;
        LoopbackPeerT& operator=(const LoopbackPeerT&) = delete;

        NetAddressT GetAddress() const { return NetAddressT(127, 0, 0, 1, Port); }

        void SendTo(const NetDataT& Data, uint16_t ToPort) const { Data.Send(Socket, NetAddressT(127, 0, 0, 1, ToPort)); }

        // The next waiting datagram, or nothing.
        std::optional<NetDataT> TryReceive()
        {
            NetDataT In;
            try
            {
                In.Receive(Socket);
                return In;
            }
            catch (const NetDataT::WinSockAPIError&)
            {
                return std::nullopt;
            }
        }

        void Close()
        {
            if (Socket != INVALID_SOCKET) closesocket(Socket);
            Socket = INVALID_SOCKET;
        }

    private:
        SOCKET   Socket;
        uint16_t Port = 0;
    };
}

#endif
