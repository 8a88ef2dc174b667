#include "LauncherProbes.hpp"
#include "MainDialog.hpp"

#include "DialogVars.hpp"
#include "MessageBox.hpp"

#include "Both/Network/Messages.hpp"
#include "Both/Network/NetData.hpp"
#include "Both/Network/SocketHolder.hpp"
#include "Both/Network/WarningLimiter.hpp"
#include "Both/Network/WinSock.hpp"
#include "Console/Console.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace
{
    constexpr double PingTimeOut = 5.0;

    // The numbers of the launcher's connection-less packets, counted over the whole process.
    uint32_t LauncherPacketID = 0;

    // The socket on the client port and the server's address, or nothing after the message box.
    struct ProbeT
    {
        SOCKET      Socket;
        NetAddressT Server;
    };

    std::optional<ProbeT> OpenProbe(const WinSockT& WinSock)
    {
        const SOCKET Socket = WinSock.GetUDPSocket(uint16_t(dlg_clPortNr.GetValueInt()));
        if (Socket == INVALID_SOCKET)
        {
            ShowMessageBox("Zenth-Engine", "Unable to obtain a UDP socket on client port.", MessageBoxKindT::Error);
            return std::nullopt;
        }

        try
        {
            return ProbeT{Socket, NetAddressT(dlg_clRemoteName.GetValueString().c_str(), uint16_t(dlg_clRemotePort.GetValueInt()))};
        }
        catch (const NetAddressT::BadHostName&)
        {
            closesocket(Socket);
            ShowMessageBox("Zenth-Engine", "Unable to resolve server name.", MessageBoxKindT::Error);
            return std::nullopt;
        }
    }

    // A send that failed, on the console as always and in words for the user of the dialog.
    void ReportSendFailure(const ProbeT& Probe, const std::string& ConsoleLine, const std::string& Reason)
    {
        zn::Console->Print(ConsoleLine);
        const std::string Host = dlg_clRemoteName.GetValueString();
        ShowMessageBox("Zenth-Engine", FormatString("Could not send to %s (%s): %s.", Host.c_str(), Probe.Server.ToString(), Reason.c_str()),
                       MessageBoxKindT::Error);
    }

    // Sends a connection-less packet of the given type without a body; false after the message.
    bool SendRequest(const ProbeT& Probe, uint8_t Type, uint32_t PacketID)
    {
        NetDataT Out;
        zn::Msg::WriteConnectionlessHeader(Out, PacketID);
        Out.WriteByte(char(Type));

        try
        {
            Out.Send(Probe.Socket, Probe.Server);
            return true;
        }
        catch (const NetDataT::WinSockAPIError& Error)
        {
            ReportSendFailure(Probe, FormatString("Send() returned WSA fail code %u.\n", unsigned(Error.Error)),
                              FormatString("%s (WSA fail code %u)", WinSockErrorText(Error.Error), unsigned(Error.Error)));
        }
        catch (const NetDataT::MessageLength&)
        {
            ReportSendFailure(Probe, "Send() could not send the whole packet.\n", "the packet was not sent whole");
        }
        return false;
    }

    // Any host can answer the ping as often as it likes: each kind of line from one host is
    // printed once a second, with the count of those held back.
    class PingReportT
    {
    public:
        explicit PingReportT(const TimerT& Timer) : Timer(Timer) {}

        void Print(const char* Kind, const NetAddressT& From, const std::string& Line)
        {
            Limiter.Print(Kind, From, Timer.GetSecondsSinceCtor(), Line);
        }

    private:
        const TimerT&       Timer;
        zn::WarningLimiterT Limiter;
    };

    // What one received datagram means for the ping; true when it is the acknowledgement.
    bool CheckAnswer(NetDataT& In, const NetAddressT& From, const NetAddressT& Server, uint32_t PacketID, PingReportT& Report)
    {
        zn::Msg::ConnectionlessHeaderT Header;

        if (!(From == Server))                       Report.Print("foreign", From, "WARNING: Foreign server answer!\n");
        else if (!IsConnectionless(In) || !Header.Read(In)) Report.Print("alien", From, "WARNING: Ignoring alien packet!\n");
        else if (Header.PacketID != PacketID)        Report.Print("packetid", From, "WARNING: Ignoring wrong ID packet!\n");
        else if (Header.Type == zn::Msg::SC0_Ack)    return true;
        else                                         Report.Print("notacked", From, "WARNING: Ping was not properly ACKed! Packet ignored!\n");
        return false;
    }

    // A key on the terminal, read without waiting for the end of the line.
    void WaitForTerminalKey()
    {
        if (!isatty(STDIN_FILENO)) return;

        termios Saved;
        if (tcgetattr(STDIN_FILENO, &Saved) != 0) return;

        termios Raw = Saved;
        Raw.c_lflag &= tcflag_t(~(ICANON | ECHO));
        Raw.c_cc[VMIN]  = 1;
        Raw.c_cc[VTIME] = 0;
        if (tcsetattr(STDIN_FILENO, TCSANOW, &Raw) == 0)
        {
            char Key;
            [[maybe_unused]] const ssize_t Ignored = read(STDIN_FILENO, &Key, 1);
        }
        tcsetattr(STDIN_FILENO, TCSANOW, &Saved);
    }
}

ProbeWaitsT RealProbeWaits()
{
    return {&SteadyClockCounter, [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }, WaitForTerminalKey};
}

void SendNoOperation(const WinSockT& WinSock)
{
    const std::optional<ProbeT> Probe = OpenProbe(WinSock);
    if (!Probe) return;

    const SocketHolderT Holder(Probe->Socket);
    if (!SendRequest(*Probe, zn::Msg::CS0_NoOperation, LauncherPacketID++)) return;

    const std::string Host = dlg_clRemoteName.GetValueString();
    ShowMessageBox("Zenth-Engine", FormatString("Sent CS0_NoOperation packet to %s (%s)\n", Host.c_str(), Probe->Server.ToString()),
                   MessageBoxKindT::Information);
}

void PingServer(const WinSockT& WinSock)
{
    PingServer(WinSock, RealProbeWaits());
}

void PingServer(const WinSockT& WinSock, const ProbeWaitsT& Waits)
{
    const std::optional<ProbeT> Probe = OpenProbe(WinSock);
    if (!Probe) return;

    const SocketHolderT Holder(Probe->Socket);
    const uint32_t      PacketID = LauncherPacketID++;
    if (!SendRequest(*Probe, zn::Msg::CS0_Ping, PacketID)) return;

    const std::string Host = dlg_clRemoteName.GetValueString();
    zn::Console->Print(FormatString("Sent ping to %s (%s)\n(awaiting acknowledgement within 5.0 seconds)...\n\n", Host.c_str(), Probe->Server.ToString()));

    const TimerT Timer(*Waits.Clock);
    PingReportT  Report(Timer);
    bool         Acked = false;

    while (!Acked && Timer.GetSecondsSinceCtor() < PingTimeOut)
    {
        NetDataT In;
        try
        {
            const NetAddressT From = In.Receive(Probe->Socket);
            Acked = CheckAnswer(In, From, Probe->Server, PacketID, Report);
        }
        catch (const NetDataT::WinSockAPIError& Error)
        {
            if (Error.Error == WSAEWOULDBLOCK)   Waits.Pause();
            else if (Error.Error == WSAEMSGSIZE) Report.Print("msgsize", Error.Address, "WARNING: A response exceeds buffer size! Packet ignored!\n");
            else Report.Print("receive", Error.Address, FormatString("InData.Receive() returned WSA fail code %u.\n", unsigned(Error.Error)));
        }
    }

    if (Acked) zn::Console->Print(FormatString("Ping time was %lu msec!\n", static_cast<unsigned long>(Timer.GetSecondsSinceCtor() * 1000.0)));
          else zn::Console->Print("Ping expired after 5.0 seconds!\n");

    zn::Console->Print("\nPlease press any key to continue.\n");
    Waits.WaitForKey();
}
