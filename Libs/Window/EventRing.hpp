#ifndef ZN_WINDOW_EVENT_RING_HPP
#define ZN_WINDOW_EVENT_RING_HPP

#include <array>
#include <cstddef>

// A fixed first-in first-out ring of Capacity events. When it is full, a new event is dropped
// and the overflow flag is set until the next read reports it. Holds its events by value and
// never allocates.
template<class EventT, std::size_t Capacity> class EventRingT
{
public:
    // false when the ring was full and Event was dropped.
    bool Push(const EventT& Event)
    {
        if (Count == Capacity)
        {
            Overflowed = true;
            return false;
        }
        Events[(First + Count) % Capacity] = Event;
        Count++;
        return true;
    }

    // false when the ring is empty. Overflowed tells whether events were dropped since the
    // previous read; the flag is cleared by every read, also one that finds the ring empty.
    bool Pop(EventT& Event, bool* Overflowed_ = nullptr)
    {
        if (Overflowed_) *Overflowed_ = Overflowed;
        Overflowed = false;
        if (Count == 0) return false;
        Event = Events[First];
        First = (First + 1) % Capacity;
        Count--;
        return true;
    }

    void Clear()
    {
        First = 0;
        Count = 0;
        Overflowed = false;
    }

    std::size_t Size() const { return Count; }

private:
    std::size_t First = 0;
    std::size_t Count = 0;
    bool Overflowed = false;
    std::array<EventT, Capacity> Events{};
};

#endif
