#ifndef ZN_MAIN_COMMAND_LINE_HPP
#define ZN_MAIN_COMMAND_LINE_HPP

#include <string>

// Sets the dlg_* console variables from argv[1] onwards, left to right, options compared
// without regard to case; -con runs its command in ConsoleInterpreter at once. RunImmediately
// is set, and cleared by -showDialog. Returns false when the help is to be shown: on -help, on
// an option without its value, or on a second bare word after the world name.
bool ParseCommandLine(int argc, const char* const* argv, bool& RunImmediately);

// The help text, with the current values of the variables filled in.
std::string BuildCommandLineHelp();

#endif
