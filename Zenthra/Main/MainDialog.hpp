#ifndef ZN_MAIN_MAIN_DIALOG_HPP
#define ZN_MAIN_MAIN_DIALOG_HPP

class WinSockT;

// The launcher dialog "MainDialog", shown modally. Returns its end code: 0 Cancel, 1 OK,
// 2 Configure, 3 Get Sv Info, 4 Ping Server, 5 Send NOP; -1 the dialog could not be created
// (no display, or dialogs are turned off by ZENTHRA_NO_DIALOGS as for every message box),
// -2 no player model, -3 no game directory, -4 no world found for the first game.
int ShowMainDialog();

// The launcher's network probes of the remote server named by dlg_clRemoteName, from a socket
// on dlg_clPortNr (LauncherProbes.hpp has the forms that tests drive).
void PingServer(const WinSockT& WinSock);
void SendNoOperation(const WinSockT& WinSock);

#endif
