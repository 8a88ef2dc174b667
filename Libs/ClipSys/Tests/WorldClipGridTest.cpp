/*
 * Builds static models from map entities and checks what a grid derives from them, once for a
 * single box brush and once for an entity without brushes.
 */
#include "ClipSysTestSupport.hpp"

#include "ClipSys/WorldClipGrid.hpp"

#include <cmath>

using namespace zn::ClipSys;
using namespace zn::ClipSys::Testing;

namespace
{
    using WorldClipGridTest = ClipSysTest;

    TEST_F(WorldClipGridTest, GridSpansTheModelsBoxWithZeroedCells)
    {
        MapSourceEntityT Entity;
        Entity.Brushes.PushBack(MakeBoxBrush(Box(-640, -640, 0, 640, 640, 320), Stone));
        CollisionModelStaticT Model(Entity, {}, true);
        const WorldClipGridT Grid(&Model);

        EXPECT_EQ(Grid.WorldModel, &Model);
        EXPECT_EQ(Grid.Resolution, 64);
        // The box measures 1280 x 1280 x 320, so the sizes are 1280 / 64 = 20 and 320 / 64 = 5.
        EXPECT_NEAR(Grid.CellSize[0], 20.0, 1e-9);
        EXPECT_NEAR(Grid.CellSize[1], 20.0, 1e-9);
        EXPECT_NEAR(Grid.CellSize[2], 5.0, 1e-9);
        EXPECT_TRUE(Grid.BB.Min.IsEqual(Vector3dT(-640, -640, 0), 1e-9));

        unsigned long NonZero = 0;
        for (int i = 0; i < 64 * 64; i++)
            for (const uint32_t Word : Grid.Cells[i].Words) NonZero += Word != 0;
        EXPECT_EQ(NonZero, 0u);
    }

    TEST_F(WorldClipGridTest, EmptyModelGivesTheUninitialisedBoxUnchecked)
    {
        CollisionModelStaticT Model(MapSourceEntityT(), {}, true);
        const WorldClipGridT Grid(&Model);

        EXPECT_FALSE(Grid.BB.IsInited());
        // Max lies so far below Min that their difference is minus infinity, and scaling by 1 / 64
        // keeps it there.
        for (const double Size : Grid.CellSize) EXPECT_TRUE(std::isinf(Size) && Size < 0);
    }
}
