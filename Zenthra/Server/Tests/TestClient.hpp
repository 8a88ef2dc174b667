/*
 * Plays the client's side of the protocol for the server tests and keeps a record of the answers.
 * Connectionless requests go straight to the socket, while in-game messages pass through Protocol,
 * which frames them and unpacks what comes back. Nothing is read until a test calls Receive, which
 * sorts each packet into a reply or in-game messages and updates the public lists and counters
 * that the tests compare. An optional loss function can drop in-game packets in both directions.
 */
#ifndef ZN_SERVER_TESTS_TEST_CLIENT_HPP
#define ZN_SERVER_TESTS_TEST_CLIENT_HPP

// A client of the server under test, made of the engine's own messages and framing over a
// loopback socket of its own: it sends what a test asks and keeps what the server sent.
#include "Both/Network/GameProtocol1.hpp"
#include "Both/Network/Messages.hpp"
#include "Both/Network/Tests/LoopbackPeer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zn::Testing
{
    class TestClientT
    {
    public:
        explicit TestClientT(uint16_t ServerPort_) : ServerPort(ServerPort_) {}

        template<class MsgT> void SendConnectionless(const MsgT& Message, uint32_t PacketID = 7)
        {
            NetDataT Out;
            Msg::WriteConnectionlessHeader(Out, PacketID);
            Message.Write(Out);
            Peer.SendTo(Out, ServerPort);
        }

        void Connect(const std::string& PlayerName) { SendConnectionless(Msg::CS0_ConnectRequestT{ PlayerName, "Trooper" }); }

        // One in-game packet with the reliable messages and the unreliable ones.
        void Send(const std::vector<ArrayT<char>>& Reliable, const std::vector<ArrayT<char>>& Unreliable = {})
        {
            // The reliable messages stay separate for Protocol, but the unreliable ones are joined
            // into one block without separators, so the reader finds the next message only by
            // parsing the one before it.
            ArrayT<ArrayT<char>> R;
            for (const ArrayT<char>& M : Reliable) R.PushBack(M);
            ArrayT<char> U;
            for (const ArrayT<char>& M : Unreliable)
                for (unsigned long i = 0; i < M.Size(); i++) U.PushBack(M[i]);
            // The packet is built before its loss is decided, so Protocol has processed the
            // messages either way, just as if the packet had vanished in the network.
            const NetDataT& Packet = Protocol.GetTransmitData(R, U);
            if (!(Lost && Lost())) Peer.SendTo(Packet, ServerPort);
        }

        // Takes everything that arrived.
        void Receive()
        {
            while (std::optional<NetDataT> In = Peer.TryReceive())
            {
                // Replies never ask Lost, so connecting works even under a loss function that
                // drops everything in-game.
                if (IsConnectionless(*In)) ReadReply(*In);
                else if (Lost && Lost()) continue;
                else
                {
                    // A lost packet is skipped before this point: it is not counted, and Protocol
                    // never learns of it.
                    Packets++;
                    Protocol.ProcessIncomingMessage(*In, [this](NetDataT& M, uint32_t) { ReadMessages(M); });
                }
            }
        }

        // 0xFFFFFFFF until the first world info arrives. After a level change the newest world
        // info counts, so the ID can change during a test.
        uint32_t OwnEntityID() const { return WorldInfos.empty() ? 0xFFFFFFFF : WorldInfos.back().OwnEntityID; }

        LoopbackPeerT                   Peer;
        // Asked once for each in-game packet, sent or received, so a function that counts its
        // calls sees both directions mixed.
        std::function<bool()>           Lost;         // when set and true, an in-game packet is lost on its way
        // Public so that a test can copy it into a second client, which then sends well-formed
        // packets of the same connection from another port.
        GameProtocol1T                  Protocol;
        std::vector<std::string>        Replies;      // "ack <game>", "nack <reason>", "reply <text>"
        std::vector<Msg::SC1_WorldInfoT> WorldInfos;
        std::vector<std::string>        Left;         // "<entity ID>: <reason>"
        std::vector<std::string>        Chats;
        unsigned                        BaseLines = 0;
        unsigned                        Frames    = 0;
        unsigned                        FullFrames = 0;   // frames against the baselines (DeltaFrameNr 0)
        uint32_t                        LastFrameNr = 0;  // of the newest frame
        unsigned                        Packets   = 0;   // in-game packets

    private:
        void ReadReply(NetDataT& In)
        {
            Msg::ConnectionlessHeaderT Header;
            ASSERT_TRUE(Header.Read(In));
            if (Header.Type == Msg::SC0_Ack)
            {
                Msg::SC0_ConnectAckT Ack;
                // An acknowledgement without a readable game name is no failure: the answer to a
                // ping is recorded as plain "ack".
                Replies.push_back(Ack.Read(In) ? "ack " + Ack.GameName : "ack");
            }
            else if (Header.Type == Msg::SC0_Nack)
            {
                Msg::SC0_NackT Nack;
                ASSERT_TRUE(Nack.Read(In));
                Replies.push_back("nack " + Nack.Reason);
            }
            else
            {
                // Any other type is read as a remote reply, so an unexpected one is recorded as
                // such or fails the test when it cannot be read.
                Msg::SC0_RemoteReplyT Reply;
                ASSERT_TRUE(Reply.Read(In));
                Replies.push_back("reply " + Reply.Text);
            }
        }

        void ReadMessages(NetDataT& M)
        {
            while (!M.ReadOfl && M.ReadPos < M.Data.Size())
            {
                const uint8_t Type = uint8_t(M.ReadByte());
                // Stays false for a type without a case below, so an unknown message fails the
                // test like an unreadable one.
                bool          Ok   = false;
                switch (Type)
                {
                    case Msg::SC1_WorldInfo:      { Msg::SC1_WorldInfoT W; Ok = W.Read(M); WorldInfos.push_back(W); break; }
                    case Msg::SC1_EntityBaseLine: { Msg::SC1_EntityBaseLineT B; Ok = B.Read(M); BaseLines++; break; }
                    case Msg::SC1_ServerFrame:
                    {
                        Msg::SC1_ServerFrameT F;
                        Ok = F.Read(M);
                        Frames++;
                        LastFrameNr = F.ServerFrameNr;
                        if (F.DeltaFrameNr == 0) FullFrames++;
                        break;
                    }
                    // The delta is not kept, but it must be read to move ReadPos on to the next
                    // message.
                    case Msg::SC1_EntityDelta:    { Msg::SC1_EntityDeltaT D; Ok = D.Read(M); break; }
                    case Msg::SC1_ClientLeft:
                    {
                        Msg::SC1_ClientLeftT L;
                        Ok = L.Read(M);
                        Left.push_back(std::to_string(L.EntityID) + ": " + L.Reason);
                        break;
                    }
                    case Msg::SC1_ChatText:       { Msg::SC1_ChatTextT C; Ok = C.Read(M); Chats.push_back(C.Text); break; }
                }
                // Leaves the function on failure, because the start of the next message is unknown
                // once one could not be read.
                ASSERT_TRUE(Ok) << "message type " << unsigned(Type);
            }
        }

        const uint16_t ServerPort;
    };
}

#endif
