#include "MainDialog.hpp"

// The launcher dialog does not exist yet: it can never be created, and so never asks for the
// probes.
int ShowMainDialog()
{
    return -1;
}

void PingServer() {}
void SendNoOperation() {}
