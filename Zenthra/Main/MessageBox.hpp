#ifndef ZN_MAIN_MESSAGE_BOX_HPP
#define ZN_MAIN_MESSAGE_BOX_HPP

#include <string>

enum class MessageBoxKindT { Information, Error };

// A message box for the user. Caption and text always go to standard error; a graphical box is
// shown as well (and waited for) only when a display is present and the environment variable
// ZENTHRA_NO_DIALOGS is not set, so that tests and CI never wait for a click.
void ShowMessageBox(const std::string& Caption, const std::string& Text, MessageBoxKindT Kind);

// Whether ShowMessageBox would show a graphical box.
bool CanShowGraphicalMessageBox();

// An error box with the caption "Zenth-Engine", then a quit message with the code 1.
void ShowFatalError(const char* Message);

#endif
