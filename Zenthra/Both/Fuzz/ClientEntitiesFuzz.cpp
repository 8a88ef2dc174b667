// Feeds arbitrary in-game packets to a client's entity manager the way the client parses them:
// baselines create entities, server frames apply their delta records, and the own entity is
// predicted in between. Hostile IDs, masks and frame numbers must end in a refusal or the
// overflow flag, never in a crash or a huge allocation.
#include "Both/EntityManager.hpp"
#include "Both/Network/Messages.hpp"
#include "Both/Network/NetData.hpp"
#include "Both/Tests/TestGame.hpp"
#include "Console/Console.hpp"

#include <cstdint>
#include <cstdlib>

namespace
{
    // Reads the records of one SC1_ServerFrame; false when the packet's parse must stop.
    bool ParseFrame(zn::EntityManagerT& Entities, NetDataT& In)
    {
        zn::Msg::SC1_ServerFrameT Frame;
        if (!Frame.Read(In)) return false;
        while (!In.ReadOfl && In.ReadPos < In.Data.Size() && In.Data[In.ReadPos] == zn::Msg::SC1_EntityDelta)
        {
            In.ReadByte();
            const uint32_t ID   = In.ReadLong();
            const uint32_t Mask = In.ReadLong();
            if (In.ReadOfl) return false;
            if (Mask & zn::EntityFieldBlockT::RemovedBit) continue;
            Entities.ParseEntityUpdate(ID, Frame.DeltaFrameNr, Frame.ServerFrameNr, Mask, In);
        }
        return true;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size > 65536) return 0;   // the largest datagram
    zn::Testing::TestGameScopeT   Scope;
    zn::Testing::TestEntityWorldT World;
    zn::EntityManagerT            Entities(World);

    NetDataT In;
    for (size_t i = 0; i < Size; i++) In.WriteByte(char(Data[i]));

    uint32_t CommandNr = 0;
    while (!In.ReadOfl && In.ReadPos < In.Data.Size())
    {
        switch (In.ReadByte())
        {
            case zn::Msg::SC1_EntityBaseLine: Entities.CreateEntityFromBaseLine(In); break;
            case zn::Msg::SC1_ServerFrame:    if (!ParseFrame(Entities, In)) break; continue;
            default:
            {
                zn::GameSys::PlayerCommandT Cmd;
                Cmd.Keys = 1;
                Entities.PredictCommand(0, Cmd, ++CommandNr);
                Entities.ReplayCommands(0, CommandNr / 2, CommandNr);
                break;
            }
        }
        while (DequeueString()) {}
    }
    while (DequeueString()) {}
    return 0;
}
