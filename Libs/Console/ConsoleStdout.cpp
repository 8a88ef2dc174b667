/*
 * Sends the four kinds of console text to std::cout, each through Write with its own prefix, and
 * makes this console the initial target of zn::Console.
 */
#include "ConsoleStdout.hpp"

#include <iostream>

zn::ConsoleStdoutT zn::ConsoleStdout(false);
zn::ConsoleI*      zn::Console = &zn::ConsoleStdout;

void zn::ConsoleStdoutT::Write(const char* Prefix, const std::string& s)
{
    std::cout << Prefix << s;
    // Without AutoFlush, a text lacking '\n' is not flushed here.
    if (AutoFlush || s.find('\n') != std::string::npos) std::cout.flush();
}

void zn::ConsoleStdoutT::Print(const std::string& s)      { Write("", s); }
void zn::ConsoleStdoutT::DevPrint(const std::string& s)   { Write("[Dev] ", s); }
void zn::ConsoleStdoutT::Warning(const std::string& s)    { Write("Warning: ", s); }
void zn::ConsoleStdoutT::DevWarning(const std::string& s) { Write("[Dev] Warning: ", s); }
