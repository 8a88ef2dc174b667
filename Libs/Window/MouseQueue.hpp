#ifndef ZN_WINDOW_MOUSE_QUEUE_HPP
#define ZN_WINDOW_MOUSE_QUEUE_HPP

#include "EventRing.hpp"
#include "MouseEvent.hpp"

#include <cstdint>

// The buffered mouse: at most 64 events; when it is full, new events are dropped and the next
// read reports the overflow. Also keeps the button state as the read events tell it.
class MouseQueueT
{
public:
    static constexpr unsigned BUFFER_SIZE = 64;

    bool Push(const MouseEventT& ME) { return Events.Push(ME); }
    // 0 no event, 1 an event, 2 an event and the buffer had overflowed before this read.
    int Pop(MouseEventT& ME);
    void Clear() { Events.Clear(); }

    uint8_t GetButtonsState() const { return ButtonsState; }

private:
    EventRingT<MouseEventT, BUFFER_SIZE> Events;
    uint8_t ButtonsState = 0;
};

#endif
