#ifndef ZN_CLIENT_CLIENT_STATE_IDLE_HPP
#define ZN_CLIENT_CLIENT_STATE_IDLE_HPP

#include "Client/ClientState.hpp"

namespace zn
{
    class ClientT;

    // Not connected: it closes the client's socket and forgets the server, and then does nothing.
    class ClientStateIdleT final : public ClientStateT
    {
    public:
        explicit ClientStateIdleT(ClientT& Client);

        int  GetStateID() const override { return Idle; }
        bool HandleMouse(const MouseEventT&) override { return false; }
        bool HandleKey(const KeyboardEventT&) override { return false; }
        void Render(float) override {}
        void Update(float) override {}
    };
}

#endif
