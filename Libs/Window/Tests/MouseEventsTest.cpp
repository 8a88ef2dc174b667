/*
 * Checks the translation of a single SDL event into buffered mouse events. The helpers build SDL
 * events by hand, so no window or video session is needed, and Translate turns the fixed array and
 * its count into a vector of type and amount pairs that can be compared whole. One SDL event may
 * give no, one or two results.
 */
#include "Window/MouseEvents.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Only the first Result.Count entries are read; comparing the vectors therefore checks the
    // number of events as well as their order.
    std::vector<std::pair<int, int>> Translate(const SDL_Event& Event, bool SwapButtons = false)
    {
        const MouseEventsT Result = MouseEventsFromSdl(Event, SwapButtons);
        std::vector<std::pair<int, int>> Events;
        for (unsigned i = 0; i < Result.Count; i++) Events.emplace_back(Result.Events[i].Type, Result.Events[i].Amount);
        return Events;
    }

    SDL_Event Motion(int XRel, int YRel)
    {
        // Zeroing the event first gives the fields that a test does not set a defined value.
        SDL_Event Event{};
        Event.type = SDL_MOUSEMOTION;
        Event.motion.xrel = XRel;
        Event.motion.yrel = YRel;
        return Event;
    }

    SDL_Event Button(Uint32 Type, Uint8 Which)
    {
        SDL_Event Event{};
        Event.type = Type;
        Event.button.button = Which;
        return Event;
    }

    SDL_Event Wheel(int Y, Uint32 Direction = SDL_MOUSEWHEEL_NORMAL)
    {
        SDL_Event Event{};
        Event.type = SDL_MOUSEWHEEL;
        Event.wheel.y = Y;
        Event.wheel.direction = Direction;
        return Event;
    }

    using Events = std::vector<std::pair<int, int>>;
}

TEST(MouseEvents, MotionGivesOneEventPerAxisThatMoved)
{
    // Type 200 is the x axis and 201 the y axis, with x first when both moved.
    EXPECT_EQ(Translate(Motion(5, -3)), (Events{ { 200, 5 }, { 201, -3 } }));
    EXPECT_EQ(Translate(Motion(-7, 0)), (Events{ { 200, -7 } }));
    EXPECT_EQ(Translate(Motion(0, 2)), (Events{ { 201, 2 } }));
    EXPECT_EQ(Translate(Motion(0, 0)), Events{});
}

TEST(MouseEvents, WheelNotchesCount120)
{
    EXPECT_EQ(Translate(Wheel(1)), (Events{ { 202, 120 } }));
    EXPECT_EQ(Translate(Wheel(-2)), (Events{ { 202, -240 } }));
    EXPECT_EQ(Translate(Wheel(1, SDL_MOUSEWHEEL_FLIPPED)), (Events{ { 202, -120 } }));
    EXPECT_EQ(Translate(Wheel(0)), Events{});
    // 2^30 notches times 120 would overflow an int, so the amount stops at the largest whole
    // number of notches that fits: 17895697 * 120 = 2147483640.
    EXPECT_EQ(Translate(Wheel(1 << 30))[0].second, (std::numeric_limits<int>::max() / 120) * 120);
}

TEST(MouseEvents, ButtonsPressAndRelease)
{
    // SDL numbers the middle button 2 and the right one 3, while the buffered types are 0 left, 1
    // right, 2 middle. Swapping exchanges left and right only.
    const struct { const char* Name; Uint8 Sdl; bool Swap; int Type; } Cases[] = {
        { "left", SDL_BUTTON_LEFT, false, 0 },
        { "right", SDL_BUTTON_RIGHT, false, 1 },
        { "middle", SDL_BUTTON_MIDDLE, false, 2 },
        { "fourth", SDL_BUTTON_X1, false, 3 },
        { "left, swapped", SDL_BUTTON_LEFT, true, 1 },
        { "right, swapped", SDL_BUTTON_RIGHT, true, 0 },
        { "middle, swapped", SDL_BUTTON_MIDDLE, true, 2 },
    };

    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Translate(Button(SDL_MOUSEBUTTONDOWN, Case.Sdl), Case.Swap), (Events{ { Case.Type, 1 } })) << Case.Name;
        EXPECT_EQ(Translate(Button(SDL_MOUSEBUTTONUP, Case.Sdl), Case.Swap), (Events{ { Case.Type, 0 } })) << Case.Name;
    }

    // The buffered mouse has four buttons.
    EXPECT_EQ(Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2)), Events{});
}

TEST(MouseEvents, OtherEventsGiveNone)
{
    SDL_Event Key{};
    Key.type = SDL_KEYDOWN;
    EXPECT_EQ(Translate(Key), Events{});
}
