/*
 * Plays the user on an X display through one connection that the constructor opens. The other
 * methods use that connection unchecked, so a test must see IsAvailable return true first. The
 * input methods may leave their requests in Xlib's output buffer; Flush sends them and waits until
 * the server has processed them.
 */
#include "FakeInput.hpp"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <unistd.h>

namespace
{
    Display* AsDisplay(void* Connection) { return static_cast<Display*>(Connection); }
}

FakeInputT::FakeInputT()
{
    const char* Name = std::getenv("DISPLAY");
    // Without a display name there is nothing to wait for, so this skips the two seconds of
    // retries below.
    if (!Name || !*Name) return;

    Display* D = XOpenDisplay(nullptr);
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!D && std::chrono::steady_clock::now() < Deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        D = XOpenDisplay(nullptr);
    }
    if (!D) return;

    int EventBase = 0, ErrorBase = 0, Major = 0, Minor = 0;
    if (!XTestQueryExtension(D, &EventBase, &ErrorBase, &Major, &Minor))
    {
        XCloseDisplay(D);
        return;
    }
    // Set only once XTest is known to be there, so a non-null Connection stands for both
    // conditions and the destructor has nothing to close otherwise.
    Connection = D;
}

FakeInputT::~FakeInputT()
{
    if (Connection) XCloseDisplay(AsDisplay(Connection));
}

void FakeInputT::ScreenSize(int& Width, int& Height) const
{
    Display* D = AsDisplay(Connection);
    Width = DisplayWidth(D, DefaultScreen(D));
    Height = DisplayHeight(D, DefaultScreen(D));
}

unsigned FakeInputT::CountWindows() const
{
    Display* D = AsDisplay(Connection);
    XSync(D, False);
    const Atom PidAtom = XInternAtom(D, "_NET_WM_PID", False);
    Window Root = 0, Parent = 0;
    Window* Children = nullptr;
    unsigned Count = 0;
    if (!XQueryTree(D, DefaultRootWindow(D), &Root, &Parent, &Children, &Count)) return 0;

    // Only the windows of this process: those of other programs on the display are not ours to count.
    unsigned Own = 0;
    for (unsigned i = 0; i < Count; i++)
    {
        Atom Type = 0;
        int Format = 0;
        unsigned long Items = 0, After = 0;
        unsigned char* Data = nullptr;
        // Xlib returns format 32 items as longs, even where a long has 64 bits, hence the cast. A
        // window without the property gives no items and is not counted.
        if (XGetWindowProperty(D, Children[i], PidAtom, 0, 1, False, XA_CARDINAL, &Type, &Format, &Items, &After, &Data) == Success
            && Data && Format == 32 && Items == 1 && long(*reinterpret_cast<unsigned long*>(Data)) == long(getpid()))
            Own++;
        if (Data) XFree(Data);
    }
    if (Children) XFree(Children);
    return Own;
}

unsigned FakeInputT::CountWindowsWhenSettled(unsigned Expected) const
{
    // The window layer talks to the server on a connection of its own, so what it destroyed or
    // made may reach the server a moment after this connection asks.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    unsigned Count = CountWindows();
    while (Count != Expected && std::chrono::steady_clock::now() < Deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Count = CountWindows();
    }
    // After a timeout this is the last count seen, so a failing test can show the real number.
    return Count;
}

void FakeInputT::Key(const char* KeySymName, bool Down)
{
    Display* D = AsDisplay(Connection);
    // Goes from name to keysym to the key that carries it; no modifier is pressed along with it.
    const KeyCode Code = XKeysymToKeycode(D, XStringToKeysym(KeySymName));
    // XTest takes a delay in milliseconds as its last argument; CurrentTime is 0, so the event is
    // not delayed.
    XTestFakeKeyEvent(D, Code, Down ? True : False, CurrentTime);
}

void FakeInputT::Tap(const char* KeySymName)
{
    Key(KeySymName, true);
    Key(KeySymName, false);
}

void FakeInputT::Motion(int DeltaX, int DeltaY)
{
    XTestFakeRelativeMotionEvent(AsDisplay(Connection), DeltaX, DeltaY, CurrentTime);
}

void FakeInputT::Button(unsigned Button, bool Down)
{
    XTestFakeButtonEvent(AsDisplay(Connection), Button, Down ? True : False, CurrentTime);
}

void FakeInputT::Flush()
{
    XSync(AsDisplay(Connection), False);
}

void FakeInputT::CloseFocusedWindow()
{
    Display* D = AsDisplay(Connection);
    Window Focus = 0;
    int RevertTo = 0;
    XGetInputFocus(D, &Focus, &RevertTo);

    XEvent Event{};
    Event.xclient.type = ClientMessage;
    Event.xclient.window = Focus;
    Event.xclient.message_type = XInternAtom(D, "WM_PROTOCOLS", False);
    Event.xclient.format = 32;
    Event.xclient.data.l[0] = long(XInternAtom(D, "WM_DELETE_WINDOW", False));
    Event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    XSendEvent(D, Focus, False, NoEventMask, &Event);
}

void FakeInputT::FocusNothing()
{
    // With the focus at None, the server discards key events until a window is given the focus
    // again.
    XSetInputFocus(AsDisplay(Connection), None, RevertToNone, CurrentTime);
}
