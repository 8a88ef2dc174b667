// Asking a program over loopback: a program that is up gets each request once, however long it
// takes to answer; one that is not up yet gets it once it is.
#include "ProgramRunSupport.hpp"

#include "Both/Network/Tests/FreeUdpPort.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    using namespace std::chrono_literals;

    // A UDP socket bound to Port on loopback, closed with the test.
    struct BoundSocketT
    {
        explicit BoundSocketT(int Port)
        {
            sockaddr_in Addr{};
            Addr.sin_family      = AF_INET;
            Addr.sin_port        = htons(uint16_t(Port));
            Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            Bound = bind(S, reinterpret_cast<const sockaddr*>(&Addr), sizeof(Addr)) == 0;
        }
        ~BoundSocketT() { close(S); }

        // The datagrams that are waiting, read without waiting.
        unsigned CountWaiting() const
        {
            unsigned n = 0;
            char     Buffer[64];
            while (recv(S, Buffer, sizeof(Buffer), MSG_DONTWAIT) >= 0) n++;
            return n;
        }

        const int S = socket(AF_INET, SOCK_DGRAM, 0);
        bool      Bound = false;
    };
}

TEST(AskLoopbackTest, AProgramThatIsUpButSilentGetsTheRequestOnce)
{
    const int          Port = zn::Testing::FreeUdpPort();
    const BoundSocketT Program(Port);
    ASSERT_TRUE(Program.Bound);

    EXPECT_EQ(zn::Testing::AskLoopback(Port, "ping", 500ms), std::nullopt);
    EXPECT_EQ(Program.CountWaiting(), 1u);
}

TEST(AskLoopbackTest, AProgramThatComesUpLaterIsAskedAgainAndAnswers)
{
    const int   Port = zn::Testing::FreeUdpPort();
    std::thread Program([Port] {
        std::this_thread::sleep_for(200ms);   // the port is closed meanwhile
        const BoundSocketT Late(Port);
        if (!Late.Bound) return;
        pollfd P = { Late.S, POLLIN, 0 };
        if (poll(&P, 1, 10000) != 1) return;
        char        Buffer[64];
        sockaddr_in From{};
        socklen_t   Len = sizeof(From);
        const ssize_t n = recvfrom(Late.S, Buffer, sizeof(Buffer), 0, reinterpret_cast<sockaddr*>(&From), &Len);
        if (n > 0) sendto(Late.S, "pong", 4, 0, reinterpret_cast<const sockaddr*>(&From), Len);
    });

    EXPECT_EQ(zn::Testing::AskLoopback(Port, "ping", 10s), std::optional<std::string>("pong"));
    Program.join();
}
