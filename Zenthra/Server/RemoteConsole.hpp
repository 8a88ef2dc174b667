#ifndef ZN_SERVER_REMOTE_CONSOLE_HPP
#define ZN_SERVER_REMOTE_CONSOLE_HPP

#include <string>

namespace zn
{
    // Whether a remote console request may run: never without the setting sv_rc_password, and
    // only with exactly that password (compared in a time that does not tell how much of a guess
    // was right). The password is never shown.
    enum class RemoteAccessT { NoPasswordSet, Refused, Granted };
    RemoteAccessT CheckRemoteAccess(bool IsComplete, const std::string& Password);

    // Runs Command on the console interpreter and returns what it printed, which is also printed
    // on the console itself. The answer is not cut to the reply's length.
    std::string RunRemoteCommand(const std::string& Command);
}

#endif
