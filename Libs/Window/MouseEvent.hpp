#ifndef ZN_WINDOW_MOUSE_EVENT_HPP
#define ZN_WINDOW_MOUSE_EVENT_HPP

// One buffered mouse event as the window delivers it. Both fields are 32 bits: the record is
// handed to the GUIs and the game module.
struct MouseEventT
{
    enum TypeE
    {
        BUTTON0 = 0,    // left
        BUTTON1 = 1,    // right
        BUTTON2 = 2,    // middle
        BUTTON3 = 3,    // fourth
        AXIS_X  = 200,
        AXIS_Y  = 201,
        WHEEL   = 202
    };

    int Type;   // a TypeE
    int Amount; // buttons: 1 pressed, 0 released; axes and wheel: the signed relative movement
};

#endif
