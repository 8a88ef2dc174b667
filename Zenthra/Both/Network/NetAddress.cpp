/*
 * Makes IPv4 addresses from four octets, dotted text or a host name lookup, and formats them for
 * printing. The octets are copied as raw bytes in network order and need no swapping.
 */
#include "Both/Network/NetAddress.hpp"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <cstdio>
#include <cstring>

namespace
{
    // The four octets of an address in network byte order, first octet first.
    void SetOctets(uint8_t (&IP)[4], const in_addr& Addr)
    {
        std::memcpy(IP, &Addr.s_addr, 4);
    }
}

NetAddressT::NetAddressT(uint8_t IP0, uint8_t IP1, uint8_t IP2, uint8_t IP3, uint16_t Port_)
    : IP{IP0, IP1, IP2, IP3}, Port(Port_)
{
}

NetAddressT::NetAddressT(const char* Name, uint16_t Port_)
    : IP{0, 0, 0, 0}, Port(Port_)
{
    if (Name == nullptr) throw BadHostName();

    // inet_aton reads every dotted form and, unlike inet_addr, also 255.255.255.255.
    in_addr Addr{};
    if (inet_aton(Name, &Addr) != 0)
    {
        SetOctets(IP, Addr);
        return;
    }

    addrinfo Hints{};
    Hints.ai_family   = AF_INET;
    Hints.ai_socktype = SOCK_DGRAM;
    addrinfo* Found   = nullptr;
    if (getaddrinfo(Name, nullptr, &Hints, &Found) != 0 || Found == nullptr) throw BadHostName();

    // The AF_INET hint is what makes this cast valid. The octets have to be copied out before the
    // list is freed.
    SetOctets(IP, reinterpret_cast<const sockaddr_in*>(Found->ai_addr)->sin_addr);
    freeaddrinfo(Found);
}

const char* NetAddressT::ToString() const
{
    static char Text[32];
    std::snprintf(Text, sizeof(Text), "%u.%u.%u.%u:%u", unsigned(IP[0]), unsigned(IP[1]), unsigned(IP[2]),
                  unsigned(IP[3]), unsigned(Port));
    return Text;
}
