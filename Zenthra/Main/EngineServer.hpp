#ifndef ZN_MAIN_ENGINE_SERVER_HPP
#define ZN_MAIN_ENGINE_SERVER_HPP

#include "Server/Server.hpp"

#include <memory>
#include <string>

// What an engine run asks of its game server. Each Update waits for network input at most
// MaxWaitSeconds (and at most the server's 10 ms), handles it, and runs a server frame when one is
// due; the dedicated server's loop is paced by that wait. The run owns the server; the server owns
// its socket and its clients, and publishes itself for the console function changeLevel while it
// exists.
class EngineServerI
{
public:
    virtual ~EngineServerI() = default;
    virtual void Update(double MaxWaitSeconds) = 0;
    virtual bool IsIdle() const = 0;   // no clients and no world
};

// Told when the server has loaded a world ("maploaded") or unloaded it ("idle").
using ServerGuiCallbackI = zn::ServerT::GuiCallbackI;

// The dedicated server's callback: it has no GUI to tell.
class NoGuiCallbackT final : public ServerGuiCallbackI
{
public:
    void OnServerStateChanged(const char*) override {}
};

// A server that could not start; the text says why and is shown to the user.
using ServerInitFailureT = zn::ServerT::InitFailureT;

// The server of this build, on the port dlg_svPortNr; throws ServerInitFailureT.
std::unique_ptr<EngineServerI> MakeEngineServer(const std::string& GameName, ServerGuiCallbackI& GuiCallback);

#endif
