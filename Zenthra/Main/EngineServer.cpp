#include "EngineServer.hpp"

#include "DialogVars.hpp"

#include "Server/InMemoryGameWorld.hpp"

namespace
{
    // The game server on dlg_svPortNr. Until world files can be read, every world name gives an
    // empty world: the server runs and answers, and refuses players, as it has nowhere to put them.
    class EngineServerT final : public EngineServerI
    {
    public:
        EngineServerT(const std::string& GameName, ServerGuiCallbackI& GuiCallback)
            : Server(GameName, uint16_t(dlg_svPortNr.GetValueInt()), GuiCallback, WorldLoader)
        {
        }

        void Update() override { Server.Update(); }

    private:
        zn::InMemoryWorldLoaderT WorldLoader{ true };
        zn::ServerT              Server;   // after the loader, which it uses until it goes
    };
}

std::unique_ptr<EngineServerI> MakeEngineServer(const std::string& GameName, ServerGuiCallbackI& GuiCallback)
{
    return std::make_unique<EngineServerT>(GameName, GuiCallback);
}
