/*
 * Checks that NetAddressT gives the right text when built from a host name or from four octets,
 * throws BadHostName for names it cannot resolve, and compares by value.
 */
#include "Both/Network/NetAddress.hpp"

#include <gtest/gtest.h>

#include <string>

TEST(NetAddress, NamesAndText)
{
    struct CaseT { const char* Name; uint16_t Port; const char* Expected; };
    const CaseT Cases[] = {
        {"127.0.0.1",       30000, "127.0.0.1:30000"},
        {"127.1",           0,     "127.0.0.1:0"},            // short dotted form
        {"255.255.255.255", 65535, "255.255.255.255:65535"},  // the broadcast address is no failure
        {"10.1.2.3",        27015, "10.1.2.3:27015"},
        {"localhost",       5,     "127.0.0.1:5"},            // a host name (from the hosts file)
    };
    // The std::string makes EXPECT_EQ compare characters; two char pointers would be compared as
    // addresses.
    for (const CaseT& C : Cases)
        EXPECT_EQ(std::string(NetAddressT(C.Name, C.Port).ToString()), C.Expected) << C.Name;

    EXPECT_STREQ(NetAddressT(192, 168, 0, 200, 80).ToString(), "192.168.0.200:80");
}

TEST(NetAddress, BadNamesThrow)
{
    // Names that fail without asking a name server.
    for (const char* Name : {"", "no host!", "a..b"})
        EXPECT_THROW(NetAddressT(Name, 1), NetAddressT::BadHostName) << Name;
    // A null pointer must end in the same exception as an unknown name.
    EXPECT_THROW(NetAddressT(nullptr, 1), NetAddressT::BadHostName);
}

TEST(NetAddress, ComparesOctetsAndPort)
{
    const NetAddressT A(127, 0, 0, 1, 30000);
    EXPECT_EQ(A, NetAddressT("127.0.0.1", 30000));
    // Each address below differs from A in one part only: the port, the last octet, the first
    // octet.
    EXPECT_NE(A, NetAddressT(127, 0, 0, 1, 30001));
    EXPECT_NE(A, NetAddressT(127, 0, 0, 2, 30000));
    EXPECT_NE(A, NetAddressT(128, 0, 0, 1, 30000));
}
