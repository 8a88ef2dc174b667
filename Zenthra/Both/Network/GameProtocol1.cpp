#include "Both/Network/GameProtocol1.hpp"

namespace
{
    constexpr uint32_t FlagBit = 0x80000000u;   // bit 31 of both header longs
    constexpr uint32_t NrMask  = 0x7FFFFFFFu;   // bits 0-30: a sequence number

    void AppendBytes(ArrayT<char>& To, const ArrayT<char>& From)
    {
        for (unsigned long i = 0; i < From.Size(); i++) To.PushBack(From[i]);
    }

    void AppendBytes(NetDataT& To, const ArrayT<char>& From)
    {
        AppendBytes(To.Data, From);
    }
}

NetDataT& GameProtocol1T::GetTransmitData(const ArrayT<ArrayT<char>>& NewReliableMsgs, const ArrayT<char>& UnreliableData)
{
    static NetDataT Packet;

    for (unsigned long i = 0; i < NewReliableMsgs.Size(); i++)
        if (NewReliableMsgs[i].Size() > MaxReliableSize) throw MaxMsgSizeExceeded();

    for (unsigned long i = 0; i < NewReliableMsgs.Size(); i++)
    {
        ReliableQueue.PushBack(NewReliableMsgs[i]);
        QueuedReliableBytes += NewReliableMsgs[i].Size();
    }

    // The next batch leaves only once the whole previous one was acknowledged.
    if (ReliableInFlight.Size() == 0 && ReliableQueue.Size() > 0)
    {
        unsigned long Moved = 0;
        while (Moved < ReliableQueue.Size() &&
               ReliableInFlight.Size() + ReliableQueue[Moved].Size() <= MaxReliableSize)
        {
            AppendBytes(ReliableInFlight, ReliableQueue[Moved]);
            QueuedReliableBytes -= ReliableQueue[Moved].Size();
            Moved++;
        }
        for (unsigned long i = Moved; i < ReliableQueue.Size(); i++) ReliableQueue[i - Moved] = ReliableQueue[i];
        for (unsigned long i = 0; i < Moved; i++) ReliableQueue.DeleteBack();

        OutgoingReliableBit ^= 1;
        ResendReliableData = true;
    }

    Packet.Data.Overwrite();
    Packet.ReadPos = 0;
    Packet.ReadOfl = false;
    Packet.WriteLong(NextOutgoingSequenceNr | (ResendReliableData ? FlagBit : 0));
    Packet.WriteLong(LastIncomingSequenceNr | (IncomingReliableBit != 0 ? FlagBit : 0));

    if (ResendReliableData)
    {
        AppendBytes(Packet, ReliableInFlight);
        ReliableSequenceNr = NextOutgoingSequenceNr;
        ResendReliableData = false;
    }

    if (UnreliableData.Size() > 0 && Packet.Data.Size() + UnreliableData.Size() <= MaxPacketSize)
        AppendBytes(Packet, UnreliableData);

    NextOutgoingSequenceNr++;
    return Packet;
}

uint32_t GameProtocol1T::ProcessIncomingMessage(NetDataT& InData, const ProcessMessagesT& ProcessMessages)
{
    const uint32_t SeqWord = InData.ReadLong();
    const uint32_t AckWord = InData.ReadLong();

    // A packet without its two header longs is dropped like a late one.
    if (InData.ReadOfl) return 0;
    const uint32_t SequenceNr = SeqWord & NrMask;
    if (SequenceNr <= LastIncomingSequenceNr) return 0;
    if (SequenceNr - LastIncomingSequenceNr > MaxSequenceJump) return 0;

    LastIncomingSequenceNr = SequenceNr;
    if (SeqWord & FlagBit) IncomingReliableBit ^= 1;

    // An acknowledgement of the packet that carried the in-flight data, or of a later one, either
    // shows the peer's toggled bit (it has the data) or proves the data lost. With nothing in
    // flight there is nothing to resend: an empty resend would toggle the peer's bit falsely.
    if ((AckWord & NrMask) >= ReliableSequenceNr && ReliableInFlight.Size() > 0)
    {
        if ((AckWord >> 31) == OutgoingReliableBit) ReliableInFlight.Overwrite();
        else ResendReliableData = true;
    }

    if (ProcessMessages) ProcessMessages(InData, LastIncomingSequenceNr);
    return AckWord & NrMask;
}
