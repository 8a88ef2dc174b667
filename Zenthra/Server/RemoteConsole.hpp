#ifndef ZN_SERVER_REMOTE_CONSOLE_HPP
#define ZN_SERVER_REMOTE_CONSOLE_HPP

#include <string>

namespace zn
{
    // The server's answer to one remote console command: without the setting sv_rc_password
    // nothing runs; a missing or wrong password runs nothing either (and is never shown);
    // otherwise Command runs on the console interpreter and the answer is what it printed, which
    // is also printed on the console itself. The answer is not cut to the reply's length.
    std::string AnswerRemoteCommand(bool IsComplete, const std::string& Password, const std::string& Command);
}

#endif
