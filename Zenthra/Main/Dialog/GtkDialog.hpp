#ifndef ZN_MAIN_DIALOG_GTK_DIALOG_HPP
#define ZN_MAIN_DIALOG_GTK_DIALOG_HPP

#include "Main/Dialog/Dialog.hpp"

#include <string>

namespace zn::Dialog
{
    // Whether GTK can start in this process (it needs a display); it is started on the first call.
    bool InitGtk();

    // Makes the dialog of Template with GTK, runs Proc's start, shows the dialog modally and
    // returns the code that Proc ended it with. -1 when GTK cannot start. Nothing of the dialog
    // is left when it returns.
    int RunGtkDialog(const TemplateT& Template, ProcI& Proc);

    // Shows a modal message box with Text, Caption as its title and one OK button, and returns
    // when it is closed; false at once when GTK cannot start.
    bool ShowGtkMessageBox(const std::string& Caption, const std::string& Text, bool IsError);
}

#endif
