// Building the image of a map composition: one function per operation, children first.
#include "MapComposition.hpp"

#include "Console/Console.hpp"
#include "Core/Bitmap/Bitmap.hpp"
#include "Core/Util/OutOfMemory.hpp"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace
{
    using BitmapPtrT = std::unique_ptr<BitmapT>;

    // The pixels that building one composition may make, its loaded images and every step
    // together: twice the largest image file that loads (8192 x 4096). A deep or wide tree over
    // large images stops here instead of taking gigabytes and seconds.
    constexpr uint64_t MaxPixelsOfComposition = uint64_t(2) * 8192 * 4096;

    class BudgetExceededT {};

    // What is left of the budget of one GetBitmap; each step pays for the pixels it makes.
    struct BudgetT
    {
        uint64_t Left = MaxPixelsOfComposition;

        void Pay(const BitmapT& B)
        {
            const uint64_t Pixels = uint64_t(B.SizeX) * B.SizeY;
            if (Pixels > Left) throw BudgetExceededT();
            Left -= Pixels;
        }
    };

    struct Vec3T { float x, y, z; };

    Vec3T Normalized(const Vec3T& v)
    {
        const float Length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (Length == 0.0f) return v;
        return { v.x / Length, v.y / Length, v.z / Length };
    }

    // A normal as colour channels 0..1 into the -1..1 range, and back.
    Vec3T ColorToNormal(float r, float g, float b) { return { 2.0f * r - 1.0f, 2.0f * g - 1.0f, 2.0f * b - 1.0f }; }

    void SetNormal(BitmapT& B, uint32_t x, uint32_t y, const Vec3T& n)
    {
        B.SetPixel(x, y, (n.x + 1.0f) / 2.0f, (n.y + 1.0f) / 2.0f, (n.z + 1.0f) / 2.0f);   // alpha kept
    }

    BitmapPtrT Placeholder()
    {
        return std::make_unique<BitmapT>(BitmapT::GetBuiltInFileNotFoundBitmap());
    }

    BitmapPtrT Build(const MapCompositionT& Comp, BudgetT& Budget);

    BitmapPtrT BitmapOf(const MapCompositionT* Child, BudgetT& Budget)
    {
        // Parsed compositions always have their children; a hand-made one may not.
        return Child ? Build(*Child, Budget) : Placeholder();
    }

    BitmapPtrT LoadMap(const std::string& Path)
    {
        try
        {
            return std::make_unique<BitmapT>(Path.c_str());
        }
        catch (const BitmapT::LoadErrorT&)
        {
            zn::Console->Warning("Could not load the bitmap at \"" + Path + "\".\n");
            return Placeholder();
        }
    }

    // A = Op(A, B) per channel, with the channels as ChannelT (int 0..255 or float 0..1);
    // SetPixel clamps the results.
    template<class ChannelT, class OpT> void CombineInto(BitmapT& A, const BitmapT& B, OpT Op)
    {
        for (uint32_t y = 0; y < A.SizeY; y++)
            for (uint32_t x = 0; x < A.SizeX; x++)
            {
                ChannelT ar, ag, ab, aa, br, bg, bb, ba;
                A.GetPixel(x, y, ar, ag, ab, aa);
                B.GetPixel(x, y, br, bg, bb, ba);
                A.SetPixel(x, y, Op(ar, br), Op(ag, bg), Op(ab, bb), Op(aa, ba));
            }
    }

    void CombineNormalMapsInto(BitmapT& A, const BitmapT& B)
    {
        for (uint32_t y = 0; y < A.SizeY; y++)
            for (uint32_t x = 0; x < A.SizeX; x++)
            {
                float r, g, b;
                A.GetPixel(x, y, r, g, b); const Vec3T a = ColorToNormal(r, g, b);
                B.GetPixel(x, y, r, g, b); const Vec3T c = ColorToNormal(r, g, b);

                SetNormal(A, x, y, Normalized({ c.z * a.x + a.z * c.x, c.y * a.z + c.z * a.y, a.z * c.z }));
            }
    }

    BitmapPtrT HeightMapToNormalMap(const BitmapT& H, float HeightScale)
    {
        auto N = std::make_unique<BitmapT>(H);

        for (uint32_t y = 0; y < H.SizeY; y++)
            for (uint32_t x = 0; x < H.SizeX; x++)
            {
                float h, hx, hy, g, b;
                H.GetPixel(x, y, h, g, b);
                H.GetPixel((x + 1) % H.SizeX, y, hx, g, b);
                H.GetPixel(x, (y + 1) % H.SizeY, hy, g, b);

                const float dx = HeightScale * (hx - h);
                const float dy = HeightScale * (hy - h);
                SetNormal(*N, x, y, Normalized({ -dx, -dy, 1.0f }));
            }
        return N;
    }

    void FlipNormalMapYAxis(BitmapT& A)
    {
        for (uint32_t y = 0; y < A.SizeY; y++)
            for (uint32_t x = 0; x < A.SizeX; x++)
            {
                int r, g, b;
                A.GetPixel(x, y, r, g, b);
                A.SetPixel(x, y, r, 255 - g, b);
            }
    }

    void RenormalizeNormalMap(BitmapT& A)
    {
        for (uint32_t y = 0; y < A.SizeY; y++)
            for (uint32_t x = 0; x < A.SizeX; x++)
            {
                float r, g, b;
                A.GetPixel(x, y, r, g, b);
                SetNormal(A, x, y, Normalized(ColorToNormal(r, g, b)));
            }
    }

    bool IsPureBlue(const BitmapT& B, uint32_t x, uint32_t y)
    {
        int r, g, b;
        B.GetPixel(x, y, r, g, b);
        return r == 0 && g == 0 && b == 255;
    }

    // Pure blue becomes transparent and takes the mean colour of its other neighbours, so that
    // filtering does not bleed blue into the edges; everything else becomes opaque.
    void BlueToAlpha(BitmapT& A)
    {
        const BitmapT Source(A);

        for (uint32_t y = 0; y < A.SizeY; y++)
            for (uint32_t x = 0; x < A.SizeX; x++)
            {
                int r, g, b;
                Source.GetPixel(x, y, r, g, b);

                if (!IsPureBlue(Source, x, y))
                {
                    A.SetPixel(x, y, r, g, b, 255);
                    continue;
                }

                int SumR = 0, SumG = 0, SumB = 0, Count = 0;
                for (uint32_t ny = (y > 0 ? y - 1 : 0); ny <= y + 1 && ny < A.SizeY; ny++)
                    for (uint32_t nx = (x > 0 ? x - 1 : 0); nx <= x + 1 && nx < A.SizeX; nx++)
                    {
                        if (IsPureBlue(Source, nx, ny)) continue;
                        Source.GetPixel(nx, ny, r, g, b);
                        SumR += r; SumG += g; SumB += b; Count++;
                    }

                if (Count == 0) A.SetPixel(x, y, 0, 0, 0, 0);
                else A.SetPixel(x, y, SumR / Count, SumG / Count, SumB / Count, 0);
            }
    }

    BitmapPtrT Build(const MapCompositionT& Comp, BudgetT& Budget)
    {
        BitmapPtrT Result;

        switch (Comp.Type)
        {
            case MapCompositionT::Map:
                Result = LoadMap(Comp.GetBaseDir() + Comp.FileName);
                Budget.Pay(*Result);
                break;

            case MapCompositionT::Add:
            case MapCompositionT::Mul:
            case MapCompositionT::CombineNMs:
            {
                Result = BitmapOf(Comp.Child1, Budget);
                const BitmapPtrT B = BitmapOf(Comp.Child2, Budget);
                Budget.Pay(*Result);   // the second image resampled to the first one's size
                Budget.Pay(*Result);   // and the operation
                B->Scale(Result->SizeX, Result->SizeY);

                // A Scale that had nothing to do (a zero-sized A) leaves the sizes apart.
                if (B->SizeX != Result->SizeX || B->SizeY != Result->SizeY) break;

                if (Comp.Type == MapCompositionT::Add) CombineInto<int>(*Result, *B, std::plus<int>());
                else if (Comp.Type == MapCompositionT::Mul) CombineInto<float>(*Result, *B, std::multiplies<float>());
                else CombineNormalMapsInto(*Result, *B);
                break;
            }

            case MapCompositionT::HM2NM:
            {
                const BitmapPtrT H = BitmapOf(Comp.Child1, Budget);
                Budget.Pay(*H);
                Result = HeightMapToNormalMap(*H, Comp.HeightScale);
                break;
            }

            case MapCompositionT::FlipNMyAxis:
                Result = BitmapOf(Comp.Child1, Budget);
                Budget.Pay(*Result);
                FlipNormalMapYAxis(*Result);
                break;

            case MapCompositionT::Renormalize:
                Result = BitmapOf(Comp.Child1, Budget);
                Budget.Pay(*Result);
                RenormalizeNormalMap(*Result);
                break;

            case MapCompositionT::Blue2Alpha:
                Result = BitmapOf(Comp.Child1, Budget);
                Budget.Pay(*Result);   // the unchanged copy it reads from
                Budget.Pay(*Result);
                BlueToAlpha(*Result);
                break;

            default:
                Result = Placeholder();
                break;
        }

        return Result;
    }
}

BitmapT* MapCompositionT::GetBitmap() const
{
    // The renderer and the material measuring call this: nothing a script names may end them.
    std::string Problem;
    BitmapPtrT  Result = zn::CatchOutOfMemory([&]
    {
        try
        {
            BudgetT Budget;
            return Build(*this, Budget);
        }
        catch (const BudgetExceededT&)
        {
            Problem = "makes more than " + std::to_string(MaxPixelsOfComposition) + " pixels of images";
            return BitmapPtrT();
        }
    },
    [&] { Problem = "needs more memory than there is"; return BitmapPtrT(); });

    if (Result) return Result.release();

    zn::Console->Warning("The map composition \"" + GetString() + "\" " + Problem + ": the placeholder image stands in for it.\n");
    return Placeholder().release();
}
