/*
 * Opens a UDP socket and sends one connection request from the constructor, then reads the answers
 * in Update, frame by frame, against a countdown. A datagram passes three tests before its type
 * counts: it is connectionless, it comes from the server's address, and it carries this attempt's
 * packet ID. The outcome is written to NextState, and the client swaps the state object at its
 * next call.
 */
#include "ClientStateConnecting.hpp"

#include "Client.hpp"

#include "Both/Network/Messages.hpp"
#include "Both/Network/NetData.hpp"
#include "Both/Network/WinSock.hpp"
#include "Console/ConVar.hpp"
#include "Console/Console.hpp"

using zn::ClientStateConnectingT;
namespace Msg = zn::Msg;

namespace
{
    // Bounds the reading per frame, so a flood of datagrams cannot keep Update in its loop.
    const uint32_t MaxDatagramsPerFrame = 20;
}

ClientStateConnectingT::ClientStateConnectingT(ClientT& Client_)
    : Client(Client_),
      PacketID(Client_.PacketIDCount++)
{
    Client.CloseSocket();   // a socket of an earlier connection is never left open
    Client.Socket = WinSockT(0x0002).GetUDPSocket(uint16_t(Client.Settings.PortNr.GetValueInt()));
    if (Client.Socket == INVALID_SOCKET)
    {
        zn::Console->Print("Could not obtain a client socket.\n");
        // The constructor still completes: this state exists until the client's next call replaces
        // it with idle. The failed sends below end the same way, and idle then closes their
        // socket.
        Client.NextState = Idle;
        return;
    }

    NetDataT Request;
    Msg::WriteConnectionlessHeader(Request, PacketID);
    Msg::CS0_ConnectRequestT{ Client.Settings.PlayerName.GetValueString(), Client.Settings.ModelName.GetValueString() }.Write(Request);

    try
    {
        // Sent once and not repeated: if the datagram gets lost, the attempt ends with the
        // countdown.
        Request.Send(Client.Socket, Client.ServerAddress);
    }
    catch (const NetDataT::WinSockAPIError&)
    {
        zn::Console->Print("Couldn't send connection request.\n");
        Client.NextState = Idle;
        return;
    }
    catch (const NetDataT::MessageLength&)
    {
        zn::Console->Print("Couldn't send connection request.\n");
        Client.NextState = Idle;
        return;
    }

    zn::Console->Print(FormatString("OK\n\nConnecting to %s\n(timeout 8.0 seconds)...\n\n", Client.ServerAddress.ToString()));
}

void ClientStateConnectingT::Warn(const char* Kind, const NetAddressT& Sender, const std::string& Line)
{
    Warnings.Print(Kind, Sender, Clock, Line, true);
}

void ClientStateConnectingT::Update(float FrameTime)
{
    // Without a socket the state has already given up (and said so); there is nothing to read.
    if (Client.Socket == INVALID_SOCKET) return;
    Clock += FrameTime;

    for (uint32_t Nr = 0; Nr < MaxDatagramsPerFrame; Nr++)
    {
        NetDataT InData;
        try
        {
            const NetAddressT Sender = InData.Receive(Client.Socket);

            if (!IsConnectionless(InData))
            {
                Warn("ingame", Sender, "Ignoring in-game network message in \"connecting\" state!\n");
                continue;
            }

            HandleConnectionlessReply(InData, Sender);
            // Leaves before the countdown below, which could otherwise turn an acceptance into
            // idle: with 0.01 s left and a frame of 0.02 s, TimeLeft would fall to -0.01. After an
            // acceptance, datagrams not yet read stay in the socket for the in-game state.
            if (Client.NextState != GetStateID()) return;
        }
        catch (const NetDataT::WinSockAPIError& E)
        {
            // An empty socket is reported as this error and is the normal end of the loop; other
            // errors use up one of the 20 turns.
            if (E.Error == WSAEWOULDBLOCK) break;

            const char* Name = E.Error == WSAEMSGSIZE ? " (WSAEMSGSIZE)" : E.Error == WSAECONNRESET ? " (WSAECONNRESET)" : "";
            Warn("receive", E.Address, FormatString("Connecting: InData.Receive() returned WSA fail code %u%s. Packet ignored.\n", E.Error, Name));
        }
    }

    TimeLeft -= FrameTime;
    if (TimeLeft <= 0.0f)
    {
        zn::Console->Print("No server response. Please try again later.\n");
        TimeLeft         = 0.0f;
        Client.NextState = Idle;
    }
}

void ClientStateConnectingT::HandleConnectionlessReply(NetDataT& InData, const NetAddressT& Sender)
{
    if (!(Sender == Client.ServerAddress))
    {
        // ToString shares one buffer, so the two addresses are taken one after the other.
        const std::string From = Sender.ToString();
        Warn("stranger", Sender, "Received a packet from " + From + " while connecting to " + Client.ServerAddress.ToString() + "\n");
        return;
    }

    Msg::ConnectionlessHeaderT Header;
    Header.Read(InData);   // a short reply has type 0, which is unexpected

    // If attempt 4 timed out and attempt 5 is waiting, a late acceptance with ID 4 stops here.
    if (Header.PacketID != PacketID)
    {
        Warn("packetid", Sender, FormatString("Expected incoming packet ID %lu, got %lu.\n", (unsigned long)PacketID,
                                              (unsigned long)Header.PacketID));
        return;
    }

    switch (Header.Type)
    {
        case Msg::SC0_Ack:
            // The socket and the server address stay as they are; the in-game state goes on with
            // them.
            Client.NextState = InGame;   // the game name in the body is not used
            return;

        case Msg::SC0_Nack:
        {
            Msg::SC0_NackT Nack;
            if (!Nack.Read(InData)) Nack.Reason.clear();   // empty when missing
            zn::Console->Warning(FormatString("Connection denied. Reason: %s\n", Nack.Reason.c_str()));
            Client.NextState = Idle;
            return;
        }

        default:
            Warn("unexpected", Sender, "Received unexpected message type while connecting.\n");
            return;
    }
}
