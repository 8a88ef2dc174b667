/*
 * Computes where a key moves a selection. It keeps no state, so the caller stores the result.
 */
#include "GuiSys/SelectionKeys.hpp"

#include "GuiSys/WindowKeys.hpp"

namespace Selection = zn::GuiSys::Selection;

int Selection::Valid(int Sel, unsigned long Count)
{
    return Sel >= 0 && static_cast<unsigned long>(Sel) < Count ? Sel : -1;
}

int Selection::Next(int Sel, int Count, bool Wrap)
{
    // With 3 entries, -1 and 2 both lead to 0; with no entries Sel comes back unchanged.
    if (Wrap) return Count > 0 ? (Sel < 0 || Sel + 1 >= Count ? 0 : Sel + 1) : Sel;
    return Sel >= 0 && Sel + 1 < Count ? Sel + 1 : Sel;
}

int Selection::Previous(int Sel, int Count, bool Wrap)
{
    // With 3 entries, -1 and 0 both lead to 2.
    if (Wrap) return Count > 0 ? (Sel <= 0 ? Count - 1 : Sel - 1) : Sel;
    return Sel > 0 ? Sel - 1 : Sel;
}

std::optional<int> Selection::ForKey(int Key, int Sel, int Count, bool Wrap)
{
    switch (Key)
    {
        case Keys::Home:
        case Keys::PageUp:
            // An empty list still yields a value, so the caller can treat the key as handled.
            return Count > 0 ? 0 : Sel;

        case Keys::Up:
        case Keys::Left:
            return Previous(Sel, Count, Wrap);

        case Keys::Right:
        case Keys::Down:
            return Next(Sel, Count, Wrap);

        case Keys::End:
        case Keys::PageDown:
            return Count > 0 ? Count - 1 : Sel;

        default:
            return std::nullopt;
    }
}
