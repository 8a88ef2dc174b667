/*
 * Appends each text to one growing string, with a prefix for its kind, so that a caller can read
 * them all in call order.
 */
#ifndef ZN_CONSOLE_CONSOLE_STRING_BUFFER_HPP
#define ZN_CONSOLE_CONSOLE_STRING_BUFFER_HPP

#include "Console.hpp"

namespace zn
{
    // Collects all output in one string, e.g. to capture what one remote command printed.
    class ConsoleStringBufferT : public ConsoleI
    {
    public:
        void Print(const std::string& s) override      { Buffer += s; }
        void DevPrint(const std::string& s) override   { Buffer += "[Dev] " + s; }
        void Warning(const std::string& s) override    { Buffer += "Warning: " + s; }
        void DevWarning(const std::string& s) override { Buffer += "[Dev] Warning: " + s; }

        // A reference, not a copy: later output and Clear() change what the caller sees through
        // it.
        const std::string& GetBuffer() const { return Buffer; }
        void               Clear() { Buffer.clear(); }

    private:
        std::string Buffer;
    };
}

#endif
