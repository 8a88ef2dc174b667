#ifndef ZN_WINDOW_MOUSE_EVENTS_HPP
#define ZN_WINDOW_MOUSE_EVENTS_HPP

#include "MouseEvent.hpp"

#include <SDL2/SDL_events.h>

#include <array>

// The buffered mouse events that one SDL event gives: a motion gives one event per axis that
// moved, a wheel notch counts 120, a button gives its press or release. Buttons 0 and 1 are
// exchanged when SwapButtons is set. Events that are not of the mouse give none.
struct MouseEventsT
{
    std::array<MouseEventT, 2> Events{};
    unsigned Count = 0;
};

MouseEventsT MouseEventsFromSdl(const SDL_Event& Event, bool SwapButtons);

#endif
