#include "Both/Network/Socket.hpp"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>   // before the kernel header, which needs struct timespec
#include <linux/errqueue.h>

#include <cerrno>
#include <cstring>

namespace
{
    const NetAddressT NoAddress(0, 0, 0, 0, 0);

    sockaddr_in ToSockAddr(const NetAddressT& Address)
    {
        sockaddr_in Addr{};
        Addr.sin_family = AF_INET;
        Addr.sin_port   = htons(Address.Port);
        std::memcpy(&Addr.sin_addr.s_addr, Address.IP, 4);
        return Addr;
    }

    NetAddressT ToNetAddress(const sockaddr_in& Addr)
    {
        NetAddressT Address(0, 0, 0, 0, ntohs(Addr.sin_port));
        std::memcpy(Address.IP, &Addr.sin_addr.s_addr, 4);
        return Address;
    }

    // Takes the oldest report from the socket's error queue (kept there because the sockets ask
    // for IP_RECVERR): the error it carries and, in From, the peer the failed datagram was for.
    // Returns 0 when the queue is empty.
    uint32_t TakeQueuedError(SOCKET Socket, NetAddressT& From)
    {
        char        Payload[64];
        alignas(cmsghdr) char Control[256];
        sockaddr_in Peer{};
        iovec       Iov{Payload, sizeof(Payload)};
        msghdr      Msg{};
        Msg.msg_name       = &Peer;
        Msg.msg_namelen    = sizeof(Peer);
        Msg.msg_iov        = &Iov;
        Msg.msg_iovlen     = 1;
        Msg.msg_control    = Control;
        Msg.msg_controllen = sizeof(Control);

        if (recvmsg(Socket, &Msg, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) return 0;

        for (cmsghdr* C = CMSG_FIRSTHDR(&Msg); C != nullptr; C = CMSG_NXTHDR(&Msg, C))
        {
            if (C->cmsg_level != SOL_IP || C->cmsg_type != IP_RECVERR) continue;

            sock_extended_err Report;
            std::memcpy(&Report, CMSG_DATA(C), sizeof(Report));
            if (Report.ee_errno == 0) continue;
            if (Msg.msg_namelen >= sizeof(sockaddr_in)) From = ToNetAddress(Peer);
            return WinSockErrorFromErrno(int(Report.ee_errno));
        }
        return 0;
    }
}

int closesocket(SOCKET Socket)
{
    return close(Socket);
}

SocketResultT SendDatagram(SOCKET Socket, std::span<const char> Data, const NetAddressT& To)
{
    const sockaddr_in Addr = ToSockAddr(To);

    // A refused-connection error on a datagram send is the unreachable-port report of an earlier
    // send, never about this one: the report stays queued for the next receive, as the engine
    // expects, and the send is tried again. Each try consumes one pending report.
    for (int Try = 0; Try < 8; Try++)
    {
        const ssize_t Sent = sendto(Socket, Data.data(), Data.size(), 0,
                                    reinterpret_cast<const sockaddr*>(&Addr), sizeof(Addr));
        if (Sent >= 0) return {0, size_t(Sent)};
        if (errno != ECONNREFUSED) return {WinSockErrorFromErrno(errno), 0};
    }
    return {WSAECONNRESET, 0};
}

SocketResultT ReceiveDatagram(SOCKET Socket, std::span<char> Buffer, NetAddressT& From)
{
    From = NoAddress;

    // A queued report makes the receive fail (the socket's pending error) until a send took that
    // error; then the report is taken when the socket has no datagram left. Either way each one is
    // seen exactly once, and a datagram costs a single call.
    sockaddr_in Addr{};
    socklen_t   AddrLen = sizeof(Addr);
    const ssize_t Got = recvfrom(Socket, Buffer.data(), Buffer.size(), MSG_TRUNC,
                                 reinterpret_cast<sockaddr*>(&Addr), &AddrLen);
    if (Got < 0)
    {
        const int Errno = errno;
        if (const uint32_t Queued = TakeQueuedError(Socket, From)) return {Queued, 0};
        return {WinSockErrorFromErrno(Errno), 0};
    }

    if (AddrLen >= sizeof(sockaddr_in)) From = ToNetAddress(Addr);
    if (size_t(Got) > Buffer.size()) return {WSAEMSGSIZE, Buffer.size()};
    return {0, size_t(Got)};
}

bool HasPendingInput(SOCKET Socket)
{
    // Errors, hang-ups and closed handles are always reported in revents, but poll skips a
    // negative one. A failed or interrupted poll leaves the answer to the receive.
    if (Socket < 0) return true;
    pollfd    Poll{ Socket, POLLIN, 0 };
    const int Result = poll(&Poll, 1, 0);
    return Result < 0 || (Result > 0 && Poll.revents != 0);
}
