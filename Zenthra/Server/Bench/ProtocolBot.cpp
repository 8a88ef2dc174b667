/*
 * Plays one client against a server on loopback, over a UDP socket of its own. TryJoin and Frame
 * both drain the socket through Receive; an acknowledged join sets Joined, and from then on
 * in-game datagrams pass through Protocol to ReadMessages. That queues answers in Reliable and
 * FramesToAck, which the next Frame sends and empties.
 */
#include "ProtocolBot.hpp"

#include "Both/Network/Messages.hpp"
#include "Both/Network/WinSock.hpp"

#include <stdexcept>

using zn::Bench::ProtocolBotT;
namespace Msg = zn::Msg;

namespace
{
    const uint32_t WalkForward = 0x1;   // the key bit of the up arrow
    // 65536 / 160 is about 410 frames for a full turn, or 3.3 seconds at 125 frames per second.
    const uint16_t TurnPerFrame = 160;  // a circle in about three seconds at 125 frames per second
}

ProtocolBotT::ProtocolBotT(uint16_t ServerPort_, std::string PlayerName_)
    : Socket(WinSockT(0x0002).GetUDPSocket(0)), ServerPort(ServerPort_), PlayerName(std::move(PlayerName_))
{
    // A constructor that throws runs no destructor, so closesocket never sees the invalid handle.
    if (Socket == INVALID_SOCKET) throw std::runtime_error("no UDP socket for a bot");
}

ProtocolBotT::~ProtocolBotT()
{
    closesocket(Socket);
}

void ProtocolBotT::Send(const NetDataT& Out)
{
    try
    {
        Out.Send(Socket, NetAddressT(127, 0, 0, 1, ServerPort));
        // Reached only when the send did not throw, so a datagram that failed is not counted.
        Counts.BytesOut += Out.Data.Size();
    }
    catch (const NetDataT::WinSockAPIError&) {}   // the server will hear the next one
    catch (const NetDataT::MessageLength&) {}
}

bool ProtocolBotT::TryJoin()
{
    if (!Joined)
    {
        NetDataT Out;
        Msg::WriteConnectionlessHeader(Out, 1);
        Msg::CS0_ConnectRequestT{ PlayerName, "Trooper" }.Write(Out);
        Send(Out);
    }
    Receive();
    return Joined;
}

void ProtocolBotT::Frame(float FrameTime, bool Walking)
{
    // Reading first lets this packet acknowledge the frames that have just arrived.
    Receive();
    if (!Joined) return;

    NetDataT Unreliable;
    Msg::CS1_PlayerCmdT{ FrameTime, Walking ? WalkForward : 0u, Walking ? TurnPerFrame : uint16_t(0), 0 }.Write(Unreliable);
    for (unsigned long i = 0; i < FramesToAck.Size(); i++) Msg::CS1_FrameAckT{ FramesToAck[i] }.Write(Unreliable);
    FramesToAck.Overwrite();

    try
    {
        Send(Protocol.GetTransmitData(Reliable, Unreliable.Data));
    }
    catch (const GameProtocol1T::MaxMsgSizeExceeded&) {}
    Reliable.Overwrite();
}

void ProtocolBotT::Receive()
{
    NetDataT    In;
    NetAddressT From(0, 0, 0, 0, 0);
    for (;;)
    {
        try
        {
            if (!In.ReceiveIfAny(Socket, From)) return;
        }
        catch (const NetDataT::WinSockAPIError&)
        {
            continue;   // a report of the network, not a datagram
        }
        Counts.BytesIn += In.Data.Size();

        if (IsConnectionless(In))
        {
            Msg::ConnectionlessHeaderT Header;
            if (Header.Read(In) && Header.Type == Msg::SC0_Ack) Joined = true;
            continue;
        }
        // An in-game datagram that overtakes the acknowledgement of the join is dropped, though
        // its bytes are already counted.
        if (Joined) Protocol.ProcessIncomingMessage(In, [this](NetDataT& M, uint32_t) { ReadMessages(M); });
    }
}

void ProtocolBotT::ReadMessages(NetDataT& In)
{
    // Nothing but the type byte separates messages, so even those the bot has no use for are read
    // in full to find where the next one begins. An unknown type or a failed read gives up the
    // rest of the data.
    while (!In.ReadOfl && In.ReadPos < In.Data.Size())
    {
        switch (uint8_t(In.ReadByte()))
        {
            case Msg::SC1_WorldInfo:
            {
                Msg::SC1_WorldInfoT Info;
                if (!Info.Read(In)) return;
                Reliable.PushBack(Msg::ToBytes(Msg::CS1_WorldInfoReceivedT{ Info.WorldName }));
                break;
            }
            case Msg::SC1_EntityBaseLine: { Msg::SC1_EntityBaseLineT B; if (!B.Read(In)) return; break; }
            case Msg::SC1_ServerFrame:
            {
                Msg::SC1_ServerFrameT F;
                if (!F.Read(In)) return;
                Counts.Frames++;
                if (F.DeltaFrameNr == 0) Counts.FullFrames++;
                Counts.LastFrameNr = F.ServerFrameNr;
                FramesToAck.PushBack(F.ServerFrameNr);
                break;
            }
            case Msg::SC1_EntityDelta:    { Msg::SC1_EntityDeltaT D; if (!D.Read(In)) return; break; }
            case Msg::SC1_ClientLeft:     { Msg::SC1_ClientLeftT L; if (!L.Read(In)) return; break; }
            case Msg::SC1_ChatText:       { Msg::SC1_ChatTextT C; if (!C.Read(In)) return; break; }
            default: return;
        }
    }
}
