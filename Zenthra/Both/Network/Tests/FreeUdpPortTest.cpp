#include "FreeUdpPort.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace
{
    // Whether a process other than this one could reserve Port now: a second open file
    // description of the lock file stands for it.
    bool OthersCanReserve(int Port)
    {
        const int File = open(zn::Testing::FreeUdpPortDetail::LockFilePath().c_str(), O_RDWR | O_CLOEXEC);
        if (File < 0) return true;
        const bool Got = zn::Testing::FreeUdpPortDetail::LockPort(File, Port);
        close(File);
        return Got;
    }
}

// A test port must not be handed to a socket that asks for any port (a peer of another test)
// between its choice and its use, nor to another test.
TEST(FreeUdpPortTest, APortLiesBelowTheSystemsOwnPortsIsFreeAndStaysReserved)
{
    const int Port = zn::Testing::FreeUdpPort();
    ASSERT_GE(Port, 1024);
    EXPECT_LT(Port, zn::Testing::FreeUdpPortDetail::EphemeralLow());
    EXPECT_TRUE(zn::Testing::FreeUdpPortDetail::IsFree(Port));
    EXPECT_FALSE(OthersCanReserve(Port));
}
