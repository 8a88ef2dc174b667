#ifndef ZN_WINDOW_KEYBOARD_QUEUE_HPP
#define ZN_WINDOW_KEYBOARD_QUEUE_HPP

#include "EventRing.hpp"
#include "KeyboardEvent.hpp"

// The window's keyboard events with the key state that follows them as they are read, not as
// they arrive. Holds at most 256 events; further ones are dropped. The state covers every scan
// code with the extended flag (up to 0x17F); other keys are delivered but leave it alone, so no
// event can index past it.
class KeyboardQueueT
{
public:
    static constexpr unsigned NUM_KEYS = KeyboardEventT::NUM_KEYS;

    bool Push(const KeyboardEventT& KE) { return Events.Push(KE); }
    bool Pop(KeyboardEventT& KE);

    void ClearState();
    const bool* GetState() const { return State; }

private:
    EventRingT<KeyboardEventT, 256> Events;
    bool State[NUM_KEYS] = {};
};

#endif
