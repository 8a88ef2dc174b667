#include "MessageBox.hpp"

#include "QuitMessage.hpp"

#include "Main/Dialog/GtkDialog.hpp"

#include <SDL.h>

#include <cstdlib>
#include <iostream>

namespace
{
    bool IsSet(const char* Name)
    {
        const char* Value = std::getenv(Name);
        return Value != nullptr && Value[0] != 0;
    }
}

bool CanShowGraphicalMessageBox()
{
    return !IsSet("ZENTHRA_NO_DIALOGS") && (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"));
}

void ShowMessageBox(const std::string& Caption, const std::string& Text, MessageBoxKindT Kind)
{
    std::cerr << Caption << ":\n" << Text;
    if (Text.empty() || Text.back() != '\n') std::cerr << '\n';
    std::cerr.flush();

    if (!CanShowGraphicalMessageBox()) return;

    // SDL's own box needs the X server's core fonts, which many displays lack (Xvfb among
    // them); GTK draws its fonts itself. A box that cannot be shown at all has already been
    // reported on standard error.
    const bool   IsError = Kind == MessageBoxKindT::Error;
    const Uint32 Flags   = IsError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(Flags, Caption.c_str(), Text.c_str(), nullptr) != 0)
        zn::Dialog::ShowGtkMessageBox(Caption, Text, IsError);
}

void ShowFatalError(const char* Message)
{
    ShowMessageBox("Zenth-Engine", Message, MessageBoxKindT::Error);
    PostQuitMessage(1);
}
