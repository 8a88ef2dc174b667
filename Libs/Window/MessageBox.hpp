#ifndef ZN_WINDOW_MESSAGE_BOX_HPP
#define ZN_WINDOW_MESSAGE_BOX_HPP

#include <string>

// An error message for the user: always written to standard error, and shown in a box as well
// when a display is present and ZENTHRA_NO_DIALOGS is not set (so tests never wait for a click).
void ShowErrorBox(const std::string& Caption, const std::string& Text);

#endif
