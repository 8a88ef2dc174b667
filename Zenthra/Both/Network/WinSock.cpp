#include "Both/Network/WinSock.hpp"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

SOCKET WinSockT::GetUDPSocket(uint16_t Port) const
{
    const SOCKET Socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (Socket == INVALID_SOCKET) return INVALID_SOCKET;

    sockaddr_in Addr{};
    Addr.sin_family      = AF_INET;
    Addr.sin_port        = htons(Port);
    Addr.sin_addr.s_addr = htonl(INADDR_ANY);

    // Without IP_RECVERR an unconnected socket never hears of an unreachable port.
    const int On    = 1;
    const int Flags = fcntl(Socket, F_GETFL);
    const bool Ready = bind(Socket, reinterpret_cast<const sockaddr*>(&Addr), sizeof(Addr)) == 0 &&
                       Flags >= 0 && fcntl(Socket, F_SETFL, Flags | O_NONBLOCK) == 0 &&
                       setsockopt(Socket, SOL_IP, IP_RECVERR, &On, sizeof(On)) == 0;
    if (!Ready)
    {
        closesocket(Socket);
        return INVALID_SOCKET;
    }
    return Socket;
}
