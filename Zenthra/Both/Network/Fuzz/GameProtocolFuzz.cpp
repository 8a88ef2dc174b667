// Feeds arbitrary datagrams to the receive path of the in-game packet framing, mixed with
// packets it sends, and parses what it accepts with every reader. Each path must end in a drop,
// an overflow flag or parsed values, and every packet sent must stay within its size limit.
#include "Both/Network/GameProtocol1.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
    void ReadEverything(NetDataT& In, uint32_t)
    {
        for (int Op = 0; !In.ReadOfl && Op < 10000; Op++)
        {
            switch (In.ReadByte() & 7)
            {
                case 0: In.ReadWord(); break;
                case 1: In.ReadLong(); break;
                case 2: In.ReadFloat(); break;
                case 3: In.ReadString(); break;
                case 4: IsConnectionless(In); In.ReadByte(); break;
                default: break;
            }
        }
    }

    ArrayT<char> ToArray(const std::vector<uint8_t>& Bytes)
    {
        ArrayT<char> A;
        for (const uint8_t B : Bytes) A.PushBack(char(B));
        return A;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    FuzzedDataProvider In(Data, Size);
    GameProtocol1T     Protocol;

    while (In.remaining_bytes() > 0)
    {
        if (In.ConsumeBool())
        {
            NetDataT Packet;
            for (const uint8_t B : In.ConsumeBytes<uint8_t>(In.ConsumeIntegralInRange<size_t>(0, 1500)))
                Packet.WriteByte(char(B));
            const uint32_t Ack = Protocol.ProcessIncomingMessage(Packet, ReadEverything);
            if (Ack > 0x7FFFFFFF) std::abort();
        }
        else
        {
            ArrayT<ArrayT<char>> Reliable;
            const int            Count = In.ConsumeIntegralInRange<int>(0, 3);
            for (int i = 0; i < Count; i++)
                Reliable.PushBack(ToArray(In.ConsumeBytes<uint8_t>(In.ConsumeIntegralInRange<size_t>(0, 1500))));
            const ArrayT<char> Unreliable = ToArray(In.ConsumeBytes<uint8_t>(In.ConsumeIntegralInRange<size_t>(0, 1500)));
            try
            {
                if (Protocol.GetTransmitData(Reliable, Unreliable).Data.Size() > 8 + 1400) std::abort();
            }
            catch (const GameProtocol1T::MaxMsgSizeExceeded&) {}
        }
    }
    return 0;
}
