#include "Server.hpp"

#include "RemoteConsole.hpp"

#include "Both/Network/Messages.hpp"
#include "Both/Network/NetData.hpp"
#include "Both/Network/WinSock.hpp"
#include "Console/ConFunc.hpp"
#include "Console/Console.hpp"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/select.h>

using zn::ServerT;
namespace Msg = zn::Msg;

zn::ServerT* zn::ServerInstance = nullptr;

namespace
{
    const uint32_t MaxDatagramsPerFrame = 20;
    const float    MinUpdateInterval    = 0.05f;   // seconds between two packets to one client

    // Five paced frames add up to 0.05 seconds only within the timer's jitter: half a frame of
    // slack lets the fifth one send, so that a client gets 20 packets a second, not 17.
    const float    UpdateIntervalSlack  = float(zn::ServerT::FrameInterval / 2.0);
    const float    ClientTimeOut        = 120.0f;
    const float    ZombieLife           = 6.0f;

    // The console function changeLevel: defined beside the server so that every program that
    // has a server has the function.
    int ChangeLevel(lua_State* L)
    {
        const std::string Name = luaL_optstring(L, 1, "");
        if (!zn::ServerInstance) return luaL_error(L, "The local server is not available.");

        // The Lua error is raised outside the handler, so that nothing of the exception is left
        // behind when it unwinds.
        std::optional<std::string> Failure;
        try
        {
            zn::ServerInstance->ChangeLevel(Name);
        }
        catch (const zn::ServerGameWorldLoaderI::LoadErrorT& E)
        {
            Failure = E.what();
        }

        if (Failure) return luaL_error(L, "%s", Failure->c_str());
        return 0;
    }

    ConFuncT ChangeLevelFunc("changeLevel", ChangeLevel, 0x1, "Makes the server load a new level.");
}

ServerT::ServerT(const std::string& GameName_, uint16_t PortNr, GuiCallbackI& GuiCallback_, ServerGameWorldLoaderI& WorldLoader_,
                 const TimerCounterT& Counter)
    : Timer(Counter),
      ServerSocket(WinSockT(0x0002).GetUDPSocket(PortNr)),   // the socket layer holds no state
      GameName(GameName_),
      GuiCallback(GuiCallback_),
      WorldLoader(WorldLoader_)
{
    if (ServerSocket == INVALID_SOCKET) throw InitFailureT("Unable to obtain UDP socket on server port.");
    ServerInstance = this;
}

ServerT::~ServerT()
{
    Clients.clear();
    World.reset();
    ServerInstance = nullptr;
    closesocket(ServerSocket);
}

void ServerT::Update(double MaxWaitSeconds)
{
    const double UntilFrame = NextFrameAt - Timer.GetSecondsSinceCtor();
    const bool   Arrived    = WaitForInput(std::clamp(std::min(MaxWaitSeconds, UntilFrame), 0.0, FrameInterval));

    // What arrives before the frame is due is handled without starting one.
    const double Now = Timer.GetSecondsSinceCtor();
    if (Now < NextFrameAt)
    {
        if (Arrived) ReadDatagrams();
        return;
    }

    // On the grid of frame times while the server keeps up; after a stall it starts afresh.
    NextFrameAt = Now - NextFrameAt < FrameInterval ? NextFrameAt + FrameInterval : Now + FrameInterval;

    const float FrameTime = std::clamp(float(Timer.GetSecondsSinceLastCall()), 0.0001f, 10.0f);
    AgeClients(FrameTime);
    if (Arrived) ReadDatagrams();

    if (World)
    {
        World->Think(FrameTime);
        for (const auto& C : Clients) C->BaseLineFrameNr = World->WriteBaseLinesForClient(C->BaseLineFrameNr, C->ReliableDatas);
    }

    SendToClients(FrameTime);
}

void ServerT::AgeClients(float FrameTime)
{
    for (uint32_t Nr = 0; Nr < Clients.size();)
    {
        ClientConnectionT& C = *Clients[Nr];
        C.TimeSinceLastMessage += FrameTime;

        if (C.State == ClientConnectionT::Zombie)
        {
            if (C.TimeSinceLastMessage > ZombieLife)
            {
                DeleteClient(Nr);
                continue;   // the last record is in this place now
            }
        }
        else if (C.TimeSinceLastMessage > ClientTimeOut)
        {
            DropClient(Nr, "Timed out!");
            C.TimeSinceLastMessage = 300.0f;   // so that the zombie goes in the next frame
        }

        Nr++;
    }
}

void ServerT::DeleteClient(uint32_t ClientNr)
{
    std::swap(Clients[ClientNr], Clients.back());
    Clients.pop_back();
}

bool ServerT::WaitForInput(double Seconds)
{
    fd_set Readable;
    FD_ZERO(&Readable);
    FD_SET(ServerSocket, &Readable);

    timeval Timeout = { 0, suseconds_t(Seconds * 1e6) };   // below a second
    const int Result = select(ServerSocket + 1, &Readable, nullptr, nullptr, &Timeout);

    // A signal that ends a dedicated server interrupts the wait: that frame simply got no input.
    if (Result < 0 && errno != EINTR)
        zn::Console->Print(FormatString("ERROR: select() returned WSA fail code %u\n", WinSockErrorFromErrno(errno)));

    return Result > 0;
}

void ServerT::ReadDatagrams()
{
    for (uint32_t Nr = 0; Nr < MaxDatagramsPerFrame; Nr++)
    {
        NetDataT    InData;
        NetAddressT Sender(0, 0, 0, 0, 0);
        try
        {
            if (!InData.ReceiveIfAny(ServerSocket, Sender)) return;   // nothing more to read
            HandlePacket(InData, Sender);
        }
        catch (const NetDataT::WinSockAPIError& E)
        {
            HandleReceiveError(E.Error, E.Address);
        }
    }
}

void ServerT::HandleReceiveError(uint32_t Error, const NetAddressT& Sender)
{
    if (Error == WSAEMSGSIZE)
    {
        zn::Console->Warning(FormatString("Sv: InData.Receive() returned WSA fail code %u (WSAEMSGSIZE). Sender %s. Packet ignored.\n",
                                          Error, Sender.ToString()));
        return;
    }

    if (Error != WSAECONNRESET)
    {
        zn::Console->Warning(FormatString("Sv: InData.Receive() returned WSA fail code %u. Sender %s. Packet ignored.\n", Error,
                                          Sender.ToString()));
        return;
    }

    // A packet of ours reached a closed port: that client is gone.
    for (uint32_t Nr = 0; Nr < Clients.size(); Nr++)
    {
        if (!(Clients[Nr]->ClientAddress == Sender)) continue;

        if (Clients[Nr]->State != ClientConnectionT::Zombie) DropClient(Nr, "ICMP message: client port unreachable!");
        DeleteClient(Nr);
        return;
    }

    zn::Console->Warning(FormatString("Indata.Receive() returned ECONNRESET from unknown address %s.\n", Sender.ToString()));
}

void ServerT::HandlePacket(NetDataT& InData, const NetAddressT& Sender)
{
    if (IsConnectionless(InData))
    {
        HandleConnectionlessPacket(InData, Sender);
        return;
    }

    // Only the listed client's own address and port speak for it.
    for (uint32_t Nr = 0; Nr < Clients.size(); Nr++)
    {
        ClientConnectionT& C = *Clients[Nr];
        if (!(C.ClientAddress == Sender)) continue;
        if (C.State == ClientConnectionT::Zombie) return;   // ignored until the record goes

        C.TimeSinceLastMessage = 0.0f;
        C.GameProtocol.ProcessIncomingMessage(InData, [this, Nr](NetDataT& Msgs, uint32_t SequenceNr)
                                              { HandleInGameMessages(Nr, Msgs, SequenceNr); });
        return;
    }

    zn::Console->Warning(FormatString("Client %s is not connected! Packet ignored!\n", Sender.ToString()));
}

void ServerT::SendToClients(float FrameTime)
{
    for (uint32_t Nr = 0; Nr < Clients.size(); Nr++)
    {
        ClientConnectionT& C = *Clients[Nr];

        // A frame is computed only when it is sent. The ring of PVS lists still advances in every
        // frame, so that its lists stay in step with the frame numbers; the list of a frame that
        // was never sent stays empty, as the client can never acknowledge that frame.
        const bool HasFrame = World && C.State != ClientConnectionT::Zombie;
        C.TimeSinceLastUpdate += FrameTime;
        if (C.TimeSinceLastUpdate < MinUpdateInterval - UpdateIntervalSlack)
        {
            if (HasFrame) World->SkipFrameForClient(C.PVSLists, C.CurrentPVSIndex);
            continue;
        }

        NetDataT OutData;
        if (HasFrame) World->WriteFrameForClient(C.EntityID, C.LastKnownFrameReceived, C.PVSLists, C.CurrentPVSIndex, OutData);

        try
        {
            C.GameProtocol.GetTransmitData(C.ReliableDatas, OutData.Data).Send(ServerSocket, C.ClientAddress);
        }
        catch (const GameProtocol1T::MaxMsgSizeExceeded&)
        {
            zn::Console->Warning(FormatString("(ClientNr==%u, EntityID==%u) caught a GameProtocol1T::MaxMsgSizeExceeded exception!",
                                              Nr, C.EntityID));
        }
        catch (const NetDataT::WinSockAPIError& E)
        {
            zn::Console->Warning(FormatString("caught a NetDataT::WinSockAPIError exception (error %u)!", E.Error));
        }
        catch (const NetDataT::MessageLength& E)
        {
            zn::Console->Warning(FormatString("caught a NetDataT::MessageLength exception (wanted %u, actual %u)!", E.Wanted, E.Actual));
        }

        // Sent or lost: the queued reliable messages are handed over either way.
        C.ReliableDatas.Clear();
        C.TimeSinceLastUpdate = 0.0f;
    }
}

void ServerT::DropClient(uint32_t ClientNr, const char* Reason)
{
    ClientConnectionT& C = *Clients[ClientNr];

    QueueForAll(Msg::ToBytes(Msg::SC1_ClientLeftT{ C.EntityID, Reason }));
    zn::Console->Print(FormatString("Dropped client %u (EntityID %u, PlayerName '%s'). Reason: %s\n", ClientNr, C.EntityID,
                                    C.PlayerName.c_str(), Reason));

    if (World && C.HasEntity) World->RemovePlayerEntity(C.EntityID);
    C.HasEntity            = false;
    C.State                = ClientConnectionT::Zombie;
    C.TimeSinceLastMessage = 0.0f;
}

void ServerT::QueueForAll(const ArrayT<char>& Message)
{
    for (const auto& C : Clients) C->ReliableDatas.PushBack(Message);
}

void ServerT::QueueChat(const ArrayT<char>& Message)
{
    for (const auto& C : Clients)
    {
        if (C->State == ClientConnectionT::Zombie) continue;

        uint64_t Backlog = C->GameProtocol.GetUnacknowledgedReliableSize();
        for (unsigned long i = 0; i < C->ReliableDatas.Size(); i++) Backlog += C->ReliableDatas[i].Size();

        if (Backlog <= MaxChatBacklog) C->ReliableDatas.PushBack(Message);
    }
}

void ServerT::ChangeLevel(const std::string& NewWorldName)
{
    if (NewWorldName.empty())
    {
        for (const auto& C : Clients)
        {
            if (C->State == ClientConnectionT::Zombie) continue;
            C->ReliableDatas.PushBack(Msg::ToBytes(Msg::SC1_ClientLeftT{ C->EntityID, "Server has been stopped (map unloaded)." }));
            C->TimeSinceLastMessage = 0.0f;
            C->HasEntity            = false;
            C->State                = ClientConnectionT::Zombie;
        }

        World.reset();
        WorldName.clear();
        GuiCallback.OnServerStateChanged("idle");
        return;
    }

    // The old world stays until the new one has loaded.
    const std::string FileName = "Games/" + GameName + "/Worlds/" + NewWorldName + ".zw";
    std::unique_ptr<ServerGameWorldI> NewGameWorld = WorldLoader.LoadWorld(FileName);

    World.reset();
    World     = std::make_unique<ServerWorldT>(FileName.c_str(), std::move(NewGameWorld));
    WorldName = NewWorldName;

    for (uint32_t Nr = 0; Nr < Clients.size(); Nr++)
    {
        ClientConnectionT& C = *Clients[Nr];
        if (C.State == ClientConnectionT::Zombie) continue;

        C.HasEntity = false;   // its old entity went with the old world
        const uint32_t EntityID = World->AddPlayerEntity(C.PlayerName.c_str(), C.ModelName.c_str(), Nr);

        // A refused client hears of it under its old entity's ID, which is the one it knows.
        if (EntityID == ServerWorldT::NoEntity)
        {
            DropClient(Nr, "Inserting client entity failed.");
            continue;
        }

        C.ResetForWorld(EntityID);
        C.ReliableDatas.PushBack(Msg::ToBytes(Msg::SC1_WorldInfoT{ GameName, WorldName, EntityID }));
    }

    zn::Console->Print("Level changed on server.\n");
    GuiCallback.OnServerStateChanged("maploaded");
}

void ServerT::HandleConnectionlessPacket(NetDataT& InData, const NetAddressT& Sender)
{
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
            HandleConnectRequest(InData, Sender, Reply);
            break;

        case Msg::CS0_InfoRequest:
            zn::Console->Print(FormatString("PCLP: Got an information request from %s\n", Sender.ToString()));
            Msg::SC0_NackT{ "Information is not yet available!" }.Write(Reply);
            break;

        case Msg::CS0_RemoteCommand:
            HandleRemoteCommand(InData, Sender, Reply);
            break;

        default:
            zn::Console->Print(FormatString("PCLP: WARNING: Unknown packet type received! Sender: %s\n", Sender.ToString()));
            return;
    }

    Answer(Reply, Sender);
}

void ServerT::HandleConnectRequest(NetDataT& InData, const NetAddressT& Sender, NetDataT& Reply)
{
    zn::Console->Print(FormatString("PCLP: Got a connection request from %s\n", Sender.ToString()));

    Msg::CS0_ConnectRequestT Request;
    const bool NamesRead = Request.Read(InData);

    const auto Refuse = [&Reply](const char* Said, const char* Reason)
    {
        zn::Console->Print(std::string(Said) + "\n");
        Msg::SC0_NackT{ Reason }.Write(Reply);
    };

    const bool Listed = std::any_of(Clients.begin(), Clients.end(), [&Sender](const auto& C) { return C->ClientAddress == Sender; });

    if (!World)                          return Refuse("No world loaded.", "No world loaded on server.");
    if (Listed)                          return Refuse("Already listed.", "Already listed. Wait for timeout and try again.");
    if (Clients.size() >= MaxClients)    return Refuse("Server is full.", "Server is full.");
    if (!NamesRead)                      return Refuse("Bad player or model name.", "Bad player or model name.");

    const uint32_t ClientNr = uint32_t(Clients.size());
    const uint32_t EntityID = World->AddPlayerEntity(Request.PlayerName.c_str(), Request.ModelName.c_str(), ClientNr);
    if (EntityID == ServerWorldT::NoEntity)
        return Refuse("Inserting human player entity failed.", "Inserting human player entity failed.");

    Clients.push_back(std::make_unique<ClientConnectionT>(Sender, Request.PlayerName, Request.ModelName));
    ClientConnectionT& C = *Clients.back();
    C.ResetForWorld(EntityID);

    Msg::SC0_ConnectAckT{ GameName }.Write(Reply);
    zn::Console->Print(Request.PlayerName + " joined.\n");
    C.ReliableDatas.PushBack(Msg::ToBytes(Msg::SC1_WorldInfoT{ GameName, WorldName, EntityID }));
}

void ServerT::HandleRemoteCommand(NetDataT& InData, const NetAddressT& Sender, NetDataT& Reply)
{
    Msg::CS0_RemoteCommandT Request;
    const bool Complete = Request.Read(InData);
    zn::Console->Print(FormatString("Remote console command received from %s: %s\n", Sender.ToString(), Request.Command.c_str()));

    Msg::SC0_RemoteReplyT{ Msg::CutText(AnswerRemoteCommand(Complete, Request.Password, Request.Command)) }.Write(Reply);
}

void ServerT::Answer(const NetDataT& Reply, const NetAddressT& To)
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

void ServerT::HandleInGameMessages(uint32_t ClientNr, NetDataT& InData, uint32_t LastIncomingSequenceNr)
{
    ClientConnectionT& C = *Clients[ClientNr];

    while (!InData.ReadOfl && InData.ReadPos < InData.Data.Size())
    {
        const uint8_t Type = uint8_t(InData.ReadByte());

        switch (Type)
        {
            case Msg::CS1_PlayerCmd:
            {
                Msg::CS1_PlayerCmdT Cmd;
                if (!Cmd.Read(InData)) return;
                if (C.State == ClientConnectionT::Normal && World)
                    World->ProcessPlayerCommand(C.EntityID, Cmd.ToCommand(LastIncomingSequenceNr));
                break;
            }

            case Msg::CS1_Quit:
                DropClient(ClientNr, "He/She left the game.");
                return;

            case Msg::CS1_Chat:
            {
                Msg::CS1_ChatT Chat;
                if (!Chat.Read(InData))
                {
                    zn::Console->Print(FormatString("Bad say message from: %s\n", C.PlayerName.c_str()));
                    break;
                }
                QueueChat(Msg::ToBytes(Msg::SC1_ChatTextT{ Msg::CutText(C.PlayerName + ": " + Chat.Text) }));
                break;
            }

            case Msg::CS1_WorldInfoReceived:
            {
                Msg::CS1_WorldInfoReceivedT Ack;
                if (!Ack.Read(InData) || Ack.WorldName.empty())
                {
                    DropClient(ClientNr, "Failure on world change!");
                    return;
                }
                if (Ack.WorldName == WorldName) C.State = ClientConnectionT::Normal;   // an older world's name is ignored
                break;
            }

            case Msg::CS1_FrameAck:
            {
                Msg::CS1_FrameAckT Ack;
                if (!Ack.Read(InData)) return;
                C.LastKnownFrameReceived = Ack.FrameNr;
                break;
            }

            default:
                zn::Console->Print(FormatString("WARNING: Unknown in-game message type '%3u' received!\n", unsigned(Type)));
                zn::Console->Print(FormatString("         Sender: %s\n", C.PlayerName.c_str()));
                return;
        }
    }
}
