/*
 * Shows the launcher dialog again and again and carries out the choice it returns, until the user
 * leaves or a quit message arrives. Positive codes are actions, negative ones are failures of the
 * dialog, and after either the dialog comes back.
 */
#include "LauncherLoop.hpp"

#include "MainDialog.hpp"
#include "MessageBox.hpp"
#include "QuitMessage.hpp"
#include "RunEngine.hpp"

#include "Console/Console.hpp"

int RunLauncherLoop(const WinSockT& WinSock)
{
    bool Leave = false;

    while (!Leave)
    {
        switch (ShowMainDialog())
        {
            case  0: Leave = true; break;
            case  1: RunEngine(); break;
            case  2: zn::Console->Print("Sorry, this is not yet implemented.\n"); break;
            case  3: zn::Console->Print("Sorry, server information is not yet implemented.\n"); break;
            case  4: PingServer(WinSock); break;
            case  5: SendNoOperation(WinSock); break;
            case -1: ShowFatalError("DialogBox() failed!"); break;
            case -2: ShowFatalError("Could not fill list with model names!"); break;
            case -3: ShowFatalError("Could not fill list with game  names!"); break;
            case -4: ShowFatalError("Could not fill list with world names!"); break;
            default: break;
        }

        int ExitCode = 0;
        // Checked even when Leave is set, so the exit code of a waiting quit message wins over the
        // 0 below.
        if (TakeQuitMessage(&ExitCode)) return ExitCode;
    }
    return 0;
}
