/*
 * Checks the projection matrix and the row flip as plain calculations, without an OpenGL context.
 */
#include "Window/View.hpp"

#include <gtest/gtest.h>

#include <cmath>

TEST(View, ProjectionForTheClientArea)
{
    const WindowViewT View = MakeWindowView(800, 600);
    EXPECT_EQ(View.Width, 800u);
    EXPECT_EQ(View.Height, 600u);

    // 33.75 is half the field of view in degrees, which makes f about 1.497; the x scale is f *
    // 600 / 800.
    const float f = 1.0f / std::tan(33.75f * 3.14159265f / 180.0f);
    const float Expected[16] = { f * 0.75f, 0, 0, 0, 0, f, 0, 0, 0, 0, -1, -1, 0, 0, -200, 0 };
    for (int i = 0; i < 16; i++) EXPECT_NEAR(View.Projection[i], Expected[i], 1e-5f) << i;
}

TEST(View, HeightZeroCountsAsOne)
{
    const WindowViewT View = MakeWindowView(640, 0);
    EXPECT_EQ(View.Height, 1u);
    // With the height taken as 1 the aspect ratio is 640, so the x scale is f / 640.
    EXPECT_FLOAT_EQ(View.Projection[0], View.Projection[5] / 640.0f);
}

// OpenGL reads the bottom row first; the frame buffer is handed out top row first.
TEST(View, FlipRowsPutsTheBottomRowLast)
{
    std::vector<uint32_t> Pixels = { 1, 2, 3, 4, 5, 6 };   // 2 x 3, as read: bottom row first
    FlipRows(Pixels, 2, 3);
    EXPECT_EQ(Pixels, (std::vector<uint32_t>{ 5, 6, 3, 4, 1, 2 }));

    std::vector<uint32_t> Even = { 1, 2, 3, 4 };
    FlipRows(Even, 1, 4);
    EXPECT_EQ(Even, (std::vector<uint32_t>{ 4, 3, 2, 1 }));

    // Three pixels cannot fill 2 x 2.
    std::vector<uint32_t> Short = { 1, 2, 3 };
    FlipRows(Short, 2, 2);
    EXPECT_EQ(Short, (std::vector<uint32_t>{ 1, 2, 3 })) << "a buffer smaller than the size is left alone";
}
