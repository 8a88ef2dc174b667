#ifndef ZN_BOTH_NETWORK_GAMEPROTOCOL1_HPP
#define ZN_BOTH_NETWORK_GAMEPROTOCOL1_HPP

#include "Both/Network/NetData.hpp"
#include "Core/Templates/Array.hpp"

#include <cstdint>
#include <functional>

// The framing of one connection's in-game packets: numbers outgoing packets, drops late,
// duplicate and short incoming ones, and carries reliable messages (delivered once, in order)
// beside unreliable bytes. Reliable data is resent only when an acknowledgement proves it lost;
// there is no timer. The object owns copies of the reliable messages until they are acknowledged.
class GameProtocol1T
{
public:
    struct MaxMsgSizeExceeded {};   // a reliable message longer than MaxReliableSize

    static constexpr uint32_t MaxReliableSize = 1400;   // reliable bytes of one packet
    static constexpr uint32_t MaxPacketSize   = 1400;   // the limit that unreliable bytes respect

    // How far ahead of the last accepted packet a sequence number may be. Far more packets than a
    // client sending a thousand a second sends before the server times it out, so no real loss
    // comes near it; a number beyond it is forged (the protocol has no per-connection secret) and
    // would otherwise make every later packet of the connection look late.
    static constexpr uint32_t MaxSequenceJump = 1u << 17;

    // Called for each accepted packet, with ReadPos at its first message.
    using ProcessMessagesT = std::function<void(NetDataT& InData, uint32_t LastIncomingSequenceNr)>;

    // Builds the next packet: queues NewReliableMsgs, puts the next batch in flight when the last
    // one was acknowledged, adds UnreliableData if it fits (else drops it). Throws
    // MaxMsgSizeExceeded, queueing nothing, if one message is too long. The result is one buffer
    // shared by all objects, valid until the next call by any of them: send it at once.
    NetDataT& GetTransmitData(const ArrayT<ArrayT<char>>& NewReliableMsgs, const ArrayT<char>& UnreliableData);

    // Takes a received in-game packet (ReadPos 0). Returns the peer's acknowledged sequence
    // number, or 0 when the packet was dropped (late, duplicate, short, or numbered more than
    // MaxSequenceJump ahead); ProcessMessages (may be empty) sees accepted ones.
    uint32_t ProcessIncomingMessage(NetDataT& InData, const ProcessMessagesT& ProcessMessages);

    // The sequence number of the last accepted packet (0 before the first): it changes exactly
    // when ProcessIncomingMessage accepts a packet.
    uint32_t GetLastIncomingSequenceNr() const { return LastIncomingSequenceNr; }

    // The number that the next packet will carry.
    uint32_t GetNextOutgoingSequenceNr() const { return NextOutgoingSequenceNr; }

    // Bytes of reliable messages handed over and not yet acknowledged by the peer.
    uint32_t GetUnacknowledgedReliableSize() const { return uint32_t(QueuedReliableBytes + ReliableInFlight.Size()); }

private:
    uint32_t              NextOutgoingSequenceNr = 1;
    uint32_t              LastIncomingSequenceNr = 0;
    uint32_t              ReliableSequenceNr     = 0;   // the packet that last carried ReliableInFlight
    uint32_t              OutgoingReliableBit    = 0;
    uint32_t              IncomingReliableBit    = 0;
    bool                  ResendReliableData     = false;
    ArrayT<char>          ReliableInFlight;             // sent, not yet acknowledged
    ArrayT<ArrayT<char>>  ReliableQueue;                // waiting for ReliableInFlight, oldest first
    uint64_t              QueuedReliableBytes    = 0;   // of ReliableQueue
};

#endif
