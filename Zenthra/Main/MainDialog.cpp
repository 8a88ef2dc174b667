#include "MainDialog.hpp"

#include "MainDialogProc.hpp"
#include "MainDialogTemplate.hpp"
#include "MessageBox.hpp"

#include "Main/Dialog/GtkDialog.hpp"

int ShowMainDialog()
{
    // The dialog waits for the user, so it is shown only where a message box would be.
    if (!CanShowGraphicalMessageBox()) return -1;

    MainDialogProcT Proc;
    return zn::Dialog::RunGtkDialog(GetMainDialogTemplate(), Proc);
}
