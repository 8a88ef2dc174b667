#ifndef ZN_BOTH_NETWORK_MESSAGES_HPP
#define ZN_BOTH_NETWORK_MESSAGES_HPP

#include "Both/EntityFieldBlock.hpp"
#include "Both/GameSys/PlayerCommand.hpp"
#include "Both/Network/NetData.hpp"
#include "Core/Templates/Array.hpp"

#include <cstdint>
#include <string>

// The wire forms of everything that travels between engine clients, servers and the launcher.
// Each message is a type byte and a body; nothing is aligned and no message carries its length.
// Write appends the type byte and the body. Read takes the body after the type byte that the
// caller's parser has read, and is false (with the buffer's overflow flag set) when the body runs
// past the end of the datagram: the caller then acts on nothing it read. Strings read are copied.
namespace zn::Msg
{
    // Connection-less packets: the long 0xFFFFFFFF, the long PacketID, then one message.
    constexpr uint32_t ConnectionlessMark = 0xFFFFFFFF;

    // Types of the requests to a server and of its replies (with the request's PacketID).
    constexpr uint8_t CS0_NoOperation = 1, CS0_Ping = 2, CS0_ConnectRequest = 3, CS0_InfoRequest = 4, CS0_RemoteCommand = 5;
    constexpr uint8_t SC0_Ack = 1, SC0_Nack = 2, SC0_RemoteReply = 3;

    // Types of the messages inside in-game packets.
    constexpr uint8_t SC1_WorldInfo = 1, SC1_EntityBaseLine = 2, SC1_ServerFrame = 3, SC1_EntityDelta = 4,
                      SC1_ClientLeft = 5, SC1_ChatText = 6;
    constexpr uint8_t CS1_PlayerCmd = 1, CS1_Quit = 2, CS1_Chat = 3, CS1_WorldInfoReceived = 4, CS1_FrameAck = 5;

    // Chat and remote console texts longer than this are cut to CutTextLength characters + "...\n".
    constexpr std::size_t MaxTextLength = 1008;
    constexpr std::size_t CutTextLength = 1004;
    std::string CutText(const std::string& Text);

    // The bytes of one message (type byte and body), as a queue of reliable messages holds them.
    template<class MsgT> ArrayT<char> ToBytes(const MsgT& Message)
    {
        NetDataT Out;
        Message.Write(Out);
        return Out.Data;
    }

    // Starts a connection-less packet: the mark and the PacketID; the message follows.
    void WriteConnectionlessHeader(NetDataT& Out, uint32_t PacketID);

    // Behind the mark (see IsConnectionless): the PacketID and the message type.
    struct ConnectionlessHeaderT
    {
        uint32_t PacketID = 0;
        uint8_t  Type     = 0;
        bool Read(NetDataT& In);
    };

    // --- Connection-less, to the server ---

    struct CS0_NoOperationT { void Write(NetDataT& Out) const; bool Read(NetDataT& In); };
    struct CS0_PingT        { void Write(NetDataT& Out) const; bool Read(NetDataT& In); };
    struct CS0_InfoRequestT { void Write(NetDataT& Out) const; bool Read(NetDataT& In); };

    struct CS0_ConnectRequestT
    {
        std::string PlayerName;
        std::string ModelName;
        void Write(NetDataT& Out) const;
        bool Read(NetDataT& In);
    };

    struct CS0_RemoteCommandT
    {
        std::string Password;
        std::string Command;
        void Write(NetDataT& Out) const;
        bool Read(NetDataT& In);
    };

    // --- Connection-less, from the server ---

    // SC0_Ack answering a ping: no body.
    struct SC0_AckT { void Write(NetDataT& Out) const; bool Read(NetDataT& In); };

    // SC0_Ack accepting a connection.
    struct SC0_ConnectAckT
    {
        std::string GameName;
        void Write(NetDataT& Out) const;
        bool Read(NetDataT& In);
    };

    struct SC0_NackT
    {
        std::string Reason;
        void Write(NetDataT& Out) const;
        bool Read(NetDataT& In);
    };

    struct SC0_RemoteReplyT
    {
        std::string Text;
        void Write(NetDataT& Out) const;
        bool Read(NetDataT& In);
    };

    // --- In-game, server to client ---

    struct SC1_WorldInfoT   // reliable
    {
        std::string GameName;
        std::string WorldName;
        uint32_t    OwnEntityID = 0;
        void Write(NetDataT& Out) const;
        bool Read(NetDataT& In);
    };

    struct SC1_EntityBaseLineT   // reliable
    {
        uint32_t          EntityID       = 0;
        uint32_t          TypeNr         = 0;
        uint32_t          WorldFileIndex = 0;
        EntityFieldBlockT Fields;   // with the player name
        void Write(NetDataT& Out) const;
        bool Read(NetDataT& In);
    };

    // Unreliable; SC1_EntityDelta records follow, sorted by entity ID.
    struct SC1_ServerFrameT
    {
        uint32_t ServerFrameNr = 0;
        uint32_t DeltaFrameNr  = 0;   // 0: relative to the baselines
        void Write(NetDataT& Out) const;
        bool Read(NetDataT& In);
    };

    // Only behind an SC1_ServerFrame or another SC1_EntityDelta.
    struct SC1_EntityDeltaT
    {
        uint32_t          EntityID = 0;
        bool              Removed  = false;   // the entity is no longer part of the frame: no fields
        EntityFieldBlockT Fields;             // never with the player name
        void Write(NetDataT& Out) const;
        bool Read(NetDataT& In);
    };

    struct SC1_ClientLeftT   // reliable
    {
        uint32_t    EntityID = 0;
        std::string Reason;
        void Write(NetDataT& Out) const;
        bool Read(NetDataT& In);
    };

    struct SC1_ChatTextT   // reliable
    {
        std::string Text;
        void Write(NetDataT& Out) const;
        bool Read(NetDataT& In);
    };

    // --- In-game, client to server ---

    struct CS1_PlayerCmdT   // unreliable, one per client frame
    {
        float    FrameTime = 0.0f;
        uint32_t Keys      = 0;
        uint16_t Heading   = 0;   // change since the previous command
        uint16_t Pitch     = 0;
        void Write(NetDataT& Out) const;
        bool Read(NetDataT& In);

        // The command as the game module gets it, numbered by the packet that carried it.
        GameSys::PlayerCommandT ToCommand(uint32_t Nr) const;
        static CS1_PlayerCmdT FromCommand(const GameSys::PlayerCommandT& Cmd);
    };

    struct CS1_QuitT { void Write(NetDataT& Out) const; bool Read(NetDataT& In); };   // in the last packet

    struct CS1_ChatT   // reliable
    {
        std::string Text;
        void Write(NetDataT& Out) const;
        bool Read(NetDataT& In);
    };

    struct CS1_WorldInfoReceivedT   // reliable
    {
        std::string WorldName;
        void Write(NetDataT& Out) const;
        bool Read(NetDataT& In);
    };

    struct CS1_FrameAckT   // unreliable, one per received SC1_ServerFrame
    {
        uint32_t FrameNr = 0;   // 0: the frame could not be decoded
        void Write(NetDataT& Out) const;
        bool Read(NetDataT& In);
    };
}

#endif
