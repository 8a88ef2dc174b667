#ifndef ZN_WINDOW_SINGLE_OPENGL_WINDOW_HPP
#define ZN_WINDOW_SINGLE_OPENGL_WINDOW_HPP

#include "KeyboardEvent.hpp"
#include "MouseEvent.hpp"

#include <cstdint>
#include <string>

// The engine's one window with its OpenGL context and its keyboard and mouse queues. The
// pointer is handed to the game module, so the slot order is fixed. All calls come from the main
// thread; events are collected only while HandleWindowMessages runs.
class SingleOpenGLWindowT
{
public:
    virtual ~SingleOpenGLWindowT() = default;

    // The error text of Open when there is no display to open a window on (other settings cannot
    // help then).
    static constexpr const char* NO_DISPLAY_ERROR =
        "No display is available, so the window cannot open.\n"
        "Start the program on a graphical display, or run a dedicated server with \"-runMode 2\".";

    // NULL on success, else an error text that stays valid until the next call. Every failure
    // undoes what was done, so a second attempt starts clean.
    virtual const char* Open(const std::string& Title, unsigned Width, unsigned Height, char BPP, bool FullScreen) = 0;

    // Handles every pending message; true when a quit was among them (the rest waits).
    virtual bool HandleWindowMessages() = 0;
    virtual void PostQuitMessage() = 0;

    // The first of 256 display lists with bitmap glyphs of the characters 0 to 255, or 0.
    virtual unsigned RegisterFont(int Height, const char* FaceName) = 0;
    virtual void SwapBuffers() = 0;

    // The colour buffer as one RGBA word per pixel, top row first; valid until the next call.
    // NULL while the window is closed.
    virtual const uint32_t* GetFrameBuffer(unsigned& Width, unsigned& Height) = 0;
    virtual void Close() = 0;

    virtual bool GetNextKeyboardEvent(KeyboardEventT& KE) = 0;
    // -1 error, 0 no event, 1 an event, 2 an event after the buffer had overflowed.
    virtual int GetNextMouseEvent(MouseEventT& ME) = 0;

    virtual const std::string& GetTitle() const = 0;
    virtual unsigned GetWidth() const = 0;
    virtual unsigned GetHeight() const = 0;
    virtual char GetBPP() const = 0;
    virtual bool GetFullScreen() const = 0;
    virtual bool GetIsMinimized() const = 0;

    // KeyboardEventT::NUM_KEYS entries by scan code (extended keys +0x80): true while that key is
    // down, as far as read events tell.
    virtual const bool* GetKeyboardState() const = 0;
    // Bit n set while mouse button n is down, as far as read events tell.
    virtual uint8_t GetMouseButtonsState() const = 0;

    // Asks that SwapBuffers wait for the display's vertical sync (or that it no longer does);
    // true when the buffers are now swapped in sync. Where the driver refuses, swaps do not wait.
    // After the fixed slots, so that modules built against the slots above still fit.
    virtual bool SetVSync(bool Enable) { (void)Enable; return false; }
};

// Points at the one window object, which exists for the whole process.
extern SingleOpenGLWindowT* SingleOpenGLWindow;

#endif
