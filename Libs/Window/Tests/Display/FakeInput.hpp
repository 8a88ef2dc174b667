#ifndef ZN_WINDOW_TESTS_FAKE_INPUT_HPP
#define ZN_WINDOW_TESTS_FAKE_INPUT_HPP

// Input for the window tests, injected into the X server as if a person typed and moved the
// mouse. Keeps the X headers out of the test files. Owns its own connection to the display,
// which also keeps the server from resetting (as it does when its last client leaves) while a
// test runs.
class FakeInputT
{
public:
    FakeInputT();
    ~FakeInputT();
    FakeInputT(const FakeInputT&) = delete;
    FakeInputT& operator=(const FakeInputT&) = delete;

    // Whether the display could be reached (waiting a moment for a server that is resetting) and
    // has the XTest extension.
    bool IsAvailable() const { return Connection != nullptr; }
    void ScreenSize(int& Width, int& Height) const;
    // The top-level windows (mapped or not) of this process, by their _NET_WM_PID.
    unsigned CountWindows() const;
    // The same, waiting up to two seconds for the count to become Expected.
    unsigned CountWindowsWhenSettled(unsigned Expected) const;

    void Key(const char* KeySymName, bool Down);   // e.g. "a", "Shift_L", "Return", "F4"
    void Tap(const char* KeySymName);
    void Motion(int DeltaX, int DeltaY);
    void Button(unsigned Button, bool Down);       // 1 left, 2 middle, 3 right, 4 and 5 the wheel
    // Asks the window that has the input focus to close, as a window manager's close button does.
    void CloseFocusedWindow();
    // Takes the input focus from every window, as another program may.
    void FocusNothing();
    void Flush();

private:
    void* Connection = nullptr;   // the X display
};

#endif
