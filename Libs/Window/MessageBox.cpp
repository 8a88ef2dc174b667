/*
 * Reports an error on stderr and, where a display is available, in a dialog too.
 */
#include "MessageBox.hpp"

#include <SDL2/SDL_messagebox.h>

#include <cstdio>
#include <cstdlib>

namespace
{
    bool DialogsAllowed()
    {
        const char* Display = std::getenv("DISPLAY");
        const char* Wayland = std::getenv("WAYLAND_DISPLAY");
        const bool HasDisplay = (Display && *Display) || (Wayland && *Wayland);
        // Its presence alone counts: even an empty value turns dialogs off.
        return HasDisplay && std::getenv("ZENTHRA_NO_DIALOGS") == nullptr;
    }
}

void ShowErrorBox(const std::string& Caption, const std::string& Text)
{
    std::fprintf(stderr, "%s%s%s\n", Caption.c_str(), Caption.empty() ? "" : ": ", Text.c_str());
    // The dialog blocks until dismissed, so the text must be out before it.
    std::fflush(stderr);

    if (DialogsAllowed())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Caption.c_str(), Text.c_str(), nullptr);
}
