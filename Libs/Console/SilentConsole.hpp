#ifndef ZN_CONSOLE_SILENT_CONSOLE_HPP
#define ZN_CONSOLE_SILENT_CONSOLE_HPP

#include "Console.hpp"

namespace zn
{
    // Drops everything: for runs that care for none of the messages, and for output nobody shows.
    class SilentConsoleT : public ConsoleI
    {
    public:
        void Print(const std::string&) override {}
        void DevPrint(const std::string&) override {}
        void Warning(const std::string&) override {}
        void DevWarning(const std::string&) override {}
    };
}

#endif
