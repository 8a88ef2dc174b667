/*
 * Provides a window that opens nothing and delivers no events, so code under test sees input only
 * through the key and button states that a test writes into the public fields. The constructor
 * puts the object into the global SingleOpenGLWindow and the destructor puts the previous pointer
 * back. Windows that overlap in time must therefore be destroyed in the reverse order of their
 * creation.
 */
#ifndef ZN_CLIENT_TESTS_TEST_WINDOW_HPP
#define ZN_CLIENT_TESTS_TEST_WINDOW_HPP

// A window without a display for the client's tests: its size, key state and mouse buttons are
// whatever the test sets. It is installed as the one window while it exists.
#include "Window/KeyboardEvent.hpp"
#include "Window/SingleOpenGLWindow.hpp"

#include <string>

namespace zn::Testing
{
    class TestWindowT final : public SingleOpenGLWindowT
    {
    public:
        TestWindowT(unsigned Width_, unsigned Height_) : Width(Width_), Height(Height_), Old(SingleOpenGLWindow)
        {
            // Old has already taken the previous pointer in the initializer list; this assignment
            // would otherwise lose it.
            SingleOpenGLWindow = this;
        }
        ~TestWindowT() override { SingleOpenGLWindow = Old; }

        const char* Open(const std::string&, unsigned, unsigned, char, bool) override { return nullptr; }
        bool HandleWindowMessages() override { return false; }
        void PostQuitMessage() override {}
        unsigned RegisterFont(int, const char*) override { return 0; }
        void SwapBuffers() override { Swaps++; }
        const uint32_t* GetFrameBuffer(unsigned&, unsigned&) override { return nullptr; }
        void Close() override {}
        bool GetNextKeyboardEvent(KeyboardEventT&) override { return false; }
        int GetNextMouseEvent(MouseEventT&) override { return 0; }
        const std::string& GetTitle() const override { return Title; }
        unsigned GetWidth() const override { return Width; }
        unsigned GetHeight() const override { return Height; }
        char GetBPP() const override { return 32; }
        bool GetFullScreen() const override { return false; }
        bool GetIsMinimized() const override { return false; }
        // Hands out the array itself, so a key the test sets later shows through a pointer fetched
        // earlier.
        const bool* GetKeyboardState() const override { return Keys; }
        uint8_t GetMouseButtonsState() const override { return Buttons; }

        unsigned Width;
        unsigned Height;
        bool     Keys[KeyboardEventT::NUM_KEYS] = {};
        uint8_t  Buttons = 0;
        unsigned Swaps   = 0;

    private:
        const std::string    Title = "Test";
        SingleOpenGLWindowT* Old;
    };
}

#endif
