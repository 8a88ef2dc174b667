/*
 * Takes events off the ring, updating the key state on the way.
 */
#include "KeyboardQueue.hpp"

#include <algorithm>

bool KeyboardQueueT::Pop(KeyboardEventT& KE)
{
    if (!Events.Pop(KE)) return false;

    const bool IsKey = KE.Type == KeyboardEventT::KEY_DOWN || KE.Type == KeyboardEventT::KEY_UP;
    if (IsKey && KE.Key >= 0 && unsigned(KE.Key) < NUM_KEYS)
        State[KE.Key] = KE.Type == KeyboardEventT::KEY_DOWN;
    return true;
}

void KeyboardQueueT::ClearState()
{
    // Queued events remain: a waiting key down sets its key again once popped.
    std::fill(std::begin(State), std::end(State), false);
}
