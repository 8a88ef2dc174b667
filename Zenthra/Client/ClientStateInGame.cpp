#include "ClientStateInGame.hpp"

#include "Client.hpp"

#include "Both/Network/Messages.hpp"
#include "Console/Console.hpp"

using zn::ClientStateInGameT;
namespace Msg = zn::Msg;

namespace
{
    const uint32_t MaxDatagramsPerFrame = 20;
}

ClientStateInGameT::ClientStateInGameT(ClientT& Client_) : Client(Client_)
{
}

ClientStateInGameT::~ClientStateInGameT()
{
    // The last packet of the connection; the server times the client out if it is lost.
    NetDataT Quit;
    Msg::CS1_QuitT().Write(Quit);

    try
    {
        GameProtocol.GetTransmitData(ArrayT<ArrayT<char>>(), Quit.Data).Send(Client.Socket, Client.ServerAddress);
    }
    catch (const NetDataT::WinSockAPIError&) {}
    catch (const NetDataT::MessageLength&) {}
    catch (const GameProtocol1T::MaxMsgSizeExceeded&) {}
}

void ClientStateInGameT::Update(float)
{
    ReadDatagrams();
    SendPacket();
}

void ClientStateInGameT::ReadDatagrams()
{
    for (uint32_t Nr = 0; Nr < MaxDatagramsPerFrame; Nr++)
    {
        NetDataT InData;
        try
        {
            const NetAddressT Sender = InData.Receive(Client.Socket);
            HandlePacket(InData, Sender);
        }
        catch (const NetDataT::WinSockAPIError& E)
        {
            if (E.Error == WSAEWOULDBLOCK) break;

            const char* Name = E.Error == WSAEMSGSIZE ? "WSAEMSGSIZE" : E.Error == WSAECONNRESET ? "WSAECONNRESET" : "not yet looked-up";
            zn::Console->Warning(FormatString("InData.Receive() returned WSA fail code %u (%s). Packet ignored.\n", E.Error, Name));
        }
    }
}

void ClientStateInGameT::HandlePacket(NetDataT& InData, const NetAddressT& Sender)
{
    // Only the server's own address and port speak for the connection.
    if (!(Sender == Client.ServerAddress)) return;

    if (IsConnectionless(InData)) HandleConnectionlessPacket(InData);
    else GameProtocol.ProcessIncomingMessage(InData, [this](NetDataT& Msgs, uint32_t) { HandleInGameMessages(Msgs); });
}

void ClientStateInGameT::SendPacket()
{
    // One packet per frame, also while it carries nothing but the acknowledgements.
    try
    {
        GameProtocol.GetTransmitData(ReliableDatas, UnreliableData.Data).Send(Client.Socket, Client.ServerAddress);
    }
    catch (const GameProtocol1T::MaxMsgSizeExceeded&)
    {
        EnqueueString("FATAL WARNING: caught a GameProtocol1T::MaxMsgSizeExceeded exception!\n");
    }
    catch (const NetDataT::WinSockAPIError& E)
    {
        EnqueueString("FATAL WARNING: caught a NetDataT::WinSockAPIError exception (error %u)!\n", E.Error);
    }
    catch (const NetDataT::MessageLength& E)
    {
        EnqueueString("FATAL WARNING: caught a NetDataT::MessageLength exception (wanted %u, actual %u)!\n", E.Wanted, E.Actual);
    }

    ReliableDatas.Clear();
    UnreliableData = NetDataT();
}

void ClientStateInGameT::HandleConnectionlessPacket(NetDataT& InData)
{
    Msg::ConnectionlessHeaderT Header;
    if (!Header.Read(InData) || Header.Type != Msg::SC0_RemoteReply) return;

    Msg::SC0_RemoteReplyT Reply;
    if (Reply.Read(InData)) zn::Console->Print(Reply.Text);
}

void ClientStateInGameT::HandleInGameMessages(NetDataT& InData)
{
    while (!InData.ReadOfl && InData.ReadPos < InData.Data.Size())
    {
        const uint8_t Type = uint8_t(InData.ReadByte());

        switch (Type)
        {
            case Msg::SC1_WorldInfo:
            {
                Msg::SC1_WorldInfoT Info;
                if (!Info.Read(InData)) return;

                // The world is named and taken as it is: loading it is not part of this client yet.
                zn::Console->Print("Load World \"" + Info.WorldName + "\".\n");
                OwnEntityID = Info.OwnEntityID;
                ReliableDatas.PushBack(Msg::ToBytes(Msg::CS1_WorldInfoReceivedT{ Info.WorldName }));
                break;
            }

            case Msg::SC1_EntityBaseLine:
            case Msg::SC1_ServerFrame:
                return;   // without a world they cannot be decoded, and the rest of the packet with them

            case Msg::SC1_ClientLeft:
            {
                Msg::SC1_ClientLeftT Left;
                if (!Left.Read(InData)) return;
                if (Left.EntityID == OwnEntityID) Client.NextState = Idle;
                zn::Console->Print(FormatString("Client with EntityID %u has left the game. Reason: %s\n", Left.EntityID,
                                                Left.Reason.c_str()));
                break;
            }

            case Msg::SC1_ChatText:
            {
                Msg::SC1_ChatTextT Chat;
                if (!Chat.Read(InData)) return;
                zn::Console->Print(Chat.Text + "\n");   // shown as it is, never as a format
                break;
            }

            default:
                zn::Console->Print(FormatString("WARNING: Unknown in-game message type '%3u' received!\n", unsigned(Type)));
                break;   // and on with the next byte
        }
    }
}
