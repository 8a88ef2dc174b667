// Hands arbitrary datagrams to the in-game state of a client, as its network step does: from the
// server it is connected to (raw, or framed by a server's own protocol so that the messages are
// reached) and from a stranger. Nothing may crash, hang or read past a datagram.
#include "Client/Client.hpp"
#include "Client/ClientStateInGame.hpp"
#include "Client/Tests/TestClientWorld.hpp"

#include "Console/ConVar.hpp"
#include "Console/Console.hpp"
#include "Console/SilentConsole.hpp"
#include "Core/Util/ScopedOverride.hpp"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static zn::SilentConsoleT Silent;
    const zn::ScopedOverrideT<zn::ConsoleI*> ConsoleScope(zn::Console, &Silent);
    static ConVarT PortNr("fuzz_clPortNr", 0, 0, "", 0, 65535);
    static ConVarT Name("fuzz_PlayerName", "Kim", 0, "", nullptr);

    // Every world the server names loads, so that baselines and frames are decoded too.
    zn::Testing::TestGameScopeT         Game;
    zn::Testing::TestClientWorldLoaderT Loader;
    Loader.AcceptAll = true;

    zn::ClientT Client(zn::ClientT::SettingsT{ PortNr, Name, Name }, Loader);
    Client.ServerAddress = NetAddressT(127, 0, 0, 1, 9);
    const NetAddressT Stranger(127, 0, 0, 1, 10);

    zn::ClientStateInGameT State(Client);   // it has no socket: its packets fail quietly
    GameProtocol1T         ServerProtocol;

    // Each datagram: a selector byte, a length byte, then that many bytes (fewer at the end).
    while (Size >= 2)
    {
        const uint8_t Selector = Data[0];
        const size_t  Length   = std::min<size_t>(Data[1], Size - 2);
        NetDataT      D;
        for (size_t i = 0; i < Length; i++) D.WriteByte(char(Data[2 + i]));
        Data += 2 + Length;
        Size -= 2 + Length;

        switch (Selector % 4)
        {
            case 0: State.HandlePacket(D, Client.ServerAddress); break;
            case 1: State.HandlePacket(D, Stranger); break;
            case 2:
            {
                NetDataT Framed = ServerProtocol.GetTransmitData(ArrayT<ArrayT<char>>(), D.Data);
                State.HandlePacket(Framed, Client.ServerAddress);
                break;
            }
            default:
            {
                if (D.Data.Size() > GameProtocol1T::MaxReliableSize) break;
                ArrayT<ArrayT<char>> Reliable;
                Reliable.PushBack(D.Data);
                NetDataT Framed = ServerProtocol.GetTransmitData(Reliable, ArrayT<char>());
                State.HandlePacket(Framed, Client.ServerAddress);
                break;
            }
        }
        State.Update(0.05f);   // sends (and fails without a socket), and reads nothing
        State.Render(0.05f);   // the world and the texts, without a renderer
    }

    while (DequeueString()) {}   // the diagnostics of the failed sends, which no display shows here

    return 0;
}
