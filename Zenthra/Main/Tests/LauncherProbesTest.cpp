// The launcher's probes of a remote server, against a server socket of the test's own on the
// loopback address. The ping's clock is the test's: it moves by 10 ms at each pause, and each
// pause is also when the "server" answers, so no test waits for real time.
#include "Main/DialogVars.hpp"
#include "Main/LauncherProbes.hpp"
#include "Main/MainDialog.hpp"

#include "Both/Network/Messages.hpp"
#include "Both/Network/NetData.hpp"
#include "Both/Network/SocketHolder.hpp"
#include "Both/Network/WinSock.hpp"
#include "Console/ConsoleStringBuffer.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <deque>

namespace
{
    // It is shared by the tests of this process, so SetUp puts it back to 0; otherwise the expiry
    // test could not compare it with 5000.
    int64_t FakeTicks = 0;   // milliseconds
    int64_t ReadFakeTicks() { return FakeTicks; }
    // At 1000 ticks a second one tick is a millisecond, so five pauses of 10 ticks read as "50
    // msec".
    const TimerCounterT FakeClock = {ReadFakeTicks, 1000.0};

    // The sockets are opened with port 0, so the number the system chose is known only by asking
    // the bound socket. It comes in network byte order, hence ntohs.
    uint16_t PortOf(SOCKET Socket)
    {
        sockaddr_in Addr{};
        socklen_t   Length = sizeof(Addr);
        getsockname(Socket, reinterpret_cast<sockaddr*>(&Addr), &Length);
        return ntohs(Addr.sin_port);
    }

    // An answer the test's server gives: from which socket, and what it holds.
    struct AnswerT
    {
        // Answer then sends through Foreigner, so type and packet number can be right and only the
        // sender is wrong.
        bool        Foreign;    // sent from another port than the server's
        bool        Alien;      // not connection-less
        // 0 answers the ping itself; 1 or 7 make a number the ping did not send.
        int         IDOffset;   // added to the ping's packet number
        uint8_t     Type;
        // The default lets a list of four values mean a single packet.
        int         Copies = 1; // sent at once
    };

    class LauncherProbesTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // A failed ASSERT here keeps the test body from running, so no test works with an
            // invalid socket.
            ASSERT_NE(Server, INVALID_SOCKET);
            ASSERT_NE(Foreigner, INVALID_SOCKET);
            dlg_clPortNr.SetValue(0);   // the system chooses the client's port
            dlg_clRemoteName.SetValue("127.0.0.1");
            dlg_clRemotePort.SetValue(int(PortOf(Server)));
            FakeTicks   = 0;
            // Output belongs to the fixture, so TearDown has to put the old console back before
            // the fixture is destroyed.
            zn::Console = &Output;
        }

        void TearDown() override { zn::Console = PreviousConsole; }

        // The next request that reached the server, with its sender.
        bool ReceiveRequest(uint32_t& PacketID, uint8_t& Type)
        {
            NetDataT In;
            try
            {
                // Client changes only when Receive returns. If it throws, the sender of the last
                // request stays, and Answer can still reach it on later pauses.
                Client = In.Receive(Server);
            }
            catch (const NetDataT::WinSockAPIError&)
            {
                return false;
            }
            zn::Msg::ConnectionlessHeaderT Header;
            // PacketID and Type are written only after both checks pass, so a false result leaves
            // the caller's values, such as PingID, as they were.
            if (!IsConnectionless(In) || !Header.Read(In)) return false;
            PacketID = Header.PacketID;
            Type     = Header.Type;
            return true;
        }

        // Needs an earlier ReceiveRequest: Client gives the address to send to and PingID the
        // number to acknowledge.
        void Answer(const AnswerT& A)
        {
            NetDataT Out;
            // The number takes the place of the connection-less header; the type byte follows in
            // either case.
            if (A.Alien) Out.WriteLong(12345);
            else zn::Msg::WriteConnectionlessHeader(Out, PingID + uint32_t(A.IDOffset));
            Out.WriteByte(char(A.Type));
            // All copies are sent within one pause, so they arrive at the same fake time.
            for (int i = 0; i < A.Copies; i++) Out.Send(A.Foreign ? Foreigner : Server, Client);
        }

        // The pause of the ping: time moves on, the server reads the ping and gives the next answer.
        ProbeWaitsT Waits()
        {
            // The functions capture this fixture, so the result must not outlive it. The last one
            // only counts the waits for a key, so no test stops for the keyboard.
            return {&FakeClock, [this]
            {
                // Time moves before the answer goes out, so the first answer comes at 10 ms and
                // the n-th at n * 10 ms.
                FakeTicks += 10;
                uint8_t Type;
                // This must come before Answer: the first pause reads the ping and sets PingID,
                // which the answers of this and later pauses use.
                if (ReceiveRequest(PingID, Type)) { EXPECT_EQ(Type, zn::Msg::CS0_Ping); }
                // One entry is used per pause. Once the list is empty the server is silent and
                // only time goes on, which lets the ping expire.
                if (!Answers.empty())
                {
                    Answer(Answers.front());
                    Answers.pop_front();
                }
            }, [this] { KeyWaits++; }};
        }

        // The order of these members matters: the sockets come from WinSock and the holders take
        // the sockets. Destruction runs backwards, so the holders go before WinSock.
        const WinSockT           WinSock{0x0002};
        const SOCKET             Server    = WinSock.GetUDPSocket(0);
        const SOCKET             Foreigner = WinSock.GetUDPSocket(0);
        const SocketHolderT      ServerHolder{Server};
        const SocketHolderT      ForeignerHolder{Foreigner};
        NetAddressT              Client{0, 0, 0, 0, 0};
        uint32_t                 PingID = 0;
        std::deque<AnswerT>      Answers;
        int                      KeyWaits = 0;
        zn::ConsoleStringBufferT Output;
        // Read while the fixture is constructed, thus before SetUp replaces the console.
        zn::ConsoleI* const      PreviousConsole = zn::Console;
    };

    std::string PingHeader(uint16_t Port)
    {
        return "Sent ping to 127.0.0.1 (127.0.0.1:" + std::to_string(Port) + ")\n(awaiting acknowledgement within 5.0 seconds)...\n\n";
    }
}

TEST_F(LauncherProbesTest, PingIgnoresWhatIsNotItsAcknowledgement)
{
    // They arrive at 10, 20, 30, 40 and 50 ms. The first three carry the type of a true
    // acknowledgement, so only the sender, the header or the number can rule them out; the fourth
    // fails by its type alone.
    Answers = {
        {true, false, 0, zn::Msg::SC0_Ack},
        {false, true, 0, zn::Msg::SC0_Ack},
        {false, false, 1, zn::Msg::SC0_Ack},
        {false, false, 0, zn::Msg::SC0_Nack},
        {false, false, 0, zn::Msg::SC0_Ack},
    };
    PingServer(WinSock, Waits());

    EXPECT_EQ(Output.GetBuffer(), PingHeader(PortOf(Server)) +
                                  "WARNING: Foreign server answer!\n"
                                  "WARNING: Ignoring alien packet!\n"
                                  "WARNING: Ignoring wrong ID packet!\n"
                                  "WARNING: Ping was not properly ACKed! Packet ignored!\n"
                                  "Ping time was 50 msec!\n"
                                  "\nPlease press any key to continue.\n");
    EXPECT_EQ(KeyWaits, 1);
}

TEST_F(LauncherProbesTest, AFloodOfWrongAnswersIsShownALineASecond)
{
    // 1000 answers of each kind of wrong one within 1.2 seconds, then the acknowledgement.
    for (int i = 0; i < 10; i++)
        for (const AnswerT A : { AnswerT{true, false, 0, zn::Msg::SC0_Ack, 100}, AnswerT{false, false, 1, zn::Msg::SC0_Ack, 100},
                                 AnswerT{false, false, 0, zn::Msg::SC0_Nack, 100} })
            Answers.push_back(A);
    // The first loop fills 30 pauses, up to 300 ms. These follow from 310 to 1200 ms, and the
    // acknowledgement comes at 1210 ms.
    for (int i = 0; i < 90; i++) Answers.push_back({false, false, 1, zn::Msg::SC0_Ack});   // one every 10 ms
    Answers.push_back({false, false, 0, zn::Msg::SC0_Ack});
    PingServer(WinSock, Waits());

    // Each kind has its own second. The wrong ID shows first at 20 ms and again at 1020 ms;
    // between them 999 copies and the 71 single answers from 310 to 1010 ms make the 1070. The
    // last 18 are not reported, as no further line of their kind follows.
    EXPECT_EQ(Output.GetBuffer(), PingHeader(PortOf(Server)) +
                                  "WARNING: Foreign server answer!\n"
                                  "WARNING: Ignoring wrong ID packet!\n"
                                  "WARNING: Ping was not properly ACKed! Packet ignored!\n"
                                  "WARNING: Ignoring wrong ID packet!\n"
                                  "(1070 more like this were held back)\n"
                                  "Ping time was 1210 msec!\n"
                                  "\nPlease press any key to continue.\n");
}

TEST_F(LauncherProbesTest, PingExpiresAfterFiveSecondsAlsoAfterAWrongAnswer)
{
    // The wrong answer comes at 10 ms and must not start the five seconds anew: the end is still
    // at 5000 ms, after 500 pauses.
    Answers = {{false, false, 7, zn::Msg::SC0_Ack}};
    PingServer(WinSock, Waits());

    EXPECT_EQ(Output.GetBuffer(), PingHeader(PortOf(Server)) +
                                  "WARNING: Ignoring wrong ID packet!\n"
                                  "Ping expired after 5.0 seconds!\n"
                                  "\nPlease press any key to continue.\n");
    EXPECT_EQ(FakeTicks, 5000);
}

TEST_F(LauncherProbesTest, NoOperationPacketsCountTheLaunchersPackets)
{
    uint32_t FirstID = 0, SecondID = 0;
    uint8_t  Type    = 0;

    testing::internal::CaptureStderr();
    SendNoOperation(WinSock);
    ASSERT_TRUE(ReceiveRequest(FirstID, Type));
    EXPECT_EQ(Type, zn::Msg::CS0_NoOperation);
    SendNoOperation(WinSock);
    ASSERT_TRUE(ReceiveRequest(SecondID, Type));
    const std::string Err = testing::internal::GetCapturedStderr();

    // Only the step between the two is checked, because the count may already have moved in
    // earlier tests of the same process.
    EXPECT_EQ(SecondID, FirstID + 1);
    // Both sends write to the captured text, so it is searched for the message rather than
    // compared as a whole.
    EXPECT_NE(Err.find("Zenth-Engine:\nSent CS0_NoOperation packet to 127.0.0.1 (127.0.0.1:" + std::to_string(PortOf(Server)) + ")\n"),
              std::string::npos) << Err;
}

TEST_F(LauncherProbesTest, ClientPortInUseGivesTheSocketMessage)
{
    // Server already holds this port, so neither probe can open its own socket on it.
    dlg_clPortNr.SetValue(int(PortOf(Server)));

    testing::internal::CaptureStderr();
    SendNoOperation(WinSock);
    PingServer(WinSock, Waits());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Zenth-Engine:\nUnable to obtain a UDP socket on client port.\n"
                                                      "Zenth-Engine:\nUnable to obtain a UDP socket on client port.\n");
    // The ping ends before its header line and before the prompt for a key.
    EXPECT_EQ(Output.GetBuffer(), "");
    EXPECT_EQ(KeyWaits, 0);
}

// Port 0 and a broadcast address cannot be sent to: the console has the WinSock number, the user
// a line in words; neither probe goes on.
TEST_F(LauncherProbesTest, RefusedSendsAreShownInWords)
{
    // Line is what the console gets and Box what stderr gets, each for one probe.
    const struct { const char* Host; int Port; const char* Line; const char* Box; } Cases[] = {
        { "127.0.0.1", 0, "Send() returned WSA fail code 10022.\n",
          "Zenth-Engine:\nCould not send to 127.0.0.1 (127.0.0.1:0): invalid argument (port 0 cannot be sent to) (WSA fail code 10022).\n" },
        { "255.255.255.255", 30000, "Send() returned WSA fail code 10013.\n",
          "Zenth-Engine:\nCould not send to 255.255.255.255 (255.255.255.255:30000): "
          "permission denied (a broadcast address cannot be sent to) (WSA fail code 10013).\n" },
    };
    for (const auto& C : Cases)
    {
        dlg_clRemoteName.SetValue(C.Host);
        dlg_clRemotePort.SetValue(C.Port);
        // A buffer for each case keeps the lines of the previous case out of the comparison.
        zn::ConsoleStringBufferT CaseOutput;
        zn::Console = &CaseOutput;

        testing::internal::CaptureStderr();
        SendNoOperation(WinSock);
        PingServer(WinSock, Waits());
        // The text appears twice, once for each probe.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(C.Box) + C.Box);
        // CaseOutput ends with this round, so the console must point elsewhere before that.
        zn::Console = &Output;
        EXPECT_EQ(CaseOutput.GetBuffer(), std::string(C.Line) + C.Line);
        EXPECT_EQ(KeyWaits, 0);
    }
}
