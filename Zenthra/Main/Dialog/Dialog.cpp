/*
 * Holds the parts of the dialog layer that need no window system: reading an item's text as a
 * number, and the entry list behind a combo box. ComboListT keeps its selection on the same entry
 * while others are inserted.
 */
#include "Main/Dialog/Dialog.hpp"

#include <cctype>
#include <cstdint>

namespace
{
    int CompareNoCase(const std::string& a, const std::string& b)
    {
        for (std::size_t i = 0; i < a.size() && i < b.size(); i++)
        {
            const int ca = std::tolower(static_cast<unsigned char>(a[i]));
            const int cb = std::tolower(static_cast<unsigned char>(b[i]));
            if (ca != cb) return ca < cb ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
}

namespace zn::Dialog
{
    bool DialogI::GetItemUnsigned(int ID, unsigned& Value) const
    {
        const std::string Text = GetItemText(ID);
        std::size_t       Pos  = Text.find_first_not_of(' ');
        const std::size_t Last = Text.find_last_not_of(' ');
        if (Pos == std::string::npos) return false;

        uint64_t Number = 0;
        for (; Pos <= Last; Pos++)
        {
            if (!std::isdigit(static_cast<unsigned char>(Text[Pos]))) return false;
            // Number is at most UINT32_MAX before this step, so the 64-bit product cannot overflow
            // before the range test.
            Number = Number * 10 + uint64_t(Text[Pos] - '0');
            if (Number > UINT32_MAX) return false;
        }
        Value = unsigned(Number);
        return true;
    }

    int ComboListT::Add(const std::string& Text)
    {
        int At = Count();
        if (Sorted)
        {
            // Stepping past equal texts keeps them in order of arrival: adding "B" to "a", "b",
            // "c" gives position 2.
            At = 0;
            while (At < Count() && CompareNoCase(Entries[At], Text) <= 0) At++;
        }
        Entries.insert(Entries.begin() + At, Text);
        // With entry 1 selected, an insertion at 0 or 1 moves it to 2; a selection of -1 stays.
        if (Selection >= At) Selection++;
        return At;
    }

    int ComboListT::FindExact(const std::string& Text) const
    {
        for (int i = 0; i < Count(); i++)
            if (CompareNoCase(Entries[i], Text) == 0) return i;
        return -1;
    }

    const std::string& ComboListT::Get(int Index) const
    {
        static const std::string None;
        return Index >= 0 && Index < Count() ? Entries[Index] : None;
    }
}
