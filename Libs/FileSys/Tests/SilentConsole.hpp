#ifndef ZN_FILESYS_TESTS_SILENT_CONSOLE_HPP
#define ZN_FILESYS_TESTS_SILENT_CONSOLE_HPP

#include "Console/Console.hpp"

namespace zn
{
    // Drops everything, for runs that open many files and care for none of the messages.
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
