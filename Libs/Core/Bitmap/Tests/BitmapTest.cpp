#include "Core/Bitmap/Bitmap.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255)
    {
        return r | g << 8 | b << 16 | a << 24;
    }

    // A bitmap whose pixels have only red set (with the given alpha), row by row.
    BitmapT RedRamp(uint32_t SizeX, uint32_t SizeY, const std::vector<uint32_t>& Reds, uint32_t Alpha = 255)
    {
        BitmapT Bmp(SizeX, SizeY);
        for (size_t i = 0; i < Reds.size(); i++) Bmp.Data[i] = Rgba(Reds[i], 0, 0, Alpha);
        return Bmp;
    }

    std::vector<uint32_t> Reds(const BitmapT& Bmp)
    {
        std::vector<uint32_t> r;
        for (unsigned long i = 0; i < Bmp.Data.Size(); i++) r.push_back(Bmp.Data[i] & 0xFF);
        return r;
    }
}

TEST(Bitmap, ConstructorCopiesPixelsAndCopiesAreDeep)
{
    const uint32_t Pixels[] = {1, 2, 3, 4, 5, 6};
    BitmapT a(3, 2, Pixels);
    const BitmapT b(a);
    a.Data[0] = 99;
    EXPECT_EQ(b.SizeX, 3u);
    EXPECT_EQ(b.SizeY, 2u);
    EXPECT_EQ(b.Data[0], 1u);
    EXPECT_EQ(b.Data[5], 6u);
}

TEST(Bitmap, SetPixelClampsAndGetPixelConverts)
{
    BitmapT Bmp(2, 2);
    Bmp.SetPixel(1, 1, 300, -5, 128, 77);
    EXPECT_EQ(Bmp.Data[3], Rgba(255, 0, 128, 77));

    Bmp.SetPixel(1, 1, 10, 20, 30);                  // alpha kept
    EXPECT_EQ(Bmp.Data[3], Rgba(10, 20, 30, 77));

    Bmp.SetPixel(0, 1, 1.5f, -0.5f, 0.5f, 1.0f);     // 0.5 * 255 truncates to 127
    EXPECT_EQ(Bmp.Data[2], Rgba(255, 0, 127, 255));
    Bmp.SetPixel(0, 1, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(Bmp.Data[2], Rgba(0, 255, 0, 255));

    int r, g, b, a;
    Bmp.GetPixel(1, 1, r, g, b, a);
    EXPECT_EQ(std::vector<int>({r, g, b, a}), std::vector<int>({10, 20, 30, 77}));

    float fr, fg, fb, fa;
    Bmp.GetPixel(1, 1, fr, fg, fb, fa);
    EXPECT_FLOAT_EQ(fr, 10 / 255.0f);
    EXPECT_FLOAT_EQ(fa, 77 / 255.0f);
}

TEST(Bitmap, GammaChangesColoursOnlyAndOneKeepsThem)
{
    std::vector<uint32_t> All(256);
    for (uint32_t i = 0; i < 256; i++) All[i] = i;

    BitmapT Bmp = RedRamp(256, 1, All, 9);
    Bmp.ApplyGamma(1.0f);
    EXPECT_EQ(Reds(Bmp), All);

    Bmp.ApplyGamma(2.0f);
    EXPECT_EQ(Bmp.Data[64], Rgba(128, 0, 0, 9));     // 255 * sqrt(64 / 255) = 127.75, + 0.49
    EXPECT_EQ(Bmp.Data[255], Rgba(255, 0, 0, 9));
}

TEST(Bitmap, ScaleRepeatsWhenEnlargingAndAveragesWhenReducing)
{
    // 4 x 4 to 8 x 8: every source pixel becomes a 2 x 2 block.
    std::vector<uint32_t> Src(16);
    for (uint32_t i = 0; i < 16; i++) Src[i] = i * 10;
    BitmapT Big = RedRamp(4, 4, Src);
    Big.Scale(8, 8);
    ASSERT_EQ(Big.SizeX, 8u);
    ASSERT_EQ(Big.SizeY, 8u);
    for (uint32_t y = 0; y < 8; y++)
        for (uint32_t x = 0; x < 8; x++) EXPECT_EQ(Big.Data[x + y * 8], Rgba(Src[x / 2 + y / 2 * 4], 0, 0));

    // 4 x 4 to 2 x 2: the means of the 2 x 2 blocks.
    BitmapT Small = RedRamp(4, 4, {10, 20, 0, 0, 30, 40, 0, 4, 100, 100, 7, 7, 100, 100, 7, 7});
    Small.Scale(2, 2);
    EXPECT_EQ(Reds(Small), std::vector<uint32_t>({25, 1, 100, 7}));

    // Ratios that are not whole: 3 to 2 weighs 2/3 and 1/3, 2 to 3 blends the middle pixel.
    BitmapT Three = RedRamp(3, 1, {0, 90, 180});
    Three.Scale(2, 0);
    EXPECT_EQ(Reds(Three), std::vector<uint32_t>({30, 150}));
    BitmapT Two = RedRamp(1, 2, {0, 100});
    Two.Scale(0, 3);
    EXPECT_EQ(Reds(Two), std::vector<uint32_t>({0, 50, 100}));

    // Alpha is averaged like the colours; a size of 0 or the same size leaves a direction alone.
    BitmapT Alpha = RedRamp(2, 1, {0, 0}, 100);
    Alpha.Data[1] = Rgba(0, 0, 0, 200);
    Alpha.Scale(1, 1);
    EXPECT_EQ(Alpha.Data[0], Rgba(0, 0, 0, 150));
    Alpha.Scale(0, 1);
    EXPECT_EQ(Alpha.SizeX, 1u);
}

TEST(Bitmap, FileNotFoundPlaceholder)
{
    const BitmapT Bmp = BitmapT::GetBuiltInFileNotFoundBitmap();
    ASSERT_EQ(Bmp.SizeX, 128u);
    ASSERT_EQ(Bmp.SizeY, 16u);

    const uint32_t Light = 0xFFFC5454, Dark = 0xFFA80000;
    // Row 1 begins with 0x3C (00111100): the top of the question mark.
    EXPECT_EQ(Bmp.Data[128 + 1], Dark);
    EXPECT_EQ(Bmp.Data[128 + 2], Light);
    EXPECT_EQ(Bmp.Data[128 + 5], Light);
    EXPECT_EQ(Bmp.Data[128 + 6], Dark);
    // Row 7 begins with 0x0C78: pixel 9 is lit, pixel 13 is not. The border rows are empty.
    EXPECT_EQ(Bmp.Data[7 * 128 + 9], Light);
    EXPECT_EQ(Bmp.Data[7 * 128 + 13], Dark);

    int LightCount = 0;
    for (uint32_t x = 0; x < 128; x++)
    {
        EXPECT_EQ(Bmp.Data[x], Dark);
        EXPECT_EQ(Bmp.Data[15 * 128 + x], Dark);
    }
    for (unsigned long i = 0; i < Bmp.Data.Size(); i++)
    {
        ASSERT_TRUE(Bmp.Data[i] == Light || Bmp.Data[i] == Dark);
        LightCount += Bmp.Data[i] == Light;
    }
    EXPECT_GT(LightCount, 0);
}
