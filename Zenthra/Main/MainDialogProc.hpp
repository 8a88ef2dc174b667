#ifndef ZN_MAIN_MAIN_DIALOG_PROC_HPP
#define ZN_MAIN_MAIN_DIALOG_PROC_HPP

#include "Main/Dialog/Dialog.hpp"

#include "Core/Platform/Directory.hpp"

#include <string>

// The behaviour of the launcher dialog: fills its items from the dlg_* console variables and the
// game folders below the working directory, enables the items of the chosen run mode, and ends
// with the code of the button pressed once the settings it shows were stored back (0 Cancel,
// 1 OK, 2 Configure, 3 Get Sv Info, 4 Ping Server, 5 Send NOP; -2 no player model, -3 no game,
// -4 no world for the first game). It owns nothing of the dialog.
class MainDialogProcT : public zn::Dialog::ProcI
{
public:
    void OnInit(zn::Dialog::DialogI& Dialog) override;
    void OnCommand(zn::Dialog::DialogI& Dialog, int ID, zn::Dialog::NotifyT Notify) override;

private:
    void End(zn::Dialog::DialogI& Dialog, int Code);
    void OnGameSelected(zn::Dialog::DialogI& Dialog);

    bool Ended = false;
};

// Copies the items into the console variables, in the order of the items; false, with the reason
// in the status line, at the first value that is not valid (what was stored before it stays).
bool ReadDialogSettings(zn::Dialog::DialogI& Dialog);

// Enables the items that the run mode of the radio button RadioID uses, and disables the others.
void ApplyRunMode(zn::Dialog::DialogI& Dialog, int RadioID);

// Whether the entry of "Games/" is a game: a directory with a short name whose game module can
// be read from its build directory.
bool IsValidGameDir(const zn::DirEntryT& Entry);

// Name without its extension: cut at the last "." that no "/" or "\" follows (a "." in the first
// place is not an extension).
std::string StripExtension(const std::string& Name);

#endif
