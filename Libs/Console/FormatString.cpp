#include "Console.hpp"

#include "Core/Templates/Array.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
    const size_t BufferSize = 1024;

    std::string FormatV(const char* Format, va_list Args)
    {
        char Buffer[BufferSize];
        vsnprintf(Buffer, BufferSize, Format, Args);
        return Buffer;
    }

    // Two stacks make a queue: new texts go onto the input stack; the output stack holds the
    // older ones with the oldest on top.
    ArrayT<ArrayT<char>> InputStack;
    ArrayT<ArrayT<char>> OutputStack;
    char                 DequeueResult[BufferSize];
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
    const size_t        Len = std::min<size_t>(Top.Size(), BufferSize);
    memcpy(DequeueResult, &Top[0], Len);
    DequeueResult[BufferSize - 1] = 0;
    OutputStack.DeleteBack();
    return DequeueResult;
}
