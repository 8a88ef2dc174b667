#include "Console.hpp"

#include <cstdarg>
#include <cstdio>
#include <deque>

namespace
{
    // The whole text, however long: a cut line would lose its end and run into the next.
    std::string FormatV(const char* Format, va_list Args)
    {
        char    Small[256];
        va_list Again;
        va_copy(Again, Args);
        const int Length = vsnprintf(Small, sizeof(Small), Format, Args);

        std::string Result;
        if (Length < 0) Result.clear();
        else if (std::size_t(Length) < sizeof(Small)) Result.assign(Small, std::size_t(Length));
        else
        {
            Result.resize(std::size_t(Length));
            vsnprintf(Result.data(), Result.size() + 1, Format, Again);
        }
        va_end(Again);
        return Result;
    }

    // Oldest first. A process that never drains the queue (a dedicated server) or a flood of
    // diagnostics between two drains keeps only the newest texts, so the queue never outgrows
    // MaxQueuedStrings.
    std::deque<std::string> Queue;
    std::string             DequeueResult;
}

std::string FormatString(const char* Format, ...)
{
    if (Format == nullptr) return "";

    va_list Args;
    va_start(Args, Format);
    std::string Result = FormatV(Format, Args);
    va_end(Args);
    return Result;
}

void EnqueueString(const char* Format, ...)
{
    if (Format == nullptr) return;

    va_list Args;
    va_start(Args, Format);
    const std::string Text = FormatV(Format, Args);
    va_end(Args);

    if (Queue.size() >= MaxQueuedStrings) Queue.pop_front();
    Queue.push_back(Text.c_str());   // up to a NUL that the text may hold, as a C string reads it
}

const char* DequeueString()
{
    if (Queue.empty()) return nullptr;

    DequeueResult = std::move(Queue.front());
    Queue.pop_front();
    return DequeueResult.c_str();
}
