#include "Core/Bitmap/Bitmap.hpp"

#include "Core/Bitmap/ImageCodecs.hpp"

#include <algorithm>
#include <vector>

using namespace zn::BitmapCodecs;

namespace
{
    // The source pixels that one target pixel covers, with their weights.
    struct FootprintT
    {
        uint32_t            First;
        std::vector<double> Weights;   // for First, First + 1, ...
    };

    // Area-averaging footprints of a resampling from OldSize to NewSize pixels (both > 0).
    std::vector<FootprintT> MakeFootprints(uint32_t OldSize, uint32_t NewSize)
    {
        const double Ratio = double(OldSize) / NewSize;
        std::vector<FootprintT> Footprints(NewSize);

        for (uint64_t t = 0; t < NewSize; t++)
        {
            const double   a       = t * Ratio;
            const double   b       = (t + 1) * Ratio;
            const uint64_t First   = (t * OldSize) / NewSize;
            const uint64_t LastEnd = ((t + 1) * OldSize + NewSize - 1) / NewSize;   // rounded up
            const uint64_t Last    = LastEnd - 1;

            FootprintT& F = Footprints[t];
            F.First = uint32_t(First);
            for (uint64_t s = First; s <= Last; s++)
            {
                if (First == Last)  F.Weights.push_back(1.0);
                else if (s == First) F.Weights.push_back((1.0 - (a - First)) / Ratio);
                else if (s == Last)  F.Weights.push_back((b - Last) / Ratio);
                else                 F.Weights.push_back(1.0 / Ratio);
            }
        }
        return Footprints;
    }

    // One pass: Count lines of pixels, each OldSize long, from Src (pixel i of line l at
    // l * LineStep + i * PixelStep) to Dest laid out the same way with NewSize pixels a line.
    void Resample(const ArrayT<uint32_t>& Src, ArrayT<uint32_t>& Dest, uint32_t OldSize, uint32_t NewSize,
                  uint32_t Count, bool Horizontal)
    {
        const std::vector<FootprintT> Footprints = MakeFootprints(OldSize, NewSize);

        for (uint64_t l = 0; l < Count; l++)
            for (uint64_t t = 0; t < NewSize; t++)
            {
                double Sum[4] = {0, 0, 0, 0};
                const FootprintT& F = Footprints[t];

                for (uint64_t k = 0; k < F.Weights.size(); k++)
                {
                    const uint64_t s = F.First + k;
                    const uint32_t p = Src[Horizontal ? l * OldSize + s : s * Count + l];
                    Sum[0] += F.Weights[k] * Red(p);
                    Sum[1] += F.Weights[k] * Green(p);
                    Sum[2] += F.Weights[k] * Blue(p);
                    Sum[3] += F.Weights[k] * Alpha(p);
                }

                uint8_t c[4];
                for (int i = 0; i < 4; i++) c[i] = uint8_t(std::clamp(int(Sum[i] + 0.49), 0, 255));
                Dest[Horizontal ? l * NewSize + t : t * Count + l] = MakePixel(c[0], c[1], c[2], c[3]);
            }
    }
}

void BitmapT::Scale(uint32_t NewSizeX, uint32_t NewSizeY)
{
    // An empty direction has nothing to average; it is left alone like a new size of 0.
    const auto Pass = [this](uint32_t& Size, uint32_t NewSize, uint32_t OtherSize, bool Horizontal)
    {
        if (NewSize == 0 || NewSize == Size || Size == 0) return;

        ArrayT<uint32_t> NewData;
        NewData.PushBackEmptyExact(uint64_t(NewSize) * OtherSize);
        Resample(Data, NewData, Size, NewSize, OtherSize, Horizontal);
        Data = NewData;
        Size = NewSize;
    };

    Pass(SizeX, NewSizeX, SizeY, true);
    Pass(SizeY, NewSizeY, SizeX, false);
}
