#include "Console.hpp"

#include "Core/Templates/Array.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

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

    // Two stacks make a queue: new texts go onto the input stack; the output stack holds the
    // older ones with the oldest on top.
    ArrayT<ArrayT<char>> InputStack;
    ArrayT<ArrayT<char>> OutputStack;
    std::string          DequeueResult;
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

    InputStack.PushBackEmpty();
    ArrayT<char>& Entry = InputStack[InputStack.Size() - 1];
    Entry.Overwrite();
    for (size_t i = 0; i <= Text.size(); i++) Entry.PushBack(Text.c_str()[i]);
}

const char* DequeueString()
{
    if (OutputStack.Size() == 0)
    {
        if (InputStack.Size() == 0) return nullptr;

        for (unsigned long i = InputStack.Size(); i > 0; i--) OutputStack.PushBack(InputStack[i - 1]);
        InputStack.Clear();
    }

    const ArrayT<char>& Top = OutputStack[OutputStack.Size() - 1];
    DequeueResult.assign(&Top[0]);   // each entry ends with its NUL
    OutputStack.DeleteBack();
    return DequeueResult.c_str();
}
