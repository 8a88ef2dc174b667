#ifndef ZN_BOTH_NETWORK_TESTS_FREE_UDP_PORT_HPP
#define ZN_BOTH_NETWORK_TESTS_FREE_UDP_PORT_HPP

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace zn::Testing
{
    // A UDP port that was free a moment ago, so that parallel runs do not share one.
    inline int FreeUdpPort()
    {
        const int S = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in Addr{};
        Addr.sin_family      = AF_INET;
        Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t Len        = sizeof(Addr);
        const bool Ok = bind(S, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr)) == 0 &&
                        getsockname(S, reinterpret_cast<sockaddr*>(&Addr), &Len) == 0;
        close(S);
        return Ok ? ntohs(Addr.sin_port) : 0;
    }

    // Count free ports that differ from each other, for programs that each open one.
    inline std::vector<int> DistinctFreeUdpPorts(size_t Count)
    {
        std::vector<int> Ports;
        while (Ports.size() < Count)
        {
            const int P = FreeUdpPort();
            if (P && std::find(Ports.begin(), Ports.end(), P) == Ports.end()) Ports.push_back(P);
        }
        return Ports;
    }
}

#endif
