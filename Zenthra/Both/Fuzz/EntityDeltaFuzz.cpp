// Feeds arbitrary bytes to the client's entity decoding: a baseline field block, then delta
// records with arbitrary frame numbers, interleaved with predictions and replays. Each path must
// end in an applied update, a refused one or the overflow flag, never in a crash.
#include "Both/EngineEntity.hpp"
#include "Both/Network/NetData.hpp"
#include "Both/Tests/TestGame.hpp"
#include "Console/Console.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    FuzzedDataProvider       In(Data, Size);
    zn::Testing::TestGameScopeT Scope;

    NetDataT BaseLine;
    for (const uint8_t B : In.ConsumeBytes<uint8_t>(In.ConsumeIntegralInRange<size_t>(0, 300))) BaseLine.WriteByte(char(B));
    zn::EngineEntityT Entity(new zn::Testing::TestEntityT(0, 0xFFFFFFFF, nullptr), BaseLine);

    while (In.remaining_bytes() > 0)
    {
        switch (In.ConsumeIntegralInRange<int>(0, 3))
        {
            case 0:
            {
                const uint32_t DeltaFrameNr  = In.ConsumeIntegral<uint32_t>();
                const uint32_t ServerFrameNr = In.ConsumeIntegral<uint32_t>();
                NetDataT       Record;
                for (const uint8_t B : In.ConsumeBytes<uint8_t>(In.ConsumeIntegralInRange<size_t>(0, 300))) Record.WriteByte(char(B));
                const uint32_t FieldMask = Record.ReadLong();
                const bool     Applied = Entity.ReadDeltaUpdate(DeltaFrameNr, ServerFrameNr, FieldMask, Record);
                if (Applied && Record.ReadOfl) std::abort();   // a short record is never acted on
                if (Record.ReadPos > Record.Data.Size()) std::abort();
                break;
            }
            case 1:
            {
                zn::GameSys::PlayerCommandT Cmd;
                Cmd.Keys = In.ConsumeIntegral<uint32_t>();
                Entity.PredictCommand(Cmd, In.ConsumeIntegral<uint32_t>());
                break;
            }
            case 2:
                Entity.ReplayCommands(In.ConsumeIntegral<uint32_t>(), In.ConsumeIntegral<uint32_t>());
                break;
            default:
                Scope.SetTime(In.ConsumeFloatingPoint<double>());
                Entity.AfterDraw(0.01f, false, In.ConsumeBool());
                break;
        }
        while (DequeueString()) {}
    }
    while (DequeueString()) {}
    return 0;
}
