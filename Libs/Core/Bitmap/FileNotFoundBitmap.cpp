#include "Core/Bitmap/Bitmap.hpp"

namespace
{
    // The mask of the placeholder, one row of 128 bits per line, the leftmost pixel in the most
    // significant bit: a question mark and the words FILE NOT FOUND.
    constexpr const char* Mask[16] =
    {
        "00000000000000000000000000000000",
        "3C7E3C607E00663C7E007E3C66667800",
        "3C7E3C607E00663C7E007E3C66667800",
        "66601860600076661800606666766C00",
        "66601860600076661800606666766C00",
        "0660186060007E6618006066667E6600",
        "0660186060007E6618006066667E6600",
        "0C78186078007E6618007866667E6600",
        "0C78186078007E6618007866667E6600",
        "1860186060006E6618006066666E6600",
        "1860186060006E6618006066666E6600",
        "00601860600066661800606666666C00",
        "00601860600066661800606666666C00",
        "18603C7E7E00663C1800603C3C667800",
        "18603C7E7E00663C1800603C3C667800",
        "00000000000000000000000000000000",
    };

    constexpr uint32_t Foreground = 0xFFFC5454;   // light blue
    constexpr uint32_t Background = 0xFFA80000;   // dark blue

    int HexDigit(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }
}

BitmapT BitmapT::GetBuiltInFileNotFoundBitmap()
{
    BitmapT Bmp(128, 16);

    for (uint32_t y = 0; y < 16; y++)
        for (uint32_t x = 0; x < 128; x++)
        {
            const bool Set = (HexDigit(Mask[y][x / 4]) >> (3 - x % 4)) & 1;
            Bmp.Data[x + y * 128] = Set ? Foreground : Background;
        }

    return Bmp;
}
