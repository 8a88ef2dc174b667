/*
 * Pops one event, applies a button event to the held-buttons mask, and turns the ring's overflow
 * flag into the return code.
 */
#include "MouseQueue.hpp"

int MouseQueueT::Pop(MouseEventT& ME)
{
    bool Overflowed = false;
    if (!Events.Pop(ME, &Overflowed)) return 0;

    if (ME.Type >= MouseEventT::BUTTON0 && ME.Type <= MouseEventT::BUTTON3)
    {
        const uint8_t Bit = uint8_t(1u << ME.Type);
        ButtonsState = ME.Amount ? uint8_t(ButtonsState | Bit) : uint8_t(ButtonsState & ~Bit);
    }
    return Overflowed ? 2 : 1;
}
