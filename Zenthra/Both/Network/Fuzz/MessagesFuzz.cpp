// Parses arbitrary datagrams the way the server, the client and the launcher do: connection-less
// packets by their type, in-game packets as a run of messages of either direction. Every message
// read whole must write back to bytes that read again to the same message; a short one must end
// in the overflow flag. Nothing may crash or read past the datagram.
#include "Both/Network/Messages.hpp"
#include "Both/Network/NetData.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
    // Reads one message body; if it was whole, its rewrite must read back to the same bytes.
    template<class MsgT> bool ReadChecked(NetDataT& In)
    {
        MsgT M;
        if (!M.Read(In))
        {
            if (!In.ReadOfl) std::abort();
            return false;
        }
        NetDataT Out;
        M.Write(Out);
        NetDataT Again = Out;
        Again.ReadByte();
        MsgT M2;
        if (!M2.Read(Again) || Again.ReadPos != Again.Data.Size()) std::abort();
        NetDataT Out2;
        M2.Write(Out2);
        if (Out.Data.Size() != Out2.Data.Size() ||
            (Out.Data.Size() > 0 && std::memcmp(&Out.Data[0], &Out2.Data[0], Out.Data.Size()) != 0)) std::abort();
        return true;
    }

    void ParseConnectionless(NetDataT& In)
    {
        namespace Msg = zn::Msg;
        Msg::ConnectionlessHeaderT Header;
        if (!Header.Read(In)) return;
        NetDataT Request = In;
        switch (Header.Type)   // as a request to the server
        {
            case Msg::CS0_NoOperation:    ReadChecked<Msg::CS0_NoOperationT>(Request); break;
            case Msg::CS0_Ping:           ReadChecked<Msg::CS0_PingT>(Request); break;
            case Msg::CS0_ConnectRequest: ReadChecked<Msg::CS0_ConnectRequestT>(Request); break;
            case Msg::CS0_InfoRequest:    ReadChecked<Msg::CS0_InfoRequestT>(Request); break;
            case Msg::CS0_RemoteCommand:  ReadChecked<Msg::CS0_RemoteCommandT>(Request); break;
            default: break;
        }
        switch (Header.Type)   // as a reply to the client or the launcher
        {
            case Msg::SC0_Ack:         { NetDataT A = In; ReadChecked<Msg::SC0_AckT>(A); ReadChecked<Msg::SC0_ConnectAckT>(In); break; }
            case Msg::SC0_Nack:        ReadChecked<Msg::SC0_NackT>(In); break;
            case Msg::SC0_RemoteReply: ReadChecked<Msg::SC0_RemoteReplyT>(In); break;
            default: break;
        }
    }

    // The server's parser stops at an unknown type or a short message.
    void ParseAsServer(NetDataT& In)
    {
        namespace Msg = zn::Msg;
        while (!In.ReadOfl && In.ReadPos < In.Data.Size())
        {
            bool Ok = false;
            switch (In.ReadByte())
            {
                case Msg::CS1_PlayerCmd:         Ok = ReadChecked<Msg::CS1_PlayerCmdT>(In); break;
                case Msg::CS1_Quit:              return;
                case Msg::CS1_Chat:              ReadChecked<Msg::CS1_ChatT>(In); Ok = true; break;
                case Msg::CS1_WorldInfoReceived: Ok = ReadChecked<Msg::CS1_WorldInfoReceivedT>(In); break;
                case Msg::CS1_FrameAck:          Ok = ReadChecked<Msg::CS1_FrameAckT>(In); break;
                default: return;
            }
            if (!Ok) return;
        }
    }

    // The client's parser goes on with the next byte after an unknown type.
    void ParseAsClient(NetDataT& In)
    {
        namespace Msg = zn::Msg;
        while (!In.ReadOfl && In.ReadPos < In.Data.Size())
        {
            switch (In.ReadByte())
            {
                case Msg::SC1_WorldInfo:      ReadChecked<Msg::SC1_WorldInfoT>(In); break;
                case Msg::SC1_EntityBaseLine: ReadChecked<Msg::SC1_EntityBaseLineT>(In); break;
                case Msg::SC1_ServerFrame:    ReadChecked<Msg::SC1_ServerFrameT>(In); break;
                case Msg::SC1_EntityDelta:    ReadChecked<Msg::SC1_EntityDeltaT>(In); break;
                case Msg::SC1_ClientLeft:     ReadChecked<Msg::SC1_ClientLeftT>(In); break;
                case Msg::SC1_ChatText:       ReadChecked<Msg::SC1_ChatTextT>(In); break;
                default: break;
            }
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size > 65536) return 0;   // the largest datagram
    NetDataT Datagram;
    for (size_t i = 0; i < Size; i++) Datagram.WriteByte(char(Data[i]));

    NetDataT In = Datagram;
    if (IsConnectionless(In))
    {
        ParseConnectionless(In);
        return 0;
    }
    NetDataT AsServer = In;
    ParseAsServer(AsServer);
    NetDataT AsClient = In;
    ParseAsClient(AsClient);
    if (AsServer.ReadPos > AsServer.Data.Size() || AsClient.ReadPos > AsClient.Data.Size()) std::abort();
    return 0;
}
