#ifndef ZN_MAIN_LAUNCHER_LOOP_HPP
#define ZN_MAIN_LAUNCHER_LOOP_HPP

class WinSockT;

// Shows the launcher dialog again and again, with the values the previous run of it stored in
// the console variables, and carries out what its end code asks, until it is cancelled or a
// quit message is posted (the dialog's errors post one). The probes use WinSock's sockets.
// The program's exit code: 0 after Cancel, else the quit message's code (1 after an error).
int RunLauncherLoop(const WinSockT& WinSock);

#endif
