// Scale against the plain form of its rule, one pass per direction with a weight list per target
// pixel, over random images and sizes: every pixel must come out the same.
#include "Core/Bitmap/Bitmap.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
    uint32_t Channel(uint32_t p, int c) { return p >> (8 * c) & 0xFF; }

    // The rule as written: per target index the weights of its source indices, summed in double.
    std::vector<uint32_t> PlainPass(const std::vector<uint32_t>& Src, uint32_t OldSize, uint32_t NewSize,
                                    uint32_t Count, bool Horizontal)
    {
        std::vector<uint32_t> Dest(size_t(NewSize) * Count);
        const double Ratio = double(OldSize) / NewSize;
        for (uint64_t t = 0; t < NewSize; t++)
        {
            const double   a = t * Ratio, b = (t + 1) * Ratio;
            const uint64_t First = (t * OldSize) / NewSize;
            const uint64_t Last  = ((t + 1) * OldSize + NewSize - 1) / NewSize - 1;
            std::vector<double> Weights;
            for (uint64_t s = First; s <= Last; s++)
                Weights.push_back(First == Last ? 1.0 : s == First ? (1.0 - (a - First)) / Ratio
                                                      : s == Last  ? (b - Last) / Ratio : 1.0 / Ratio);
            for (uint64_t l = 0; l < Count; l++)
            {
                double Sum[4] = {0, 0, 0, 0};
                for (size_t k = 0; k < Weights.size(); k++)
                {
                    const uint32_t p = Src[Horizontal ? l * OldSize + First + k : (First + k) * Count + l];
                    for (int c = 0; c < 4; c++) Sum[c] += Weights[k] * Channel(p, c);
                }
                uint32_t p = 0;
                for (int c = 0; c < 4; c++) p |= uint32_t(std::clamp(int(Sum[c] + 0.49), 0, 255)) << (8 * c);
                Dest[Horizontal ? l * NewSize + t : t * Count + l] = p;
            }
        }
        return Dest;
    }

    std::vector<uint32_t> PlainScale(std::vector<uint32_t> Pixels, uint32_t& SizeX, uint32_t& SizeY, uint32_t NewX, uint32_t NewY)
    {
        if (NewX != 0 && NewX != SizeX && SizeX != 0) { Pixels = PlainPass(Pixels, SizeX, NewX, SizeY, true); SizeX = NewX; }
        if (NewY != 0 && NewY != SizeY && SizeY != 0) { Pixels = PlainPass(Pixels, SizeY, NewY, SizeX, false); SizeY = NewY; }
        return Pixels;
    }
}

TEST(BitmapScale, SameAsThePlainRuleForRandomImagesAndSizes)
{
    std::mt19937 Random(2718);
    const auto   Size = [&](uint32_t Max) { return uint32_t(Random() % (Max + 1)); };

    for (int Case = 0; Case < 3000; Case++)
    {
        uint32_t SizeX = 1 + Size(40), SizeY = 1 + Size(40);
        uint32_t NewX, NewY;
        switch (Case % 4)
        {
            case 0:  NewX = (SizeX + 1) / 2; NewY = (SizeY + 1) / 2; SizeX = 2 * NewX; SizeY = 2 * NewY; break;   // halving
            case 1:  NewX = Size(20); NewY = Size(20); break;           // mostly reducing, with 0 (left alone)
            case 2:  NewX = SizeX + Size(60); NewY = SizeY + Size(60); break;   // enlarging
            default: NewX = 1 + Size(80); NewY = SizeY; break;          // one direction only
        }

        BitmapT Bmp(SizeX, SizeY);
        std::vector<uint32_t> Pixels(size_t(SizeX) * SizeY);
        // Few distinct values half the time, so that sums land on the rounding edges too.
        for (size_t i = 0; i < Pixels.size(); i++)
            Bmp.Data[i] = Pixels[i] = Case % 2 ? uint32_t(Random()) : uint32_t(Random() % 3) * 0x7F7F7F7Fu;

        uint32_t PlainX = SizeX, PlainY = SizeY;
        const std::vector<uint32_t> Expected = PlainScale(Pixels, PlainX, PlainY, NewX, NewY);
        Bmp.Scale(NewX, NewY);

        ASSERT_EQ(Bmp.SizeX, PlainX) << "case " << Case;
        ASSERT_EQ(Bmp.SizeY, PlainY) << "case " << Case;
        ASSERT_EQ(std::vector<uint32_t>(&Bmp.Data[0], &Bmp.Data[0] + Expected.size()), Expected)
            << "case " << Case << ": " << SizeX << " x " << SizeY << " to " << NewX << " x " << NewY;
    }
}
