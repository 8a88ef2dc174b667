// Hands arbitrary datagrams to the server's packet handler, as the network step of a server frame
// does: connection-less requests from anyone, and in-game packets from a connected client (raw,
// or framed by a client's own protocol so that the messages are reached) or from a stranger.
// Nothing may crash, hang or read past a datagram.
#include "Server/InMemoryGameWorld.hpp"
#include "Server/Server.hpp"

#include "Both/Network/Messages.hpp"
#include "Both/Tests/TestGame.hpp"
#include "Console/SilentConsole.hpp"
#include "Core/Util/ScopedOverride.hpp"

#include <cstdint>
#include <cstring>

namespace
{
    class NoCallbackT final : public zn::ServerT::GuiCallbackI
    {
    public:
        void OnServerStateChanged(const char*) override {}
    };

    NetDataT Datagram(const uint8_t* Bytes, size_t Size)
    {
        NetDataT D;
        for (size_t i = 0; i < Size; i++) D.WriteByte(char(Bytes[i]));
        return D;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static zn::SilentConsoleT Silent;
    const zn::ScopedOverrideT<zn::ConsoleI*> ConsoleScope(zn::Console, &Silent);
    zn::Testing::TestGameScopeT Scope;
    Scope.Game.AcceptedClasses = { "HumanPlayer", "info_player_start" };

    zn::InMemoryWorldLoaderT Loader;
    Loader.Worlds["Games/G/Worlds/W.zw"].PlayerStarts.push_back({ Vector3T<double>(), 0 });
    NoCallbackT  Callback;
    zn::ServerT  Server("G", 0, Callback, Loader);
    Server.ChangeLevel("W");

    // The connected client, and a stranger on another port of the same host.
    const NetAddressT Client(127, 0, 0, 1, 9), Stranger(127, 0, 0, 1, 10);
    NetDataT Connect;
    zn::Msg::WriteConnectionlessHeader(Connect, 0);
    zn::Msg::CS0_ConnectRequestT{ "Kim", "Trooper" }.Write(Connect);
    Server.HandlePacket(Connect, Client);
    GameProtocol1T ClientProtocol;

    // Each datagram: a selector byte, a length byte, then that many bytes (fewer at the end).
    while (Size >= 2)
    {
        const uint8_t Selector = Data[0];
        const size_t  Length   = std::min<size_t>(Data[1], Size - 2);
        NetDataT      D        = Datagram(Data + 2, Length);
        Data += 2 + Length;
        Size -= 2 + Length;

        switch (Selector % 4)
        {
            case 0: Server.HandlePacket(D, Client); break;
            case 1: Server.HandlePacket(D, Stranger); break;
            case 2:
            {
                NetDataT Framed = ClientProtocol.GetTransmitData(ArrayT<ArrayT<char>>(), D.Data);
                Server.HandlePacket(Framed, Client);
                break;
            }
            default:
            {
                if (D.Data.Size() > GameProtocol1T::MaxReliableSize) break;
                ArrayT<ArrayT<char>> Reliable;
                Reliable.PushBack(D.Data);
                NetDataT Framed = ClientProtocol.GetTransmitData(Reliable, ArrayT<char>());
                Server.HandlePacket(Framed, Client);
                break;
            }
        }
    }

    return 0;
}
