#ifndef ZN_MAIN_MINIMAL_SERVER_HPP
#define ZN_MAIN_MINIMAL_SERVER_HPP

#include "EngineServer.hpp"

#include "Both/Network/NetAddress.hpp"
#include "Both/Network/Socket.hpp"
#include "Core/Util/Timer.hpp"

#include <string>

class NetDataT;

// The game server until worlds can be loaded and played: it owns the UDP socket on dlg_svPortNr,
// answers the connection-less requests (ping, information, remote console) and refuses every
// connection, as its world holds no player entity yet. changeLevel records the world's name and
// tells the GUI callback. It never blocks longer than its 10 ms network wait, reads at most 20
// datagrams a frame, and holds no clients.
class MinimalServerT final : public EngineServerI
{
public:
    // Throws ServerInitFailureT when the port cannot be had.
    MinimalServerT(const std::string& GameName, ServerGuiCallbackI& GuiCallback);
    ~MinimalServerT() override;

    MinimalServerT(const MinimalServerT&) = delete;
    MinimalServerT& operator=(const MinimalServerT&) = delete;

    void Update() override;

    // Loads the world of that name (empty: unloads the world).
    void ChangeLevel(const std::string& NewWorldName);

    const std::string& GetWorldName() const { return WorldName; }

private:
    bool WaitForInput();   // false when nothing arrived within the frame's wait
    void ReadDatagrams();
    void HandleConnectionlessPacket(NetDataT& InData, const NetAddressT& Sender);
    void Answer(const NetDataT& Reply, const NetAddressT& To);

    TimerT              Timer;
    SOCKET              ServerSocket;
    std::string         GameName;    // told to clients once they can connect
    std::string         WorldName;   // empty while no world is loaded
    ServerGuiCallbackI& GuiCallback;
};

// The server while one exists, for changeLevel; NULL otherwise.
extern MinimalServerT* ServerInstance;

#endif
