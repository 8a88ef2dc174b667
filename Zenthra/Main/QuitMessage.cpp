/*
 * Keeps one pending exit code for the process: the first post wins, and taking it empties the
 * slot.
 */
#include "QuitMessage.hpp"

#include <optional>

namespace
{
    std::optional<int> PendingQuit;
}

void PostQuitMessage(int ExitCode)
{
    if (!PendingQuit) PendingQuit = ExitCode;
}

bool TakeQuitMessage(int* ExitCode)
{
    if (!PendingQuit) return false;
    if (ExitCode) *ExitCode = *PendingQuit;
    PendingQuit.reset();
    return true;
}
