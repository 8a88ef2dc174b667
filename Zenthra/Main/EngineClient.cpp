#include "EngineClient.hpp"

#include "DialogVars.hpp"
#include "EngineGuis.hpp"

#include "Client/Client.hpp"
#include "Client/ClientWindow.hpp"
#include "Client/WorldFileClientLoader.hpp"

namespace
{
    // The game client, which connects with dlg_clPortNr, dlg_fmPlayerName and dlg_fmModelName,
    // tells its state to the main-menu GUI's script function "OnClientStateChanged" and draws
    // its view in the client GUI's window. Naming the window class here links it into every
    // program with a client, so that scripts can create it.
    class EngineClientT final : public EngineClientI, private zn::ClientT::MainMenuI
    {
    public:
        EngineClientT() : Client(zn::ClientT::SettingsT{ dlg_clPortNr, dlg_fmPlayerName, dlg_fmModelName }, WorldLoader) {}

        void SetMainMenu(EngineGuisI& Guis_) override
        {
            Guis = &Guis_;
            if (auto* Window = dynamic_cast<zn::ClientWindowT*>(Guis->GetClientWindow())) Window->SetClient(&Client);
            Client.SetMainMenu(this);
        }

        void MainLoop(float FrameTime) override { Client.Update(FrameTime); }

    private:
        void OnClientStateChanged(const char* State) override { Guis->CallMainMenu("OnClientStateChanged", State); }
        zn::GuiSys::GuiI* GetGui() override { return Guis->GetMainMenu(); }

        EngineGuisI*               Guis = nullptr;   // set before the client tells anything
        zn::WorldFileClientLoaderT WorldLoader;
        zn::ClientT                Client;          // after the loader, which it uses until it goes
    };
}

std::unique_ptr<EngineClientI> MakeEngineClient()
{
    return std::make_unique<EngineClientT>();
}
