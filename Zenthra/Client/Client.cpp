/*
 * Keeps one state object and passes keys, mouse, drawing and updates to it. The console functions
 * and the states ask for another state by a number in NextState. ApplyStateChange, run first in
 * the four forwarding methods, turns that number into a new object, unless a call into the present
 * one is still running. The socket, the server address and the packet counter belong to the client
 * and so outlast the state objects.
 */
#include "Client.hpp"

#include "ClientStateConnecting.hpp"
#include "ClientStateIdle.hpp"
#include "ClientStateInGame.hpp"

#include "Both/Network/Messages.hpp"
#include "Both/Network/NetData.hpp"
#include "Console/ConFunc.hpp"
#include "Console/ConVar.hpp"
#include "Console/Console.hpp"

using zn::ClientT;

zn::ClientT* zn::ClientInstance = nullptr;

namespace
{
    ConVarT cl_rc_password("cl_rc_password", "", 0x1,
                           "The password with which the client sends remote console commands to the server.", nullptr);

    // Raised when the client is neither idle nor in one of the states the function expects.
    int UnknownState(lua_State* L) { return luaL_error(L, "The client is in an unknown state.\n"); }

    int Connect(lua_State* L)
    {
        ClientT* Client = zn::ClientInstance;
        if (!Client) return luaL_error(L, "The client instance is not available.\n");

        switch (Client->GetStateID())
        {
            case zn::ClientStateT::Idle:       break;
            case zn::ClientStateT::Connecting: return luaL_error(L, "The client is already connecting...\n");
            case zn::ClientStateT::InGame:     return luaL_error(L, "The client is already connected.\n");
            default:                           return UnknownState(L);
        }

        const std::string   ServerName = luaL_checkstring(L, 1);
        const lua_Integer   PortNr     = luaL_checkinteger(L, 2);
        // The range is tested on the wide integer, before the cast to 16 bits: 65616 would
        // otherwise turn into port 80.
        if (PortNr < 0 || PortNr > 0xFFFF) return luaL_error(L, "The port number %d is out of range.\n", int(PortNr));

        // luaL_error does not return, so the handler only notes the failure and the error is
        // raised after it has ended. A name that fails leaves ServerAddress and NextState as they
        // were.
        bool Resolved = true;
        try
        {
            Client->ServerAddress = NetAddressT(ServerName.c_str(), uint16_t(PortNr));
        }
        catch (const NetAddressT::BadHostName&)
        {
            Resolved = false;
        }
        if (!Resolved) return luaL_error(L, "Unable to resolve server name \"%s\".\n", ServerName.c_str());

        // The address is set before this, as the connecting state sends its request to it from its
        // constructor.
        Client->NextState = zn::ClientStateT::Connecting;
        return 0;
    }

    int Disconnect(lua_State* L)
    {
        ClientT* Client = zn::ClientInstance;
        if (!Client) return luaL_error(L, "The client instance is not available.\n");

        switch (Client->GetStateID())
        {
            case zn::ClientStateT::Idle:       return luaL_error(L, "The client is not connected.\n");
            case zn::ClientStateT::Connecting:
            case zn::ClientStateT::InGame:     Client->NextState = zn::ClientStateT::Idle; return 0;
            default:                           return UnknownState(L);
        }
    }

    // Sends the command to the server of the last connect; the in-game state prints the answer.
    int RemoteCommand(lua_State* L)
    {
        ClientT* Client = zn::ClientInstance;
        if (!Client) return 0;

        NetDataT Request;
        // Connect requests draw from the same counter, so a command sent while connecting gets
        // another ID than the waiting request.
        zn::Msg::WriteConnectionlessHeader(Request, Client->PacketIDCount++);
        zn::Msg::CS0_RemoteCommandT{ cl_rc_password.GetValueString(), luaL_checkstring(L, 1) }.Write(Request);

        try
        {
            Request.Send(Client->Socket, Client->ServerAddress);
        }
        catch (const NetDataT::WinSockAPIError& E)
        {
            zn::Console->Print(FormatString("Send failed (WSA error %u)!\n", E.Error));
        }
        catch (const NetDataT::MessageLength& E)
        {
            zn::Console->Print(FormatString("Message too long (wanted %u, actual %u)!\n", E.Wanted, E.Actual));
        }
        return 0;
    }

    ConFuncT ConnectFunc("connect", Connect, 0x1, "Connects the client to the server.");
    ConFuncT DisconnectFunc("disconnect", Disconnect, 0x1, "Disconnects the client from the server.");
    ConFuncT RconFunc("rcon", RemoteCommand, 0x1, "Sends a command to the remote console, e.g.   rcon(\"changeLevel('<MapName>')\")");
}

const char* zn::ClientStateName(int StateID)
{
    switch (StateID)
    {
        case ClientStateT::Idle:       return "idle";
        case ClientStateT::Connecting: return "connecting";
        case ClientStateT::InGame:     return "ingame";
        default:                       return "unknown";
    }
}

// Raises StateCallDepth for its own lifetime, so the count also falls when the state's method
// throws. Calls nest: a client call from inside Update brings it to 2, and its end back to 1.
class ClientT::StateCallT
{
public:
    explicit StateCallT(ClientT& Client_) : Client(Client_) { Client.StateCallDepth++; }
    ~StateCallT() { Client.StateCallDepth--; }

    StateCallT(const StateCallT&) = delete;
    StateCallT& operator=(const StateCallT&) = delete;

private:
    ClientT& Client;
};

// The idle state's constructor already closes the socket and writes ServerAddress. This works
// because State is declared after both members and is therefore initialized after them.
ClientT::ClientT(const SettingsT& Settings_, ClientWorldLoaderI& WorldLoader_)
    : Settings(Settings_), WorldLoader(WorldLoader_), State(std::make_unique<ClientStateIdleT>(*this))
{
    ClientInstance = this;
}

ClientT::~ClientT()
{
    State.reset();   // an in-game state still sends its last packet through the socket
    CloseSocket();
    ClientInstance = nullptr;
}

void ClientT::CloseSocket()
{
    if (Socket != INVALID_SOCKET) closesocket(Socket);
    Socket = INVALID_SOCKET;
}

void ClientT::SetMainMenu(MainMenuI* MainMenu_)
{
    MainMenu = MainMenu_;
    if (MainMenu) MainMenu->OnClientStateChanged(ClientStateName(State->GetStateID()));
}

void ClientT::ApplyStateChange()
{
    // A request made during a state call stays in NextState until a call that starts at depth 0.
    // Without the depth test, a nested call could delete the state whose Update is still on the
    // stack.
    if (State->GetStateID() == NextState || StateCallDepth > 0) return;

    // The old state goes first: leaving the game says goodbye before the idle state closes the socket.
    State.reset();
    // From the reset until the assignment State is empty, so neither the old state's destructor
    // nor the new one's constructor may call the client's GetStateID, which goes through State.
    switch (NextState)
    {
        case ClientStateT::Connecting: State = std::make_unique<ClientStateConnectingT>(*this); break;
        case ClientStateT::InGame:     State = std::make_unique<ClientStateInGameT>(*this); break;
        // Writing the number back matters for unknown values: if NextState stayed 7, the test at
        // the top would never match and a new idle state would be built again and again.
        default:                       NextState = ClientStateT::Idle;
                                       State = std::make_unique<ClientStateIdleT>(*this); break;
    }

    // A constructor may ask for another state at once (a failed attempt goes idle): that change
    // comes with the next call.
    if (MainMenu) MainMenu->OnClientStateChanged(ClientStateName(State->GetStateID()));
}

bool ClientT::HandleKey(const KeyboardEventT& KE)
{
    // Comes before StateCallT, whose own count would otherwise hold back every change. The same
    // order holds in the methods below.
    ApplyStateChange();
    const StateCallT Call(*this);
    return State->HandleKey(KE);
}

bool ClientT::HandleMouse(const MouseEventT& ME)
{
    ApplyStateChange();
    const StateCallT Call(*this);
    return State->HandleMouse(ME);
}

void ClientT::Render(float FrameTime)
{
    ApplyStateChange();
    const StateCallT Call(*this);
    State->Render(FrameTime);
}

void ClientT::Update(float FrameTime)
{
    ApplyStateChange();
    const StateCallT Call(*this);
    State->Update(FrameTime);
}
