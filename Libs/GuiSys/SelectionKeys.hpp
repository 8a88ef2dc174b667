#ifndef ZN_GUISYS_SELECTIONKEYS_HPP
#define ZN_GUISYS_SELECTIONKEYS_HPP

#include <optional>

namespace zn::GuiSys::Selection
{
    // How windows that select one of Count entries (choice fields, list boxes) move their
    // selection: Sel is the selected index or -1 for none. With Wrap, a step past either end
    // comes round to the other end and a step from none selects an end; without it, steps stop
    // at the ends and need a selection to start from.

    // Sel when it is a valid index below Count, else -1.
    int Valid(int Sel, unsigned long Count);

    // The entry after / before Sel; Sel itself where there is none to step to.
    int Next(int Sel, int Count, bool Wrap);
    int Previous(int Sel, int Count, bool Wrap);

    // The selection that key Key (a KeyboardEventT scan code) moves to: Home and PageUp the
    // first, End and PageDown the last, Up and Left the previous, Down and Right the next entry,
    // or Sel when it stays. Nothing for a key that is none of these.
    std::optional<int> ForKey(int Key, int Sel, int Count, bool Wrap);
}

#endif
