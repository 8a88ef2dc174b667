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
    const double   FrameTimeTolerance   = 1e-5;   // seconds
    const float    ClientTimeOut        = 120.0f;
    const float    ZombieLife           = 6.0f;

    // The first MaxLength bytes of Name, without a UTF-8 sequence cut in two.
    std::string CutName(const std::string& Name, std::size_t MaxLength)
    {
        if (Name.size() <= MaxLength) return Name;

        std::size_t Length = MaxLength;
        while (Length > 0 && (static_cast<unsigned char>(Name[Length]) & 0xC0) == 0x80) Length--;
        return Name.substr(0, Length);
    }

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
    // Ending with SIGINT, SIGTERM or quit alike: every client hears that the server is gone,
    // rather than waiting for packets that never come.
    for (uint32_t Nr = 0; Nr < Clients.size(); Nr++)
    {
        if (Clients[Nr]->State == ClientConnectionT::Zombie) continue;
        DropClient(Nr, "Server shut down.");
        SendFarewell(*Clients[Nr], "Server shut down.");
    }

    Clients.clear();
    World.reset();
    ServerInstance = nullptr;
    closesocket(ServerSocket);
}

void ServerT::Update(double MaxWaitSeconds)
{
    // A frame is due a hair before its time on the grid: a wait rounded to whole microseconds,
    // or a sum of frame intervals rounded in the last bit, must not cost a frame or a second wait.
    const double DueAt      = NextFrameAt - FrameTimeTolerance;
    const double UntilFrame = DueAt - Timer.GetSecondsSinceCtor();
    const double Wait       = std::clamp(std::min(MaxWaitSeconds, UntilFrame), 0.0, FrameInterval);

    // The first input between two frames is handled at once, so that a quiet server answers a
    // ping without delay. Once the socket was read empty, the rest waits for the frame, where the
    // commands take effect anyway: a stream of packets costs a wake-up a frame, not one a packet.
    const bool MayHaveInput = WatchInput ? WaitForInput(Wait) : (Sleep(Wait), true);

    const double Now = Timer.GetSecondsSinceCtor();
    if (Now < DueAt)
    {
        if (WatchInput && MayHaveInput) WatchInput = !ReadDatagrams();
        return;
    }

    // On the grid of frame times while the server keeps up; after a stall it starts afresh.
    NextFrameAt = Now - NextFrameAt < FrameInterval ? NextFrameAt + FrameInterval : Now + FrameInterval;

    const float FrameTime = std::clamp(float(Timer.GetSecondsSinceLastCall()), 0.0001f, 10.0f);
    AgeClients(FrameTime);
    if (MayHaveInput) ReadDatagrams();
    WatchInput = true;   // what is left, or comes next, is read as soon as it is there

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
        C.CommandBudget.Refill(FrameTime);

        if (C.State == ClientConnectionT::Zombie)
        {
            if (C.TimeSinceLastMessage > ZombieLife)
            {
                DeleteClient(Nr);
                continue;   // the last record is in this place now
            }
        }
        else if (C.TimeSinceLastMessage > ClientTimeOut ||
                 (C.State == ClientConnectionT::WaitingForWorldAck && !C.HeardSinceWorldReset &&
                  C.PacketsSinceWorldReset >= WorldAckTimeOutPackets))
        {
            // Also a client that never said a word in its world (a flood of connection requests
            // from addresses that never answer): it holds no slot for long.
            DropClient(Nr, "Timed out!");
            SendFarewell(C, "Timed out!");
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

void ServerT::SendFarewell(ClientConnectionT& C, const char* Reason)
{
    // The record goes before any acknowledgement could come back, so the reliable stream cannot
    // carry this word: the client's own SC1_ClientLeft travels unreliably, twice against a loss
    // (the client stops reading at the first). The second packet never carries a resent reliable
    // part, so the message always fits.
    const ArrayT<char> Left = Msg::ToBytes(Msg::SC1_ClientLeftT{ C.EntityID, Reason });

    for (int Copy = 0; Copy < 2; Copy++)
    {
        try
        {
            C.GameProtocol.GetTransmitData(ArrayT<ArrayT<char>>(), Left).Send(ServerSocket, C.ClientAddress);
        }
        catch (const NetDataT::WinSockAPIError&) {}   // the client times out by itself
        catch (const NetDataT::MessageLength&) {}
    }
    C.ReliableDatas.Clear();
}

void ServerT::Report(const char* Kind, const NetAddressT& Sender, const std::string& Line, bool AsWarning)
{
    Warnings.Print(Kind, Sender, Now(), Line, AsWarning);
}

bool ServerT::WaitForInput(double Seconds) const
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

void ServerT::Sleep(double Seconds)
{
    // Interrupted by a signal as the wait for input is.
    timeval Timeout = { 0, suseconds_t(Seconds * 1e6) };   // below a second
    if (Seconds > 0.0) select(0, nullptr, nullptr, nullptr, &Timeout);
}

bool ServerT::ReadDatagrams()
{
    NetDataT InData;   // one buffer for all of them: a datagram costs no allocation
    for (uint32_t Nr = 0; Nr < MaxDatagramsPerFrame; Nr++)
    {
        NetAddressT Sender(0, 0, 0, 0, 0);
        try
        {
            if (!InData.ReceiveIfAny(ServerSocket, Sender)) return true;   // nothing more to read
            HandlePacket(InData, Sender);
        }
        catch (const NetDataT::WinSockAPIError& E)
        {
            HandleReceiveError(E.Error, E.Address);
        }
    }
    return false;
}

void ServerT::HandleReceiveError(uint32_t Error, const NetAddressT& Sender)
{
    if (Error == WSAEMSGSIZE)
    {
        Report("msgsize", Sender,
               FormatString("Sv: InData.Receive() returned WSA fail code %u (WSAEMSGSIZE). Sender %s. Packet ignored.\n", Error,
                            Sender.ToString()), true);
        return;
    }

    if (Error != WSAECONNRESET)
    {
        Report("receive", Sender,
               FormatString("Sv: InData.Receive() returned WSA fail code %u. Sender %s. Packet ignored.\n", Error, Sender.ToString()),
               true);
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

    Report("reset", Sender, FormatString("Indata.Receive() returned ECONNRESET from unknown address %s.\n", Sender.ToString()), true);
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

        // Only an accepted packet shows that the client is there: late, duplicate and forged ones
        // (a sequence number far ahead) do not keep a record alive.
        const uint32_t LastAccepted = C.GameProtocol.GetLastIncomingSequenceNr();
        C.GameProtocol.ProcessIncomingMessage(InData, [this, Nr](NetDataT& Msgs, uint32_t SequenceNr)
                                              { HandleInGameMessages(Nr, Msgs, SequenceNr); });
        if (C.GameProtocol.GetLastIncomingSequenceNr() != LastAccepted)
        {
            C.TimeSinceLastMessage = 0.0f;
            C.HeardSinceWorldReset = true;
        }
        return;
    }

    Report("notconnected", Sender, FormatString("Client %s is not connected! Packet ignored!\n", Sender.ToString()), true);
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
        // A client's address may be one that nothing can be sent to (a forged request): it would
        // cost a line per packet.
        catch (const GameProtocol1T::MaxMsgSizeExceeded&)
        {
            Report("sendsize", C.ClientAddress,
                   FormatString("(ClientNr==%u, EntityID==%u) caught a GameProtocol1T::MaxMsgSizeExceeded exception!\n", Nr, C.EntityID),
                   true);
        }
        catch (const NetDataT::WinSockAPIError& E)
        {
            Report("send", C.ClientAddress, FormatString("caught a NetDataT::WinSockAPIError exception (error %u)!\n", E.Error), true);
        }
        catch (const NetDataT::MessageLength& E)
        {
            Report("sendlength", C.ClientAddress,
                   FormatString("caught a NetDataT::MessageLength exception (wanted %u, actual %u)!\n", E.Wanted, E.Actual), true);
        }

        // Sent or lost: the queued reliable messages are handed over either way.
        C.ReliableDatas.Clear();
        C.PacketsSinceWorldReset++;
        C.TimeSinceLastUpdate = 0.0f;
    }
}

void ServerT::DropClient(uint32_t ClientNr, const char* Reason)
{
    ClientConnectionT& C = *Clients[ClientNr];

    QueueForAll(Msg::ToBytes(Msg::SC1_ClientLeftT{ C.EntityID, Reason }));
    zn::Console->Print(FormatString("Dropped client %u (EntityID %u, PlayerName '", ClientNr, C.EntityID) + C.PlayerName +
                       "'). Reason: " + Reason + "\n");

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
            Report("nop", Sender, "PCLP: Packet evaluated to NOP.\n");
            return;

        case Msg::CS0_Ping:
            Report("ping", Sender, "PCLP: Acknowledging inbound ping.\n");
            Msg::SC0_AckT().Write(Reply);
            break;

        case Msg::CS0_ConnectRequest:
            // A flood of requests from one host takes no more than a few slots, and only for the
            // short time in which it fails to answer; a real client answers at once.
            if (CountUnheardRecords(Sender) >= MaxUnheardPerHost)
            {
                Report("connectlimit", Sender, FormatString("PCLP: Too many connection requests from %s. Ignored.\n", Sender.ToString()));
                return;
            }
            HandleConnectRequest(InData, Sender, Reply);
            break;

        case Msg::CS0_InfoRequest:
            Report("info", Sender, FormatString("PCLP: Got an information request from %s\n", Sender.ToString()));
            Msg::SC0_NackT{ "Information is not yet available!" }.Write(Reply);
            break;

        case Msg::CS0_RemoteCommand:
            if (!HandleRemoteCommand(InData, Sender, Reply)) return;
            break;

        default:
            Report("unknown", Sender, FormatString("PCLP: WARNING: Unknown packet type received! Sender: %s\n", Sender.ToString()));
            return;
    }

    Answer(Reply, Sender);
}

uint32_t ServerT::CountUnheardRecords(const NetAddressT& Host) const
{
    return uint32_t(std::count_if(Clients.begin(), Clients.end(), [&Host](const auto& C) {
        return HostOf(C->ClientAddress) == HostOf(Host) && C->State == ClientConnectionT::WaitingForWorldAck && !C->HeardSinceWorldReset;
    }));
}

void ServerT::HandleConnectRequest(NetDataT& InData, const NetAddressT& Sender, NetDataT& Reply)
{
    const std::string Got = FormatString("PCLP: Got a connection request from %s\n", Sender.ToString());

    Msg::CS0_ConnectRequestT Request;
    const bool NamesRead = Request.Read(InData);
    Request.PlayerName   = CutName(Request.PlayerName, MaxPlayerNameLength);

    // Any host can ask again and again, and be refused again and again: the request and its
    // refusal are one line of the log, limited per reason and host.
    const auto Refuse = [&](const char* Said, const char* Reason)
    {
        Report(Said, Sender, Got + Said + "\n");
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
    zn::Console->Print(Got + Request.PlayerName + " joined.\n");
    C.ReliableDatas.PushBack(Msg::ToBytes(Msg::SC1_WorldInfoT{ GameName, WorldName, EntityID }));
}

bool ServerT::HandleRemoteCommand(NetDataT& InData, const NetAddressT& Sender, NetDataT& Reply)
{
    // After a few wrong passwords a host gets one try a second, and the log one line a minute:
    // guessing becomes hopeless and costs the log nothing. Tries beyond that are not answered.
    if (!RemoteConsoleTries.MayTry(Sender, Now()))
    {
        RemoteConsoleLog.Print("limited", Sender, Now(),
                               FormatString("Remote console: too many wrong passwords from %s; it may try once a second.\n",
                                            Sender.ToString()),
                               true);
        return false;
    }

    Msg::CS0_RemoteCommandT Request;
    const bool              Complete = Request.Read(InData);
    const std::string       Received = std::string("Remote console command received from ") + Sender.ToString() + ": " + Request.Command + "\n";

    std::string Answer;
    switch (CheckRemoteAccess(Complete, Request.Password))
    {
        case RemoteAccessT::Granted:
            RemoteConsoleTries.Forget(Sender);
            zn::Console->Print(Received);
            Answer = RunRemoteCommand(Request.Command);
            break;

        case RemoteAccessT::NoPasswordSet:
            Answer = "Server rcon password not set.\n";
            Report("rcon", Sender, Received + Answer);
            break;

        case RemoteAccessT::Refused:
        {
            RemoteConsoleTries.Charge(Sender, Now());
            Answer = "Invalid password.\n";   // the received password is never shown
            RemoteConsoleLog.Print("refused", Sender, Now(), Received + Answer);
            break;
        }
    }

    Msg::SC0_RemoteReplyT{ Msg::CutText(Answer) }.Write(Reply);
    return true;
}

void ServerT::Answer(const NetDataT& Reply, const NetAddressT& To)
{
    try
    {
        Reply.Send(ServerSocket, To);
    }
    catch (const NetDataT::WinSockAPIError& E)
    {
        Report("answer", To, FormatString("PCLP: Answer failed (WSA error %u)!\n", E.Error), true);   // a forged sender each time
    }
    catch (const NetDataT::MessageLength& E)
    {
        Report("answer", To, FormatString("PCLP: Answer too long (wanted %u, actual %u)!\n", E.Wanted, E.Actual), true);
    }
}

void ServerT::HandleInGameMessages(uint32_t ClientNr, NetDataT& InData, uint32_t LastIncomingSequenceNr)
{
    ClientConnectionT& C            = *Clients[ClientNr];
    uint32_t           NrOfCommands = 0;

    while (!InData.ReadOfl && InData.ReadPos < InData.Data.Size())
    {
        const uint8_t Type = uint8_t(InData.ReadByte());

        switch (Type)
        {
            case Msg::CS1_PlayerCmd:
            {
                Msg::CS1_PlayerCmdT Cmd;
                if (!Cmd.Read(InData)) return;

                // A client moves no faster than real time: commands beyond the packet's few and
                // beyond the time budget are read and dropped.
                if (++NrOfCommands > MaxCommandsPerPacket) break;
                if (C.State == ClientConnectionT::Normal && World && C.CommandBudget.Take(Cmd.FrameTime))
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
                    Report("badsay", C.ClientAddress, "Bad say message from: " + C.PlayerName + "\n");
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
                Report("ingametype", C.ClientAddress,
                       FormatString("WARNING: Unknown in-game message type '%3u' received!\n", unsigned(Type)) +
                           "         Sender: " + C.PlayerName + "\n");
                return;
        }
    }
}
