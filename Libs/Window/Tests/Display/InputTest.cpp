#include "FakeInput.hpp"
#include "PumpMessages.hpp"

#include "Window/SingleOpenGLWindow.hpp"

#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <utility>
#include <vector>

namespace
{
    using EventsT = std::vector<std::pair<int, int>>;

    class InputTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (!X.IsAvailable()) GTEST_SKIP() << "no X display with the XTest extension";
            const char* Error = SingleOpenGLWindow->Open("Zenthra input test", 800, 600, 32, false);
            ASSERT_EQ(Error, nullptr) << Error;
            ASSERT_TRUE(PumpMessagesUntil([](bool) { return SDL_GetKeyboardFocus() != nullptr; })) << "the window never got the focus";
        }

        void TearDown() override { SingleOpenGLWindow->Close(); }

        // Keyboard events until Count have arrived (or the time is up).
        EventsT ReadKeys(std::size_t Count)
        {
            X.Flush();
            EventsT Events;
            PumpMessagesUntil([&](bool) {
                KeyboardEventT KE{};
                while (SingleOpenGLWindow->GetNextKeyboardEvent(KE)) Events.emplace_back(KE.Type, KE.Key);
                return Events.size() >= Count;
            });
            return Events;
        }

        FakeInputT X;   // connected before the window opens, so the server stays up for the whole test
    };
}

TEST_F(InputTest, KeysGiveScanCodesAndCharacters)
{
    // Each key once: SDL takes a release followed by a press of the same key (within 2 ms) as
    // auto-repeat and drops the release.
    X.Tap("q");
    X.Key("Shift_L", true);
    X.Tap("b");
    X.Key("Shift_L", false);
    X.Key("Control_L", true);
    X.Tap("c");
    X.Key("Control_L", false);
    X.Tap("Return");
    X.Tap("BackSpace");
    X.Tap("Right");
    X.Tap("KP_Subtract");
    X.Tap("Tab");
    X.Tap("Escape");
    X.Key("Control_R", true);
    X.Tap("a");
    X.Tap("z");
    X.Key("Control_R", false);

    const EventsT Expected = {
        { 0, 16 }, { 1, 'q' }, { 2, 16 },
        { 0, 42 }, { 0, 48 }, { 1, 'B' }, { 2, 48 }, { 2, 42 },
        { 0, 29 }, { 0, 46 }, { 1, 3 }, { 2, 46 }, { 2, 29 },
        { 0, 28 }, { 1, 13 }, { 2, 28 },
        { 0, 14 }, { 1, 8 }, { 2, 14 },
        { 0, 205 }, { 2, 205 },
        { 0, 74 }, { 1, '-' }, { 2, 74 },
        { 0, 15 }, { 1, 9 }, { 2, 15 },
        { 0, 1 }, { 1, 27 }, { 2, 1 },
        { 0, 157 }, { 0, 30 }, { 1, 1 }, { 2, 30 }, { 0, 44 }, { 1, 26 }, { 2, 44 }, { 2, 157 },
    };
    EXPECT_EQ(ReadKeys(Expected.size()), Expected);
    EXPECT_FALSE(SingleOpenGLWindow->GetKeyboardState()[16]);

    // The key state follows the events as they are read.
    X.Key("Right", true);
    EXPECT_EQ(ReadKeys(1), (EventsT{ { 0, 205 } }));
    EXPECT_TRUE(SingleOpenGLWindow->GetKeyboardState()[205]);
    X.Key("Right", false);
    EXPECT_EQ(ReadKeys(1), (EventsT{ { 2, 205 } }));
    EXPECT_FALSE(SingleOpenGLWindow->GetKeyboardState()[205]);
}

TEST_F(InputTest, ClosingTheWindowPostsTheQuit)
{
    X.CloseFocusedWindow();
    X.Flush();
    EXPECT_TRUE(PumpMessagesUntil([](bool Quit) { return Quit; }));
    EXPECT_FALSE(SingleOpenGLWindow->HandleWindowMessages()) << "the quit is reported once";
}

TEST_F(InputTest, AltF4PostsTheQuit)
{
    X.Key("Alt_L", true);
    X.Tap("F4");
    X.Key("Alt_L", false);
    X.Flush();
    EXPECT_TRUE(PumpMessagesUntil([](bool Quit) { return Quit; }));

    // The keys still reach the queue, as they do on their way to closing the window.
    KeyboardEventT KE{};
    ASSERT_TRUE(SingleOpenGLWindow->GetNextKeyboardEvent(KE));
    EXPECT_EQ(KE.Key, 56);
    ASSERT_TRUE(SingleOpenGLWindow->GetNextKeyboardEvent(KE));
    EXPECT_EQ(KE.Key, 62);
}

TEST_F(InputTest, MouseMotionButtonsAndWheel)
{
    X.Motion(10, -5);
    X.Flush();
    int MovedX = 0, MovedY = 0;
    EXPECT_TRUE(PumpMessagesUntil([&](bool) {
        MouseEventT ME{};
        while (SingleOpenGLWindow->GetNextMouseEvent(ME) > 0)
        {
            if (ME.Type == MouseEventT::AXIS_X) MovedX += ME.Amount;
            if (ME.Type == MouseEventT::AXIS_Y) MovedY += ME.Amount;
        }
        return MovedX == 10 && MovedY == -5;
    })) << "moved by " << MovedX << ", " << MovedY;

    for (const unsigned Button : { 1u, 3u, 2u })
    {
        X.Button(Button, true);
        X.Button(Button, false);
    }
    X.Button(4, true);
    X.Button(4, false);
    X.Button(5, true);
    X.Button(5, false);
    X.Flush();

    const EventsT Expected = { { 0, 1 }, { 0, 0 }, { 1, 1 }, { 1, 0 }, { 2, 1 }, { 2, 0 }, { 202, 120 }, { 202, -120 } };
    EventsT Events;
    uint8_t ButtonsAfterFirst = 0;
    PumpMessagesUntil([&](bool) {
        MouseEventT ME{};
        while (SingleOpenGLWindow->GetNextMouseEvent(ME) > 0)
        {
            if (ME.Type == MouseEventT::AXIS_X || ME.Type == MouseEventT::AXIS_Y) continue;
            Events.emplace_back(ME.Type, ME.Amount);
            if (Events.size() == 1) ButtonsAfterFirst = SingleOpenGLWindow->GetMouseButtonsState();
        }
        return Events.size() >= Expected.size();
    });
    EXPECT_EQ(Events, Expected);
    EXPECT_EQ(ButtonsAfterFirst, 0x01);
    EXPECT_EQ(SingleOpenGLWindow->GetMouseButtonsState(), 0x00);
}

// Without a window manager nothing else gives the focus back: a click into the window that
// lost it takes it again, and only the clicks after that one reach the buffered mouse.
TEST_F(InputTest, AClickIntoTheUnfocusedWindowGivesItTheFocus)
{
    X.FocusNothing();
    X.Flush();
    ASSERT_TRUE(PumpMessagesUntil([](bool) { return SDL_GetKeyboardFocus() == nullptr; }));

    X.Button(1, true);
    X.Button(1, false);
    X.Flush();
    EXPECT_TRUE(PumpMessagesUntil([](bool) { return SDL_GetKeyboardFocus() != nullptr; })) << "the click did not focus the window";

    X.Button(3, true);
    X.Button(3, false);
    X.Flush();
    EventsT Events;
    PumpMessagesUntil([&](bool) {
        MouseEventT ME{};
        while (SingleOpenGLWindow->GetNextMouseEvent(ME) > 0)
            if (ME.Type != MouseEventT::AXIS_X && ME.Type != MouseEventT::AXIS_Y) Events.emplace_back(ME.Type, ME.Amount);
        return Events.size() >= 2;
    });
    EXPECT_EQ(Events, (EventsT{ { 1, 1 }, { 1, 0 } }));
}

// The buffered mouse holds 64 events; the first read after more arrived reports the overflow.
TEST_F(InputTest, MouseBufferOverflowIsReported)
{
    for (int Click = 0; Click < 40; Click++)
    {
        X.Button(1, true);
        X.Button(1, false);
    }
    // The close request arrives after the clicks, so the quit proves they were all handled.
    X.CloseFocusedWindow();
    X.Flush();
    ASSERT_TRUE(PumpMessagesUntil([](bool Quit) { return Quit; }));

    MouseEventT ME{};
    EXPECT_EQ(SingleOpenGLWindow->GetNextMouseEvent(ME), 2);
    EXPECT_EQ(ME.Type, MouseEventT::BUTTON0);
    EXPECT_EQ(ME.Amount, 1);
    int Read = 1;
    while (SingleOpenGLWindow->GetNextMouseEvent(ME) == 1) Read++;
    EXPECT_EQ(Read, 64);
    EXPECT_EQ(SingleOpenGLWindow->GetNextMouseEvent(ME), 0) << "the overflow is reported once";
}
