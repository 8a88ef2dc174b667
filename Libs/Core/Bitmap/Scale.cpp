#include "Core/Bitmap/Bitmap.hpp"

#include "Core/Bitmap/ImageCodecs.hpp"

#include <algorithm>
#include <vector>

using namespace zn::BitmapCodecs;

namespace
{
    // The source pixels that each target pixel covers, with their weights: target t covers
    // First[t], First[t] + 1, ... with the weights Weights[Begin[t]] up to Weights[Begin[t + 1]].
    struct FootprintsT
    {
        std::vector<uint32_t> First;
        std::vector<size_t>   Begin;
        std::vector<double>   Weights;
    };

    // Area-averaging footprints of a resampling from OldSize to NewSize pixels (both > 0).
    FootprintsT MakeFootprints(uint32_t OldSize, uint32_t NewSize)
    {
        const double Ratio = double(OldSize) / NewSize;
        FootprintsT  F;
        F.First.resize(NewSize);
        F.Begin.resize(size_t(NewSize) + 1);

        for (uint64_t t = 0; t < NewSize; t++)
        {
            const double   a       = t * Ratio;
            const double   b       = (t + 1) * Ratio;
            const uint64_t First   = (t * OldSize) / NewSize;
            const uint64_t LastEnd = ((t + 1) * OldSize + NewSize - 1) / NewSize;   // rounded up
            const uint64_t Last    = LastEnd - 1;

            F.First[t] = uint32_t(First);
            F.Begin[t] = F.Weights.size();
            for (uint64_t s = First; s <= Last; s++)
            {
                if (First == Last)   F.Weights.push_back(1.0);
                else if (s == First) F.Weights.push_back((1.0 - (a - First)) / Ratio);
                else if (s == Last)  F.Weights.push_back((b - Last) / Ratio);
                else                 F.Weights.push_back(1.0 / Ratio);
            }
        }
        F.Begin[NewSize] = F.Weights.size();
        return F;
    }

    // Two channels at once; each lane is added and multiplied exactly as a double on its own.
    typedef double PairT __attribute__((vector_size(16)));

    uint8_t ToChannel(double Sum) { return uint8_t(std::clamp(int(Sum + 0.49), 0, 255)); }

    // One horizontal pass: Count lines of OldSize pixels each become lines of NewSize pixels.
    // Each line's channels are turned into doubles once, as most source pixels serve two targets.
    void ResampleRows(const uint32_t* Src, uint32_t* Dest, uint32_t OldSize, uint32_t NewSize, uint32_t Count)
    {
        const FootprintsT   F = MakeFootprints(OldSize, NewSize);
        std::vector<double> Channels(size_t(OldSize) * 4);

        for (uint64_t l = 0; l < Count; l++)
        {
            const uint32_t* Line = Src + l * OldSize;
            const uint8_t* Bytes = reinterpret_cast<const uint8_t*>(Line);
            for (size_t i = 0; i < size_t(OldSize) * 4; i++) Channels[i] = Bytes[i];

            for (uint32_t t = 0; t < NewSize; t++)
            {
                if (F.Begin[t + 1] - F.Begin[t] == 1 && F.Weights[F.Begin[t]] == 1.0)
                {
                    Dest[l * NewSize + t] = Line[F.First[t]];   // 1.0 * c + 0.49 truncates to c
                    continue;
                }

                PairT         RG = {0, 0}, BA = {0, 0};
                const double* p  = &Channels[4 * size_t(F.First[t])];

                for (size_t k = F.Begin[t]; k < F.Begin[t + 1]; k++, p += 4)
                {
                    const PairT w = {F.Weights[k], F.Weights[k]};
                    RG += w * PairT{p[0], p[1]};
                    BA += w * PairT{p[2], p[3]};
                }
                Dest[l * NewSize + t] = MakePixel(ToChannel(RG[0]), ToChannel(RG[1]), ToChannel(BA[0]), ToChannel(BA[1]));
            }
        }
    }

    // One vertical pass: OldSize rows of Count pixels each become NewSize rows. Each target row
    // adds up its source rows in order, so every sum is the same as adding down each column. A
    // row's weight is applied through a table of its 256 products.
    void ResampleColumns(const uint32_t* Src, uint32_t* Dest, uint32_t OldSize, uint32_t NewSize, uint32_t Count)
    {
        const FootprintsT   F = MakeFootprints(OldSize, NewSize);
        std::vector<double> Sums(size_t(Count) * 4);
        double              Products[256];

        for (uint32_t t = 0; t < NewSize; t++)
        {
            uint32_t* Out = Dest + uint64_t(t) * Count;
            if (F.Begin[t + 1] - F.Begin[t] == 1 && F.Weights[F.Begin[t]] == 1.0)
            {
                std::copy(Src + uint64_t(F.First[t]) * Count, Src + (uint64_t(F.First[t]) + 1) * Count, Out);
                continue;
            }

            std::fill(Sums.begin(), Sums.end(), 0.0);
            for (size_t k = F.Begin[t]; k < F.Begin[t + 1]; k++)
            {
                const double w = F.Weights[k];
                for (int c = 0; c < 256; c++) Products[c] = w * c;

                const uint8_t* Row = reinterpret_cast<const uint8_t*>(Src + (uint64_t(F.First[t]) + (k - F.Begin[t])) * Count);
                double*        Sum = Sums.data();
                for (size_t i = 0; i < size_t(Count) * 4; i++) Sum[i] += Products[Row[i]];
            }

            const double* Sum = Sums.data();
            for (uint32_t i = 0; i < Count; i++, Sum += 4)
                Out[i] = MakePixel(ToChannel(Sum[0]), ToChannel(Sum[1]), ToChannel(Sum[2]), ToChannel(Sum[3]));
        }
    }

    // The mean of two pixels per channel, rounded down. Halving weighs both sources 0.5 exactly,
    // so the area average truncate(0.5 * a + 0.5 * b + 0.49) is this mean.
    uint32_t Mean(uint32_t a, uint32_t b) { return (a & b) + (((a ^ b) & 0xFEFEFEFEu) >> 1); }

    // Both passes of halving at once: each target pixel is the mean of the means of its two rows.
    void Halve(const uint32_t* Src, uint32_t* Dest, uint32_t NewSizeX, uint32_t NewSizeY)
    {
        const uint64_t OldSizeX = uint64_t(NewSizeX) * 2;
        for (uint64_t y = 0; y < NewSizeY; y++)
        {
            const uint32_t* Row0 = Src + 2 * y * OldSizeX;
            const uint32_t* Row1 = Row0 + OldSizeX;
            uint32_t*       Out  = Dest + y * NewSizeX;
            for (uint64_t x = 0; x < NewSizeX; x++)
                Out[x] = Mean(Mean(Row0[2 * x], Row0[2 * x + 1]), Mean(Row1[2 * x], Row1[2 * x + 1]));
        }
    }
}

void BitmapT::Scale(uint32_t NewSizeX, uint32_t NewSizeY)
{
    if (NewSizeX > 0 && NewSizeY > 0 && SizeX == 2 * uint64_t(NewSizeX) && SizeY == 2 * uint64_t(NewSizeY))
    {
        ArrayT<uint32_t> NewData;
        NewData.PushBackEmptyExact(uint64_t(NewSizeX) * NewSizeY);
        Halve(&Data[0], &NewData[0], NewSizeX, NewSizeY);
        Data.Swap(NewData);
        SizeX = NewSizeX;
        SizeY = NewSizeY;
        return;
    }

    // An empty direction has nothing to average; it is left alone like a new size of 0.
    const auto Pass = [this](uint32_t& Size, uint32_t NewSize, uint32_t OtherSize, bool Horizontal)
    {
        if (NewSize == 0 || NewSize == Size || Size == 0) return;

        ArrayT<uint32_t> NewData;
        NewData.PushBackEmptyExact(uint64_t(NewSize) * OtherSize);
        if (OtherSize > 0)
        {
            if (Horizontal) ResampleRows(&Data[0], &NewData[0], Size, NewSize, OtherSize);
            else            ResampleColumns(&Data[0], &NewData[0], Size, NewSize, OtherSize);
        }
        Data.Swap(NewData);
        Size = NewSize;
    };

    Pass(SizeX, NewSizeX, SizeY, true);
    Pass(SizeY, NewSizeY, SizeX, false);
}
