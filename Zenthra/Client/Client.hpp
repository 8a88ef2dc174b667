#ifndef ZN_CLIENT_CLIENT_HPP
#define ZN_CLIENT_CLIENT_HPP

#include "Client/ClientState.hpp"

#include "Both/Network/NetAddress.hpp"
#include "Both/Network/Socket.hpp"

#include <cstdint>
#include <memory>

class ConVarT;

namespace zn
{
    class ClientWorldLoaderI;
    namespace GuiSys { class GuiI; }

    // The game client: it owns its UDP socket (while connecting and in game) and the object of its
    // current state. A state change is asked for by setting NextState and takes effect at the
    // start of the client's next call, so that no state object is deleted while it works; the
    // main menu hears of each change. The settings and the main menu must outlive the client.
    // While it exists it is the ClientInstance, which the console functions use.
    class ClientT
    {
    public:
        // What the client tells the main menu: the name of its new state ("idle", "connecting",
        // "ingame").
        class MainMenuI
        {
        public:
            virtual void OnClientStateChanged(const char* State) = 0;

            // The main-menu GUI, which the game activates and raises (Escape, leaving the game);
            // NULL when there is none.
            virtual GuiSys::GuiI* GetGui() { return nullptr; }

        protected:
            ~MainMenuI() = default;
        };

        // The settings the client reads when it connects: its own port and the names it connects with.
        struct SettingsT
        {
            const ConVarT& PortNr;
            const ConVarT& PlayerName;
            const ConVarT& ModelName;
        };

        // The in-game state loads the worlds the server names through WorldLoader.
        ClientT(const SettingsT& Settings, ClientWorldLoaderI& WorldLoader);
        ~ClientT();   // the state goes first (a connection still says goodbye), then the socket

        ClientT(const ClientT&) = delete;
        ClientT& operator=(const ClientT&) = delete;

        // Tells the main menu the current state; it must be set before the first state change.
        void SetMainMenu(MainMenuI* MainMenu_);

        bool HandleKey(const KeyboardEventT& KE);
        bool HandleMouse(const MouseEventT& ME);
        void Render(float FrameTime);
        void Update(float FrameTime);

        int GetStateID() const { return State->GetStateID(); }

        // --- For the states and the console functions ---

        const SettingsT     Settings;
        ClientWorldLoaderI& WorldLoader;
        int             NextState     = ClientStateT::Idle;
        SOCKET          Socket        = INVALID_SOCKET;
        NetAddressT     ServerAddress = NetAddressT(0, 0, 0, 0, 0);
        uint32_t        PacketIDCount = 0;   // the next connection-less request's PacketID

        void CloseSocket();

        GuiSys::GuiI* GetMainMenuGui() const { return MainMenu ? MainMenu->GetGui() : nullptr; }

    private:
        void ApplyStateChange();

        // Counts the state's operations that are running: a world load draws whole frames from
        // inside the state's Update, and no state change may delete the state meanwhile.
        class StateCallT;

        std::unique_ptr<ClientStateT> State;
        MainMenuI*                    MainMenu       = nullptr;
        int                           StateCallDepth = 0;
    };

    // The client while one exists; NULL otherwise.
    extern ClientT* ClientInstance;

    // The name of a state number: "idle", "connecting", "ingame"; "unknown" for others.
    const char* ClientStateName(int StateID);
}

#endif
