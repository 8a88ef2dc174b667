#include "Both/Network/NetData.hpp"
#include "Both/Network/SocketHolder.hpp"
#include "Both/Network/WinSock.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>

#include <string>
#include <vector>

namespace
{
    uint16_t LocalPort(SOCKET Socket)
    {
        sockaddr_in Addr{};
        socklen_t   Len = sizeof(Addr);
        getsockname(Socket, reinterpret_cast<sockaddr*>(&Addr), &Len);
        return ntohs(Addr.sin_port);
    }

    NetAddressT Loopback(uint16_t Port) { return NetAddressT(127, 0, 0, 1, Port); }

    // Waits until the socket has a datagram or a report, at most two seconds, so that a fault
    // never hangs the test; on loopback it returns at once.
    bool WaitReadable(SOCKET Socket)
    {
        fd_set Set;
        FD_ZERO(&Set);
        FD_SET(Socket, &Set);
        timeval Limit{2, 0};
        return select(Socket + 1, &Set, nullptr, nullptr, &Limit) == 1;
    }

    uint32_t ReceiveError(NetDataT& Msg, SOCKET Socket, NetAddressT* From = nullptr)
    {
        try { Msg.Receive(Socket); }
        catch (const NetDataT::WinSockAPIError& E)
        {
            if (From != nullptr) *From = E.Address;
            return E.Error;
        }
        return 0;
    }

    // Two sockets on loopback, closed by their holders.
    class LoopbackPairT : public testing::Test
    {
    protected:
        WinSockT      WinSock{0x0002};
        SOCKET        A = WinSock.GetUDPSocket(0);
        SOCKET        B = WinSock.GetUDPSocket(0);
        SocketHolderT HoldA{A};
        SocketHolderT HoldB{B};

        // A loopback port that was just in use and is closed now: sends to it are refused.
        uint16_t FreshClosedPort()
        {
            const SOCKET   Closed = WinSock.GetUDPSocket(0);
            const uint16_t Port   = LocalPort(Closed);
            closesocket(Closed);
            return Port;
        }
    };
}

TEST_F(LoopbackPairT, SocketsAreNonBlockingAndEmptyReceiveWouldBlock)
{
    ASSERT_NE(A, INVALID_SOCKET);
    ASSERT_NE(B, INVALID_SOCKET);
    EXPECT_NE(fcntl(A, F_GETFL) & O_NONBLOCK, 0);

    NetDataT Msg;
    Msg.WriteString("kept");
    NetAddressT From(1, 1, 1, 1, 1);
    EXPECT_EQ(ReceiveError(Msg, A, &From), WSAEWOULDBLOCK);
    EXPECT_EQ(From, NetAddressT(0, 0, 0, 0, 0));
    EXPECT_STREQ(Msg.ReadString(), "kept");   // a failed receive leaves Data
}

// The server reads its socket empty many times a second: that answer is no exception.
TEST_F(LoopbackPairT, ReceiveIfAnyTellsOfAnEmptySocketWithoutThrowing)
{
    NetDataT Msg;
    Msg.WriteString("kept");
    NetAddressT From(1, 1, 1, 1, 1);
    EXPECT_FALSE(Msg.ReceiveIfAny(A, From));
    EXPECT_EQ(From, NetAddressT(1, 1, 1, 1, 1));
    EXPECT_STREQ(Msg.ReadString(), "kept");

    NetDataT Out;
    Out.WriteString("ping");
    Out.Send(B, Loopback(LocalPort(A)));
    ASSERT_TRUE(WaitReadable(A));
    ASSERT_TRUE(Msg.ReceiveIfAny(A, From));
    EXPECT_EQ(From, Loopback(LocalPort(B)));
    EXPECT_STREQ(Msg.ReadString(), "ping");
}

TEST_F(LoopbackPairT, SendAndReceiveOneDatagram)
{
    NetDataT Out;
    Out.WriteLong(0xFFFFFFFF);
    Out.WriteString("ping");
    Out.Send(A, Loopback(LocalPort(B)));

    NetDataT In;
    In.WriteString("old contents");
    In.ReadString();
    ASSERT_TRUE(WaitReadable(B));
    EXPECT_EQ(In.Receive(B), Loopback(LocalPort(A)));
    EXPECT_EQ(In.Data.Size(), Out.Data.Size());
    EXPECT_EQ(In.ReadPos, 0u);
    EXPECT_TRUE(IsConnectionless(In));
    EXPECT_STREQ(In.ReadString(), "ping");
    EXPECT_FALSE(In.ReadOfl);

    // An empty datagram is a datagram too.
    NetDataT().Send(A, Loopback(LocalPort(B)));
    ASSERT_TRUE(WaitReadable(B));
    In.Receive(B);
    EXPECT_EQ(In.Data.Size(), 0u);
}

// The unreachable-port report of a send arrives on a later receive, once, naming the peer; a
// send to another peer while the report is pending is not disturbed by it.
TEST_F(LoopbackPairT, SendToClosedPortReportsConnectionReset)
{
    const uint16_t ClosedPort = FreshClosedPort();

    NetDataT Msg;
    Msg.WriteString("anyone there?");
    Msg.Send(A, Loopback(ClosedPort));
    ASSERT_TRUE(WaitReadable(A));
    Msg.Send(A, Loopback(LocalPort(B)));
    ASSERT_TRUE(WaitReadable(B));
    NetDataT In;
    EXPECT_EQ(In.Receive(B), Loopback(LocalPort(A)));

    NetAddressT From(0, 0, 0, 0, 0);
    EXPECT_EQ(ReceiveError(Msg, A, &From), WSAECONNRESET);
    EXPECT_EQ(From, Loopback(ClosedPort));
    EXPECT_EQ(ReceiveError(Msg, A), WSAEWOULDBLOCK);
}

// What the check sees is what the next receive gets, and the check takes none of it.
TEST_F(LoopbackPairT, PendingInputIsADatagramAReportOrABadSocket)
{
    EXPECT_FALSE(HasPendingInput(A));

    NetDataT Msg;
    Msg.WriteString("ping");
    Msg.Send(B, Loopback(LocalPort(A)));
    ASSERT_TRUE(WaitReadable(A));
    EXPECT_TRUE(HasPendingInput(A));
    EXPECT_TRUE(HasPendingInput(A));
    EXPECT_EQ(Msg.Receive(A), Loopback(LocalPort(B)));
    EXPECT_FALSE(HasPendingInput(A));

    const uint16_t ClosedPort = FreshClosedPort();
    Msg.Send(A, Loopback(ClosedPort));
    ASSERT_TRUE(WaitReadable(A));
    EXPECT_TRUE(HasPendingInput(A));
    EXPECT_EQ(ReceiveError(Msg, A), WSAECONNRESET);
    EXPECT_FALSE(HasPendingInput(A));

    // A bad handle is left to the receive, which names its error.
    EXPECT_TRUE(HasPendingInput(INVALID_SOCKET));
}

// A report and a datagram that wait together are each received once, whether or not a send in
// between took the socket's pending error; then the socket is empty.
TEST_F(LoopbackPairT, AReportAndADatagramWaitingTogetherAreEachReceivedOnce)
{
    for (const bool SendInBetween : {false, true})
    {
        const uint16_t ClosedPort = FreshClosedPort();

        NetDataT Out;
        Out.WriteString("data");
        Out.Send(A, Loopback(ClosedPort));
        ASSERT_TRUE(WaitReadable(A));
        if (SendInBetween)
        {
            Out.Send(A, Loopback(LocalPort(B)));
            ASSERT_TRUE(WaitReadable(B));
            NetDataT().Receive(B);
        }
        Out.Send(B, Loopback(LocalPort(A)));

        std::vector<std::string> Got;
        for (int i = 0; i < 3; i++)
        {
            NetDataT    In;
            NetAddressT From(0, 0, 0, 0, 0);
            const uint32_t Error = ReceiveError(In, A, &From);
            if (Error == 0) Got.push_back(In.ReadString());
            else if (Error == WSAECONNRESET) Got.push_back(std::string("reset ") + From.ToString());
            else Got.push_back("error " + std::to_string(Error));
        }
        std::sort(Got.begin(), Got.begin() + 2);
        const std::vector<std::string> Expected = {"data", std::string("reset ") + Loopback(ClosedPort).ToString(),
                                                   "error " + std::to_string(WSAEWOULDBLOCK)};
        EXPECT_EQ(Got, Expected) << (SendInBetween ? "a send took the pending error" : "the error pending");
    }
}

TEST_F(LoopbackPairT, OversizeDatagrams)
{
    // Larger than any UDP datagram: the send fails.
    NetDataT Huge;
    Huge.Data.PushBackEmpty(70000);
    try
    {
        Huge.Send(A, Loopback(LocalPort(B)));
        ADD_FAILURE() << "no exception";
    }
    catch (const NetDataT::WinSockAPIError& E)
    {
        EXPECT_EQ(E.Error, WSAEMSGSIZE);
        EXPECT_EQ(E.Address, NetAddressT(0, 0, 0, 0, 0));
    }

    // Larger than the receiver's buffer: the receive fails, naming the sender.
    NetDataT Msg;
    Msg.WriteString("ten bytes");
    Msg.Send(A, Loopback(LocalPort(B)));
    ASSERT_TRUE(WaitReadable(B));
    char        Small[4];
    NetAddressT From(0, 0, 0, 0, 0);
    const SocketResultT Result = ReceiveDatagram(B, Small, From);
    EXPECT_EQ(Result.Error, WSAEMSGSIZE);
    EXPECT_EQ(From, Loopback(LocalPort(A)));
    EXPECT_EQ(std::string(Small, 4), "ten ");
}

TEST(Socket, BadHandlesAndPorts)
{
    const WinSockT WinSock(0x0002);
    NetDataT       Msg;
    Msg.WriteByte(1);
    EXPECT_EQ(ReceiveError(Msg, INVALID_SOCKET), WSAENOTSOCK);
    EXPECT_THROW(Msg.Send(INVALID_SOCKET, NetAddressT(127, 0, 0, 1, 9)), NetDataT::WinSockAPIError);

    // A port in use cannot be bound twice (no address reuse).
    const SOCKET        First = WinSock.GetUDPSocket(0);
    const SocketHolderT Hold(First);
    EXPECT_EQ(WinSock.GetUDPSocket(LocalPort(First)), INVALID_SOCKET);
}

TEST(Socket, ErrnoToWinSockError)
{
    struct CaseT { int Errno; uint32_t Expected; };
    const CaseT Cases[] = {
        {EAGAIN, WSAEWOULDBLOCK}, {EWOULDBLOCK, WSAEWOULDBLOCK}, {EMSGSIZE, WSAEMSGSIZE},
        {ECONNREFUSED, WSAECONNRESET}, {EBADF, WSAENOTSOCK}, {ENOTSOCK, WSAENOTSOCK},
        {EHOSTUNREACH, WSAEHOSTUNREACH}, {EINVAL, WSAEINVAL}, {EACCES, WSAEACCES}, {EADDRINUSE, WSAEADDRINUSE},
        {EIO, WSASYSCALLFAILURE},   // no counterpart: never the raw errno value
    };
    for (const CaseT& C : Cases) EXPECT_EQ(WinSockErrorFromErrno(C.Errno), C.Expected) << C.Errno;
}

// What the launcher's probes meet when a user types port 0 or a broadcast address.
TEST(Socket, SendsThatTheSystemRefusesReportWinSockNumbers)
{
    const WinSockT      WinSock(0x0002);
    const SOCKET        S = WinSock.GetUDPSocket(0);
    const SocketHolderT Hold(S);
    NetDataT            Msg;
    Msg.WriteByte(1);

    const struct { NetAddressT To; uint32_t Error; const char* Text; } Cases[] = {
        { NetAddressT(127, 0, 0, 1, 0), WSAEINVAL, "invalid argument (port 0 cannot be sent to)" },
        { NetAddressT(255, 255, 255, 255, 30000), WSAEACCES, "permission denied (a broadcast address cannot be sent to)" },
    };
    for (const auto& C : Cases)
    {
        try
        {
            Msg.Send(S, C.To);
            ADD_FAILURE() << C.To.ToString() << " was sent to";
        }
        catch (const NetDataT::WinSockAPIError& E)
        {
            EXPECT_EQ(E.Error, C.Error) << C.To.ToString();
            EXPECT_STREQ(WinSockErrorText(E.Error), C.Text);
        }
    }
}
