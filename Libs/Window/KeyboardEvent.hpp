#ifndef ZN_WINDOW_KEYBOARD_EVENT_HPP
#define ZN_WINDOW_KEYBOARD_EVENT_HPP

// One keyboard event as the window delivers it. Both fields are 32 bits: the record is handed
// to the GUIs and the game module.
struct KeyboardEventT
{
    enum TypeE { KEY_DOWN = 0, CHARACTER = 1, KEY_UP = 2 };

    // Keys that the key state holds: every scan code 0 to 0xFF, also with the extended flag.
    static constexpr unsigned NUM_KEYS = 0x180;

    int Type;   // a TypeE
    int Key;    // key down and up: the PC scan code (+0x80 for an extended key); character: its code
};

#endif
