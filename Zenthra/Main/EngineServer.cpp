#include "EngineServer.hpp"

#include "DialogVars.hpp"

#include "Server/WorldFileLoader.hpp"

namespace
{
    // The game server on dlg_svPortNr, on the world files of the game.
    class EngineServerT final : public EngineServerI
    {
    public:
        EngineServerT(const std::string& GameName, ServerGuiCallbackI& GuiCallback)
            : Server(GameName, uint16_t(dlg_svPortNr.GetValueInt()), GuiCallback, WorldLoader)
        {
        }

        void Update(double MaxWaitSeconds) override { Server.Update(MaxWaitSeconds); }
        bool IsIdle() const override { return Server.IsIdle(); }

    private:
        zn::WorldFileLoaderT WorldLoader;
        zn::ServerT          Server;   // after the loader, which it uses until it goes
    };
}

std::unique_ptr<EngineServerI> MakeEngineServer(const std::string& GameName, ServerGuiCallbackI& GuiCallback)
{
    return std::make_unique<EngineServerT>(GameName, GuiCallback);
}
