#ifndef ZN_CONSOLE_CONSOLE_HPP
#define ZN_CONSOLE_CONSOLE_HPP

#include <cstddef>
#include <string>

namespace zn
{
    // Where all diagnostic and user-visible text goes. The pointer crosses into the modules, so
    // the slot order is fixed. Nothing is added to a text but the prefix: callers end their lines.
    class ConsoleI
    {
    public:
        virtual ~ConsoleI() = default;
        virtual void Print(const std::string& s) = 0;
        virtual void DevPrint(const std::string& s) = 0;    // "[Dev] " + s
        virtual void Warning(const std::string& s) = 0;     // "Warning: " + s
        virtual void DevWarning(const std::string& s) = 0;  // "[Dev] Warning: " + s
    };

    // The console everything prints through. Code that installs another console restores the
    // previous pointer when it is done.
    extern ConsoleI* Console;
}

// printf-style formatting of the whole text, however long (a cut line would lose its line end);
// NULL gives "".
std::string FormatString(const char* Format, ...) __attribute__((format(printf, 1, 2)));

// A first-in first-out queue of diagnostic strings, drained once a frame by the in-game client.
// EnqueueString formats like FormatString; a NULL format queues nothing. The queue holds at most
// MaxQueuedStrings texts: beyond them the oldest goes.
constexpr std::size_t MaxQueuedStrings = 1024;
void EnqueueString(const char* Format, ...) __attribute__((format(printf, 1, 2)));
// The oldest queued text, valid until the next call, or NULL when the queue is empty.
const char* DequeueString();

#endif
