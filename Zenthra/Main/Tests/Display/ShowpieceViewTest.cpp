// The demo world as the real program draws it, from fixed view points set through the console:
// each screenshot, scaled down to 80 x 60, matches its committed reference image (Views/) within
// a tolerance that the software renderer's rounding (and the totem's sway) passes and a missing
// object does not.
// ZN_WRITE_VIEWS=1 writes the references anew from this run.
#include "WindowRun.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    using namespace zn::Testing;

    constexpr unsigned Small = 8;   // screenshot pixels per side of a reference pixel

    // A view point in map units (25.4 world units each) and degrees.
    struct ViewT
    {
        const char* Name;
        double      x, y, z, Heading, Pitch;
    };

    const ViewT Views[] = {
        { "CourtyardTerrainAndTree", 540, 440, 150, 45, 10 },
        { "Patches",                 688, 300, 80, 180, 0 },
        { "ModelMd5Totem",           580, 250, 30, 0, 0 },
        { "ModelMdlTrooper",         640, 250, 30, 0, 0 },
        { "ModelAseCrate",           700, 250, 30, 0, 0 },
        { "ModelLwoPrism",           760, 250, 30, 0, 0 },
        { "LitCorner",               300, 300, 80, 225, 20 },
        { "DarkCorner",              200, 300, 80, 135, 20 },
    };

    // The mean of each Small x Small block of the screenshot, as an 80 x 60 image.
    BitmapT ScaleDown(const ShotT& Shot)
    {
        BitmapT Out(640 / Small, 480 / Small);
        for (unsigned y = 0; y < Out.SizeY; y++)
            for (unsigned x = 0; x < Out.SizeX; x++)
            {
                int Sum[3] = { 0, 0, 0 };
                for (unsigned j = 0; j < Small; j++)
                    for (unsigned i = 0; i < Small; i++)
                    {
                        int c[3];
                        Shot.Get(x * Small + i, y * Small + j, c[0], c[1], c[2]);
                        for (int k = 0; k < 3; k++) Sum[k] += c[k];
                    }
                const int n = int(Small * Small);
                Out.SetPixel(x, y, uint8_t(Sum[0] / n), uint8_t(Sum[1] / n), uint8_t(Sum[2] / n), 255);
            }
        return Out;
    }

    // The share of pixels whose colour differs by more than 40 in some channel.
    double DifferentShare(const BitmapT& A, const BitmapT& B)
    {
        unsigned Different = 0;
        for (unsigned y = 0; y < A.SizeY; y++)
            for (unsigned x = 0; x < A.SizeX; x++)
            {
                int a[3], b[3];
                A.GetPixel(x, y, a[0], a[1], a[2]);
                B.GetPixel(x, y, b[0], b[1], b[2]);
                bool Far = false;
                for (int k = 0; k < 3; k++) Far = Far || std::abs(a[k] - b[k]) > 40;
                Different += Far;
            }
        return double(Different) / (A.SizeX * A.SizeY);
    }

    using ShowpieceViewTest = WindowRunTest;
}

TEST_F(ShowpieceViewTest, FixedViewsMatchTheirReferenceImages)
{
    const pid_t Program = StartClient();
    const ShotT First   = StartGame();
    ASSERT_TRUE(First.IsValid()) << "no screenshot of the game";

    const std::string ViewsDir = std::string(ZN_SOURCE_DIR) + "/Zenthra/Main/Tests/Display/Views/";
    const bool        Write    = std::getenv("ZN_WRITE_VIEWS") != nullptr;

    for (const ViewT& V : Views)
    {
        char Command[160];
        std::snprintf(Command, sizeof(Command), "cl_viewPoint = '%.1f %.1f %.1f %.1f %.1f'", V.x * 25.4, V.y * 25.4, V.z * 25.4, V.Heading, V.Pitch);
        RunRemote(Command);
        std::this_thread::sleep_for(300ms);

        const ShotT Shot = Shoot(false);
        ASSERT_TRUE(Shot.IsValid()) << V.Name;
        const BitmapT Seen = ScaleDown(Shot);
        const std::string Reference = ViewsDir + V.Name + ".png";

        if (Write)
        {
            EXPECT_TRUE(Seen.SaveToDisk(Reference.c_str())) << Reference;
            continue;
        }
        const BitmapT Expected(Reference.c_str());
        ASSERT_EQ(Expected.SizeX, Seen.SizeX) << Reference;
        ASSERT_EQ(Expected.SizeY, Seen.SizeY) << Reference;
        EXPECT_LT(DifferentShare(Seen, Expected), 0.01) << V.Name;
        Seen.SaveToDisk((Dir / (std::string(V.Name) + ".png")).c_str());   // kept beside the run for a look
    }

    EndProgram();
    EXPECT_EQ(Wait(Program).ExitCode, 0);
}
