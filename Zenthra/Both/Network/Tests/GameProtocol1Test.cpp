#include "Both/Network/GameProtocol1.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

namespace
{
    ArrayT<char> Bytes(const std::string& S)
    {
        ArrayT<char> A;
        for (const char C : S) A.PushBack(C);
        return A;
    }

    ArrayT<ArrayT<char>> Msgs(const std::vector<std::string>& List)
    {
        ArrayT<ArrayT<char>> A;
        for (const std::string& S : List) A.PushBack(Bytes(S));
        return A;
    }

    const ArrayT<ArrayT<char>> NoMsgs;
    const ArrayT<char>         NoBytes;

    // One sent packet, taken apart.
    struct SentT
    {
        uint32_t    Seq;
        bool        Reliable;
        uint32_t    Ack;
        bool        AckBit;
        std::string Body;   // reliable and unreliable bytes
    };

    SentT Parse(const NetDataT& Packet)
    {
        NetDataT       P   = Packet;
        const uint32_t Seq = P.ReadLong();
        const uint32_t Ack = P.ReadLong();
        EXPECT_FALSE(P.ReadOfl);
        EXPECT_LE(P.Data.Size(), 8u + 1400u);
        return {Seq & 0x7FFFFFFF, (Seq >> 31) != 0, Ack & 0x7FFFFFFF, (Ack >> 31) != 0,
                std::string(P.Data.Size() > 8 ? &P.Data[8] : "", P.Data.Size() - 8)};
    }

    SentT Transmit(GameProtocol1T& Protocol, const ArrayT<ArrayT<char>>& Reliable = NoMsgs,
                   const ArrayT<char>& Unreliable = NoBytes)
    {
        return Parse(Protocol.GetTransmitData(Reliable, Unreliable));
    }

    // A packet from the scripted peer.
    NetDataT PeerPacket(uint32_t Seq, bool Reliable, uint32_t Ack, bool AckBit, const std::string& Body = "")
    {
        NetDataT P;
        P.WriteLong(Seq | (Reliable ? 0x80000000u : 0));
        P.WriteLong(Ack | (AckBit ? 0x80000000u : 0));
        for (const char C : Body) P.WriteByte(C);
        return P;
    }

    uint32_t Deliver(GameProtocol1T& Protocol, NetDataT Packet, std::string* SeenBody = nullptr)
    {
        return Protocol.ProcessIncomingMessage(Packet, [&](NetDataT& In, uint32_t)
        {
            EXPECT_EQ(In.ReadPos, 8u);
            if (SeenBody != nullptr) *SeenBody = std::string(&In.Data[0] + 8, In.Data.Size() - 8);
        });
    }
}

TEST(GameProtocol1, PacketFraming)
{
    GameProtocol1T P;
    const SentT First = Transmit(P);
    EXPECT_EQ(First.Seq, 1u);
    EXPECT_FALSE(First.Reliable);
    EXPECT_EQ(First.Ack, 0u);
    EXPECT_FALSE(First.AckBit);
    EXPECT_EQ(First.Body, "");

    const std::string Rel(10, 'r'), Unrel(20, 'u');
    const SentT Second = Transmit(P, Msgs({Rel}), Bytes(Unrel));
    EXPECT_EQ(Second.Seq, 2u);
    EXPECT_TRUE(Second.Reliable);
    EXPECT_EQ(Second.Body, Rel + Unrel);   // 8 + 10 + 20 bytes

    const SentT Third = Transmit(P, NoMsgs, Bytes(Unrel));
    EXPECT_EQ(Third.Seq, 3u);
    EXPECT_FALSE(Third.Reliable);          // in flight, not resent without proof of loss
    EXPECT_EQ(Third.Body, Unrel);
    EXPECT_EQ(P.GetNextOutgoingSequenceNr(), 4u);
}

TEST(GameProtocol1, ReliableBatchesWaitForTheirAcknowledgement)
{
    GameProtocol1T    P;
    const std::string A(600, 'a'), B(600, 'b'), C(600, 'c');
    const SentT       First = Transmit(P, Msgs({A, B, C}));
    EXPECT_TRUE(First.Reliable);
    EXPECT_EQ(First.Body, A + B);          // 1200 bytes; C would pass 1400

    EXPECT_FALSE(Transmit(P).Reliable);    // C waits
    EXPECT_EQ(P.GetUnacknowledgedReliableSize(), 1800u);

    // The peer has the batch: its acknowledgement shows the toggled bit.
    EXPECT_EQ(Deliver(P, PeerPacket(1, false, First.Seq, true)), First.Seq);
    const SentT Next = Transmit(P);
    EXPECT_TRUE(Next.Reliable);
    EXPECT_EQ(Next.Body, C);
    EXPECT_EQ(P.GetUnacknowledgedReliableSize(), 600u);

    Deliver(P, PeerPacket(2, false, Next.Seq, false));
    EXPECT_EQ(P.GetUnacknowledgedReliableSize(), 0u);
}

TEST(GameProtocol1, MessageSizeLimits)
{
    GameProtocol1T P;
    const SentT    Full = Transmit(P, Msgs({std::string(1400, 'x')}));
    EXPECT_EQ(Full.Body.size(), 1400u);

    GameProtocol1T Q;
    EXPECT_THROW(Q.GetTransmitData(Msgs({"small", std::string(1401, 'x')}), NoBytes),
                 GameProtocol1T::MaxMsgSizeExceeded);
    EXPECT_EQ(Q.GetNextOutgoingSequenceNr(), 1u);
    const SentT After = Transmit(Q);
    EXPECT_FALSE(After.Reliable);          // not even the small message was queued
    EXPECT_EQ(After.Seq, 1u);

    // Unreliable bytes go only where the whole packet stays within 1400 bytes.
    struct CaseT { size_t Unreliable; bool Fits; };
    for (const CaseT C : {CaseT{500, false}, CaseT{392, true}, CaseT{393, false}})
    {
        GameProtocol1T    R;
        const std::string U(C.Unreliable, 'u');
        const SentT       S = Transmit(R, Msgs({std::string(1000, 'r')}), Bytes(U));
        EXPECT_EQ(S.Body, std::string(1000, 'r') + (C.Fits ? U : "")) << C.Unreliable;
    }
}

TEST(GameProtocol1, DropsLateDuplicateAndShortPackets)
{
    GameProtocol1T P;
    int            Calls = 0;
    uint32_t       SeenNr = 0;
    const auto     Count = [&](NetDataT&, uint32_t Nr) { Calls++; SeenNr = Nr; };

    NetDataT Good = PeerPacket(5, true, 0, false, "msg");
    EXPECT_EQ(P.ProcessIncomingMessage(Good, Count), 0u);
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(SeenNr, 5u);

    struct CaseT { const char* Name; NetDataT Packet; };
    const CaseT Dropped[] = {
        {"duplicate",  PeerPacket(5, false, 3, false)},
        {"late",       PeerPacket(4, false, 3, false)},
        {"empty",      NetDataT()},
        {"4 bytes",    [] { NetDataT D; D.WriteLong(9); return D; }()},
        {"7 bytes",    [] { NetDataT D; D.WriteLong(9); D.WriteWord(0); D.WriteByte(0); return D; }()},
    };
    for (const CaseT& C : Dropped)
    {
        NetDataT In = C.Packet;
        EXPECT_EQ(P.ProcessIncomingMessage(In, Count), 0u) << C.Name;
        EXPECT_EQ(Calls, 1) << C.Name;
    }

    // Nothing of the dropped ones was taken: the next packet acknowledges 5, with the bit that
    // the one reliable packet toggled, and packet 6 is still accepted.
    const SentT Out = Transmit(P);
    EXPECT_EQ(Out.Ack, 5u);
    EXPECT_TRUE(Out.AckBit);
    EXPECT_EQ(Deliver(P, PeerPacket(6, false, 1, false)), 1u);
    EXPECT_EQ(P.ProcessIncomingMessage(Good, nullptr), 0u);   // no callback is fine
}

TEST(GameProtocol1, ASequenceNumberFarAheadIsForgedAndDoesNotFreezeTheConnection)
{
    GameProtocol1T P;
    EXPECT_EQ(Deliver(P, PeerPacket(3, false, 0, false)), 0u);
    ASSERT_EQ(P.GetLastIncomingSequenceNr(), 3u);

    int Calls = 0;
    for (const uint32_t Forged : { 0x7FFFFFFFu, 3u + GameProtocol1T::MaxSequenceJump + 1 })
    {
        NetDataT In = PeerPacket(Forged, false, 0, false);
        P.ProcessIncomingMessage(In, [&](NetDataT&, uint32_t) { Calls++; });
        EXPECT_EQ(P.GetLastIncomingSequenceNr(), 3u) << Forged;
    }
    EXPECT_EQ(Calls, 0);

    // The peer's own next packets still count, also after a gap as wide as the window allows.
    Deliver(P, PeerPacket(4, false, 0, false));
    EXPECT_EQ(P.GetLastIncomingSequenceNr(), 4u);
    Deliver(P, PeerPacket(4 + GameProtocol1T::MaxSequenceJump, false, 0, false));
    EXPECT_EQ(P.GetLastIncomingSequenceNr(), 4u + GameProtocol1T::MaxSequenceJump);
}

TEST(GameProtocol1, ResendsOnlyWhenAnAcknowledgementProvesLoss)
{
    GameProtocol1T P;
    Transmit(P);                                              // packet 1
    const SentT Sent = Transmit(P, Msgs({"reliable"}));      // packet 2 carries it
    ASSERT_TRUE(Sent.Reliable);

    // An acknowledgement of an older packet proves nothing.
    Deliver(P, PeerPacket(1, false, 1, false));
    EXPECT_FALSE(Transmit(P).Reliable);                       // packet 3

    // The peer saw packet 3 but its bit did not toggle: packet 2 was lost.
    Deliver(P, PeerPacket(2, false, 3, false));
    const SentT Resent = Transmit(P);                         // packet 4
    EXPECT_TRUE(Resent.Reliable);
    EXPECT_EQ(Resent.Body, "reliable");

    // Acknowledgements sent before the resend arrived prove nothing again: no second copy.
    Deliver(P, PeerPacket(3, false, 3, false));
    EXPECT_FALSE(Transmit(P).Reliable);

    // Acknowledged: the next message leaves at once.
    Deliver(P, PeerPacket(4, false, Resent.Seq, true));
    const SentT Next = Transmit(P, Msgs({"second"}));
    EXPECT_TRUE(Next.Reliable);
    EXPECT_EQ(Next.Body, "second");
}

TEST(GameProtocol1, StrayAcknowledgementWithNothingInFlightSendsNoEmptyReliablePart)
{
    GameProtocol1T P;
    Transmit(P);
    Deliver(P, PeerPacket(1, false, 0x7FFFFFFF, true));   // would claim a lost reliable batch
    EXPECT_FALSE(Transmit(P).Reliable);
}

// Two ends over a link that drops, duplicates and reorders packets: every reliable message
// arrives exactly once and in order, beside the unreliable bytes that got through.
TEST(GameProtocol1, LossyLinkDeliversReliableMessagesOnceInOrder)
{
    struct EndT
    {
        GameProtocol1T           Protocol;
        int                      NextToSend = 0;
        std::vector<int>         Received;
        std::deque<NetDataT>     Inbox;
    };
    EndT         Ends[2];
    std::mt19937 Random(12345);
    const int    MessagesPerEnd = 60;

    // Reliable messages "R<n>" padded with 'p' to up to 700 bytes, unreliable "U"; all NUL-ended.
    const auto MakeReliable = [&](EndT& End)
    {
        ArrayT<ArrayT<char>> New;
        while (End.NextToSend < MessagesPerEnd && Random() % 3 == 0)
        {
            std::string Msg = "R";
            Msg += std::to_string(End.NextToSend++);
            Msg.append(Random() % 700, 'p');
            Msg.push_back('\0');
            New.PushBack(Bytes(Msg));
        }
        return New;
    };
    const auto Parse = [](EndT& End)
    {
        return [&End](NetDataT& In, uint32_t)
        {
            for (const char* S = In.ReadString(); S != nullptr; S = In.ReadString())
                if (S[0] == 'R') End.Received.push_back(std::stoi(S + 1));
        };
    };

    for (int Tick = 0; Tick < 2000; Tick++)
    {
        const bool Lossy = Tick < 1500;   // a clean link at the end lets everything through
        for (int Side = 0; Side < 2; Side++)
        {
            EndT&          From   = Ends[Side];
            std::deque<NetDataT>& Inbox = Ends[1 - Side].Inbox;
            const NetDataT Packet = From.Protocol.GetTransmitData(MakeReliable(From), Bytes(std::string("U\0", 2)));
            const unsigned Fate   = Lossy ? Random() % 10 : 9;
            if (Fate < 3) continue;                                     // lost
            Inbox.push_back(Packet);
            if (Fate == 3) Inbox.push_back(Packet);                     // duplicated
            if (Fate == 4 && Inbox.size() >= 2) std::swap(Inbox[Inbox.size() - 1], Inbox[Inbox.size() - 2]);
        }
        for (EndT& End : Ends)
            while (!End.Inbox.empty())
            {
                End.Protocol.ProcessIncomingMessage(End.Inbox.front(), Parse(End));
                End.Inbox.pop_front();
            }
    }

    std::vector<int> All(MessagesPerEnd);
    for (int i = 0; i < MessagesPerEnd; i++) All[i] = i;
    EXPECT_EQ(Ends[0].Received, All);
    EXPECT_EQ(Ends[1].Received, All);
}
