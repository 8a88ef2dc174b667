/*
 * Turns one SDL event into zero, one or two buffered mouse records, keeping no state between
 * calls. MouseEventsFromSdl picks the case by event type, ButtonType maps SDL's button numbers,
 * and Add appends to the result, whose Count tells the caller how many entries to read.
 */
#include "MouseEvents.hpp"

#include <algorithm>
#include <limits>

namespace
{
    constexpr int WHEEL_NOTCH = 120;

    void Add(MouseEventsT& Result, int Type, int Amount)
    {
        // Does not check for room: two entries suffice because a motion adds at most one per axis
        // and the other cases at most one.
        Result.Events[Result.Count++] = MouseEventT{ Type, Amount };
    }

    // The buffered mouse has four buttons; -1 for the others.
    int ButtonType(Uint8 SdlButton, bool SwapButtons)
    {
        switch (SdlButton)
        {
            case SDL_BUTTON_LEFT:   return SwapButtons ? MouseEventT::BUTTON1 : MouseEventT::BUTTON0;
            case SDL_BUTTON_RIGHT:  return SwapButtons ? MouseEventT::BUTTON0 : MouseEventT::BUTTON1;
            case SDL_BUTTON_MIDDLE: return MouseEventT::BUTTON2;
            case SDL_BUTTON_X1:     return MouseEventT::BUTTON3;
            default:                return -1;
        }
    }
}

MouseEventsT MouseEventsFromSdl(const SDL_Event& Event, bool SwapButtons)
{
    MouseEventsT Result;

    switch (Event.type)
    {
        case SDL_MOUSEMOTION:
            if (Event.motion.xrel != 0) Add(Result, MouseEventT::AXIS_X, Event.motion.xrel);
            if (Event.motion.yrel != 0) Add(Result, MouseEventT::AXIS_Y, Event.motion.yrel);
            break;

        case SDL_MOUSEWHEEL:
        {
            // Limits the notches before they are multiplied: with a 32-bit int the bound is
            // 17895697, and 17895697 * 120 = 2147483640 still fits.
            constexpr int MOST_NOTCHES = std::numeric_limits<int>::max() / WHEEL_NOTCH;
            const int Notches = std::clamp(Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -Event.wheel.y : Event.wheel.y,
                                           -MOST_NOTCHES, MOST_NOTCHES);
            if (Notches != 0) Add(Result, MouseEventT::WHEEL, Notches * WHEEL_NOTCH);
            break;
        }

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        {
            const int Type = ButtonType(Event.button.button, SwapButtons);
            if (Type >= 0) Add(Result, Type, Event.type == SDL_MOUSEBUTTONDOWN ? 1 : 0);
            break;
        }

        default:
            break;
    }
    return Result;
}
