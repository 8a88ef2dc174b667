#ifndef ZN_BOTH_NETWORK_NETADDRESS_HPP
#define ZN_BOTH_NETWORK_NETADDRESS_HPP

#include <cstdint>

// An IPv4 address with a UDP port, a plain copyable value. 0.0.0.0:0 stands for "no address".
// The octets are kept first octet first, as written in dotted notation; the port in host order.
class NetAddressT
{
public:
    struct BadHostName {};   // the name is neither a dotted address nor a known host

    NetAddressT(uint8_t IP0, uint8_t IP1, uint8_t IP2, uint8_t IP3, uint16_t Port);

    // Name is taken as a dotted address first, else looked up as a host name (IPv4); the first
    // address found is kept. Throws BadHostName when neither works, also for a NULL Name.
    NetAddressT(const char* Name, uint16_t Port);

    // "a.b.c.d:port" in a buffer shared by all addresses, overwritten by the next call.
    const char* ToString() const;

    bool operator==(const NetAddressT& Other) const = default;

    uint8_t  IP[4];
    uint16_t Port;
};

// The host part of an address as one number (first octet highest), whatever the port.
inline uint32_t HostOf(const NetAddressT& A)
{
    return uint32_t(A.IP[0]) << 24 | uint32_t(A.IP[1]) << 16 | uint32_t(A.IP[2]) << 8 | uint32_t(A.IP[3]);
}

#endif
