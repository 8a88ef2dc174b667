/*
 * Entering idle closes the socket and zeroes the server address.
 */
#include "ClientStateIdle.hpp"

#include "Client.hpp"

zn::ClientStateIdleT::ClientStateIdleT(ClientT& Client)
{
    Client.CloseSocket();
    Client.ServerAddress = NetAddressT(0, 0, 0, 0, 0);
}
