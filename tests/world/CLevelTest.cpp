#include "world/CLevel.h"

#include <gtest/gtest.h>

#include "tests/support/PathWorlds.h"

namespace {

TEST(CLevelTest, TheGroundNearestTheAskedHeight) {
    testsupport::PathWorld world;
    // A floor at 0 everywhere and a gallery floor at 100 over x 0..300.
    forge::WmcDesc unit = testsupport::OpenGroundUnit();
    forge::AddFloor(unit, 0.0f, -300.0f, 300.0f, 300.0f, 100.0f);
    ASSERT_TRUE(world.BuildLevel(unit));
    CLevel& level = world.World().GetLevel();
    struct Case {
        float x;
        float z;
        float ground;
    };
    // The top-down floor within 24 of z, else the bottom-up one within 24,
    // else the top-down one.
    const Case cases[] = {{100, 90, 100}, {100, 123, 100}, {100, 70, 100}, {100, 10, 0},
                          {100, -23, 0},  {100, -40, 100}, {-100, 70, 0}};
    for (const Case& c : cases) {
        bool hit = false;
        EXPECT_FLOAT_EQ(level.GetGroundHeightEx(c.x, 0.0f, c.z, hit), c.ground) << c.x << " " << c.z;
        EXPECT_TRUE(hit);
    }
    // Where the map has no floor, and without a map, the level's lower bound
    // of -200 answers.
    bool hit = true;
    EXPECT_FLOAT_EQ(level.GetGroundHeightEx(5000.0f, 0.0f, 0.0f, hit), -200.0f);
    EXPECT_FALSE(hit);
    world.World().GetLevel().Unload();
    world.World().SetLevelId(1);
    hit = true;
    EXPECT_FLOAT_EQ(level.GetGroundHeightEx(100.0f, 0.0f, 0.0f, hit), -200.0f);
    EXPECT_FALSE(hit);
    EXPECT_FLOAT_EQ(level.GetGroundHeight(100.0f, 0.0f, 0.0f), -200.0f);
}

}  // namespace
