#ifndef ZN_WINDOW_TESTS_PUMP_MESSAGES_HPP
#define ZN_WINDOW_TESTS_PUMP_MESSAGES_HPP

#include <functional>

// Handles the window's messages until Done holds, for at most two seconds; Done is told whether
// the messages just handled reported a quit. Returns whether Done came to hold.
bool PumpMessagesUntil(const std::function<bool(bool QuitReported)>& Done);

#endif
