#include "MinimalServer.hpp"

#include "DialogVars.hpp"
#include "RunScopes.hpp"

#include "Both/Network/Messages.hpp"
#include "Both/Network/NetData.hpp"
#include "Both/Network/WinSock.hpp"
#include "Console/ConFunc.hpp"
#include "Console/ConVar.hpp"
#include "Console/Console.hpp"
#include "Console/ConsoleInterpreter.hpp"
#include "Console/ConsoleStringBuffer.hpp"

#include <cerrno>
#include <sys/select.h>

MinimalServerT* ServerInstance = nullptr;

namespace
{
    ConVarT sv_rc_password("sv_rc_password", "", 0x1, "The password the server requires for remote console access.", nullptr);

    const unsigned MaxDatagramsPerFrame = 20;

    // What the console printed while Command ran, also printed on the console itself.
    std::string RunRemoteCommand(const std::string& Command)
    {
        zn::ConsoleStringBufferT Captured;
        {
            const zn::ScopedOverrideT<zn::ConsoleI*> Capture(zn::Console, &Captured);   // for this one command only
            if (ConsoleInterpreter) ConsoleInterpreter->RunCommand(Command);
        }

        zn::Console->Print(Captured.GetBuffer());
        return Captured.GetBuffer();
    }

    int ChangeLevel(lua_State* L)
    {
        const char* Name = luaL_optstring(L, 1, "");
        if (!ServerInstance) return luaL_error(L, "The local server is not available.");

        ServerInstance->ChangeLevel(Name);
        return 0;
    }

    ConFuncT ChangeLevelFunc("changeLevel", ChangeLevel, 0x1, "Makes the server load a new level.");
}

std::unique_ptr<EngineServerI> MakeEngineServer(const std::string& GameName, ServerGuiCallbackI& GuiCallback)
{
    return std::make_unique<MinimalServerT>(GameName, GuiCallback);
}

MinimalServerT::MinimalServerT(const std::string& GameName_, ServerGuiCallbackI& GuiCallback_)
    : ServerSocket(WinSockT(0x0002).GetUDPSocket(uint16_t(dlg_svPortNr.GetValueInt()))),   // the socket layer holds no state
      GameName(GameName_),
      GuiCallback(GuiCallback_)
{
    if (ServerSocket == INVALID_SOCKET) throw ServerInitFailureT("Unable to obtain UDP socket on server port.");
    ServerInstance = this;
}

MinimalServerT::~MinimalServerT()
{
    ServerInstance = nullptr;
    closesocket(ServerSocket);
}

void MinimalServerT::ChangeLevel(const std::string& NewWorldName)
{
    WorldName = NewWorldName;

    if (WorldName.empty())
    {
        GuiCallback.OnServerStateChanged("idle");
        return;
    }

    zn::Console->Print("Level changed on server.\n");
    GuiCallback.OnServerStateChanged("maploaded");
}

void MinimalServerT::Update()
{
    Timer.GetSecondsSinceLastCall();   // the frame time drives the world's thinking, once there is one

    if (WaitForInput()) ReadDatagrams();
}

bool MinimalServerT::WaitForInput()
{
    fd_set Readable;
    FD_ZERO(&Readable);
    FD_SET(ServerSocket, &Readable);

    timeval Timeout = { 0, 10000 };
    const int Result = select(ServerSocket + 1, &Readable, nullptr, nullptr, &Timeout);

    // A signal that ends a dedicated server interrupts the wait: that frame simply got no input.
    if (Result < 0 && errno != EINTR)
        zn::Console->Print(FormatString("ERROR: select() returned WSA fail code %u\n", WinSockErrorFromErrno(errno)));

    return Result > 0;
}

void MinimalServerT::ReadDatagrams()
{
    for (unsigned Nr = 0; Nr < MaxDatagramsPerFrame; Nr++)
    {
        NetDataT InData;
        try
        {
            const NetAddressT Sender = InData.Receive(ServerSocket);

            if (IsConnectionless(InData)) HandleConnectionlessPacket(InData, Sender);
            else zn::Console->Warning(FormatString("Client %s is not connected! Packet ignored!\n", Sender.ToString()));
        }
        catch (const NetDataT::WinSockAPIError& E)
        {
            if (E.Error == WSAEWOULDBLOCK) return;   // nothing more to read

            // No client is ever connected, so an unreachable port is never one of ours.
            if (E.Error == WSAEMSGSIZE)
                zn::Console->Warning(FormatString("Sv: InData.Receive() returned WSA fail code %u (WSAEMSGSIZE). Sender %s. Packet ignored.\n",
                                                  E.Error, E.Address.ToString()));
            else if (E.Error == WSAECONNRESET)
                zn::Console->Warning(FormatString("Indata.Receive() returned ECONNRESET from unknown address %s.\n", E.Address.ToString()));
            else
                zn::Console->Warning(FormatString("Sv: InData.Receive() returned WSA fail code %u. Sender %s. Packet ignored.\n",
                                                  E.Error, E.Address.ToString()));
        }
    }
}

void MinimalServerT::HandleConnectionlessPacket(NetDataT& InData, const NetAddressT& Sender)
{
    namespace Msg = zn::Msg;

    Msg::ConnectionlessHeaderT Header;
    Header.Read(InData);   // a packet too short for its header has type 0, which is unknown

    NetDataT Reply;
    Msg::WriteConnectionlessHeader(Reply, Header.PacketID);

    switch (Header.Type)
    {
        case Msg::CS0_NoOperation:
            zn::Console->Print("PCLP: Packet evaluated to NOP.\n");
            return;

        case Msg::CS0_Ping:
            zn::Console->Print("PCLP: Acknowledging inbound ping.\n");
            Msg::SC0_AckT().Write(Reply);
            break;

        case Msg::CS0_ConnectRequest:
        {
            zn::Console->Print(FormatString("PCLP: Got a connection request from %s\n", Sender.ToString()));
            Msg::CS0_ConnectRequestT Request;
            const bool NamesRead = Request.Read(InData);

            // The checks in their order; no client is ever listed, so the server is never full.
            Msg::SC0_NackT Refusal{ "Inserting human player entity failed." };   // its world holds no player yet
            std::string    Said = Refusal.Reason;
            if (WorldName.empty())
            {
                Refusal.Reason = "No world loaded on server.";
                Said           = "No world loaded.";
            }
            else if (!NamesRead)
            {
                Refusal.Reason = Said = "Bad player or model name.";
            }

            zn::Console->Print(Said + "\n");
            Refusal.Write(Reply);
            break;
        }

        case Msg::CS0_InfoRequest:
            zn::Console->Print(FormatString("PCLP: Got an information request from %s\n", Sender.ToString()));
            Msg::SC0_NackT{ "Information is not yet available!" }.Write(Reply);
            break;

        case Msg::CS0_RemoteCommand:
        {
            Msg::CS0_RemoteCommandT Request;
            const bool Complete = Request.Read(InData);
            zn::Console->Print(FormatString("Remote console command received from %s: %s\n", Sender.ToString(),
                                            Request.Command.c_str()));

            std::string Text;
            if (sv_rc_password.GetValueString().empty())
                Text = "Server rcon password not set.\n";
            else if (!Complete || Request.Password != sv_rc_password.GetValueString())
                Text = "Invalid password.\n";   // the received password is never shown

            if (Text.empty()) Text = RunRemoteCommand(Request.Command);
            else              zn::Console->Print(Text);

            Msg::SC0_RemoteReplyT{ Msg::CutText(Text) }.Write(Reply);
            break;
        }

        default:
            zn::Console->Print(FormatString("PCLP: WARNING: Unknown packet type received! Sender: %s\n", Sender.ToString()));
            return;
    }

    Answer(Reply, Sender);
}

void MinimalServerT::Answer(const NetDataT& Reply, const NetAddressT& To)
{
    try
    {
        Reply.Send(ServerSocket, To);
    }
    catch (const NetDataT::WinSockAPIError& E)
    {
        zn::Console->Warning(FormatString("PCLP: Answer failed (WSA error %u)!\n", E.Error));
    }
    catch (const NetDataT::MessageLength& E)
    {
        zn::Console->Warning(FormatString("PCLP: Answer too long (wanted %u, actual %u)!\n", E.Wanted, E.Actual));
    }
}
