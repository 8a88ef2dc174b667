/*
 * Holds what the server knows of one client; entering a world resets the progress fields but
 * leaves the address, the names, the framing and the queued reliable messages as they are.
 */
#include "ClientConnection.hpp"

zn::ClientConnectionT::ClientConnectionT(const NetAddressT& ClientAddress_, const std::string& PlayerName_,
                                         const std::string& ModelName_)
    : ClientAddress(ClientAddress_), PlayerName(PlayerName_), ModelName(ModelName_)
{
}

void zn::ClientConnectionT::ResetForWorld(uint32_t EntityID_)
{
    State                  = WaitingForWorldAck;
    EntityID               = EntityID_;
    HasEntity              = true;
    // Frame numbers acknowledged in the previous world must not count in this one.
    LastKnownFrameReceived = 0;
    BaseLineFrameNr        = 0;
    PVSLists.Clear();
    CurrentPVSIndex        = 0;
    PacketsSinceWorldReset = 0;
    HeardSinceWorldReset   = false;
}
