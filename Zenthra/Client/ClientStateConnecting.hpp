#ifndef ZN_CLIENT_CLIENT_STATE_CONNECTING_HPP
#define ZN_CLIENT_CLIENT_STATE_CONNECTING_HPP

#include "Client/ClientState.hpp"

#include "Both/Network/WarningLimiter.hpp"

#include <cstdint>
#include <string>

class NetAddressT;
class NetDataT;

namespace zn
{
    class ClientT;

    // Asks the server of the client's ServerAddress for a connection and waits up to 8 seconds of
    // frame time for its answer: an acceptance leads into the game, a refusal, a failure or the
    // end of the wait back to idle. Answers from another address or to another request are
    // ignored with a warning, so a late answer to an earlier attempt does not connect. Any host
    // can send to the client's port: the warnings about its packets are limited per kind and host.
    class ClientStateConnectingT final : public ClientStateT
    {
    public:
        static constexpr float TimeOut = 8.0f;

        explicit ClientStateConnectingT(ClientT& Client);

        int  GetStateID() const override { return Connecting; }
        bool HandleMouse(const MouseEventT&) override { return false; }
        bool HandleKey(const KeyboardEventT&) override { return false; }
        void Render(float) override {}
        void Update(float FrameTime) override;

    private:
        void HandleConnectionlessReply(NetDataT& InData, const NetAddressT& Sender);
        void Warn(const char* Kind, const NetAddressT& Sender, const std::string& Line);

        ClientT&        Client;
        const uint32_t  PacketID;
        float           TimeLeft = TimeOut;
        double          Clock    = 0.0;   // seconds of frame times, for the warnings
        WarningLimiterT Warnings;
    };
}

#endif
