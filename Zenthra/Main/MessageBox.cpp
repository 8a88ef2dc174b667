#include "MessageBox.hpp"

#include "QuitMessage.hpp"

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

    // A box that cannot be shown has already been reported on standard error.
    const Uint32 Flags = Kind == MessageBoxKindT::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(Flags, Caption.c_str(), Text.c_str(), nullptr);
}

void ShowFatalError(const char* Message)
{
    ShowMessageBox("Zenth-Engine", Message, MessageBoxKindT::Error);
    PostQuitMessage(1);
}
