/*
 * Alternates between handling window messages and sleeping 2 ms, so that the tests can wait for
 * asynchronous X events.
 */
#include "PumpMessages.hpp"

#include "Window/SingleOpenGLWindow.hpp"

#include <chrono>
#include <thread>

bool PumpMessagesUntil(const std::function<bool(bool QuitReported)>& Done)
{
    // The steady clock keeps system time changes out of the limit.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < Deadline)
    {
        if (Done(SingleOpenGLWindow->HandleWindowMessages())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}
