#ifndef ZN_CONSOLE_CONSOLE_STDOUT_HPP
#define ZN_CONSOLE_CONSOLE_STDOUT_HPP

#include "Console.hpp"

namespace zn
{
    // Writes every text to standard output, flushing it at each line end (a server's output read
    // from a pipe or a file is a log, not blocks), and optionally after each call.
    class ConsoleStdoutT : public ConsoleI
    {
    public:
        explicit ConsoleStdoutT(bool AutoFlush_ = false) : AutoFlush(AutoFlush_) {}

        void Print(const std::string& s) override;
        void DevPrint(const std::string& s) override;
        void Warning(const std::string& s) override;
        void DevWarning(const std::string& s) override;

    private:
        void Write(const char* Prefix, const std::string& s);

        bool AutoFlush;
    };

    // The default console, which zn::Console points to at start-up.
    extern ConsoleStdoutT ConsoleStdout;
}

#endif
