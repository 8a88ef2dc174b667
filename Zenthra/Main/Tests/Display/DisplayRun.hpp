#ifndef ZN_MAIN_TESTS_DISPLAY_DISPLAY_RUN_HPP
#define ZN_MAIN_TESTS_DISPLAY_DISPLAY_RUN_HPP

#include "Main/Tests/ProgramRun.hpp"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace zn::Testing
{
    // The windows on the X display's root: a program's windows go with its connection, which the
    // X server ends a little after the program.
    inline unsigned CountWindows(Display* D)
    {
        ::Window Root = 0, Parent = 0;
        ::Window* Children = nullptr;
        unsigned Count = 0;
        if (!XQueryTree(D, DefaultRootWindow(D), &Root, &Parent, &Children, &Count)) return 0;
        if (Children) XFree(Children);
        return Count;
    }

    // Runs of the program with windows on the X display (skipped without one). Each test leaves
    // the display as it found it: at its end it waits until its programs' windows have gone, so
    // that the next test neither counts them nor gives them the input focus meant for its own.
    class DisplayRunTest : public ProgramRunTest
    {
    protected:
        void SetUp() override
        {
            X = std::getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
            if (!X) GTEST_SKIP() << "no X display";
            WindowsBefore = CountWindows(X);
        }

        void TearDown() override
        {
            EndLeftovers();
            if (!X) return;
            const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (CountWindows(X) > WindowsBefore && std::chrono::steady_clock::now() < End)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_LE(CountWindows(X), WindowsBefore);   // fewer: one that an earlier test left went meanwhile
            XCloseDisplay(X);
        }

        Display* X             = nullptr;
        unsigned WindowsBefore = 0;
    };
}

#endif
