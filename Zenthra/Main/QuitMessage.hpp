#ifndef ZN_MAIN_QUIT_MESSAGE_HPP
#define ZN_MAIN_QUIT_MESSAGE_HPP

// The one message of the start-up code's message queue: a request to quit the launcher loop.
// Posting it again before it was taken keeps the first code.
void PostQuitMessage(int ExitCode);

// Takes a posted quit message from the queue: true (and its code) if there was one.
bool TakeQuitMessage(int* ExitCode = nullptr);

#endif
