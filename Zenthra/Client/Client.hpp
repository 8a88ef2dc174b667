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

        explicit ClientT(const SettingsT& Settings);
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

        const SettingsT Settings;
        int             NextState     = ClientStateT::Idle;
        SOCKET          Socket        = INVALID_SOCKET;
        NetAddressT     ServerAddress = NetAddressT(0, 0, 0, 0, 0);
        uint32_t        PacketIDCount = 0;   // the next connection-less request's PacketID

        void CloseSocket();

    private:
        void ApplyStateChange();

        std::unique_ptr<ClientStateT> State;
        MainMenuI*                    MainMenu = nullptr;
    };

    // The client while one exists; NULL otherwise.
    extern ClientT* ClientInstance;

    // The name of a state number: "idle", "connecting", "ingame"; "unknown" for others.
    const char* ClientStateName(int StateID);
}

#endif
