#ifndef ZN_MAIN_CLIENT_GUI_CALLBACK_HPP
#define ZN_MAIN_CLIENT_GUI_CALLBACK_HPP

#include "EngineGuis.hpp"
#include "EngineServer.hpp"

// The local server's callback in a client run: it passes the server's state to the main-menu
// GUI's script function "OnServerStateChanged". It does not own the GUIs; before SetGuis it tells
// nobody.
class ClientGuiCallbackT final : public ServerGuiCallbackI
{
public:
    void SetGuis(EngineGuisI& Guis_) { Guis = &Guis_; }

    void OnServerStateChanged(const char* State) override
    {
        if (Guis) Guis->CallMainMenu("OnServerStateChanged", State);
    }

private:
    EngineGuisI* Guis = nullptr;
};

#endif
