#include "world/CGroundColumns.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/math/Vector3.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/TempDir.h"
#include "tools/forge/level/WmcWriter.h"
#include "world/CCollisionMap.h"
#include "world/FastSqrt.h"

namespace {

// A room of one unit: the floor at height 0 over 480 x 480 and a wall 100
// high along x = 300; the same room with its floor raised to 40.
forge::WmcDesc Room(float floor) {
    forge::WmcDesc unit;
    unit.origin = Vector3(0.0f, 0.0f, -120.0f);
    unit.counts[0] = 2;
    unit.counts[1] = 2;
    forge::AddFloor(unit, 0.0f, 0.0f, 480.0f, 480.0f, floor);
    forge::AddWallX(unit, 300.0f, 0.0f, 480.0f, 0.0f, 100.0f);
    return unit;
}

class GroundColumnsTest : public testing::Test {
protected:
    void SetUp() override {
        BuildFastSqrtTables();
        ASSERT_TRUE(testsupport::BuildCollisionMap({{"t", Room(0.0f)}}, "1 1 t", 1, map));
    }

    // The map's own answer, asked straight.
    std::pair<bool, float> Straight(float x, float y, float z1, float z2) {
        Vector3 hit(0.0f, 0.0f, -7.0f);
        const bool met = map.IntersectSegment(x, y, z1, x, y, z2, hit, false);
        return {met, hit.z};
    }
    std::pair<bool, float> Kept(float x, float y, float z1, float z2) {
        float z = -7.0f;
        const bool met = columns.Drop(map, x, y, z1, z2, z);
        return {met, z};
    }

    testsupport::TempDir dir{true};
    CCollisionMap map;
    CGroundColumns columns;
};

TEST_F(GroundColumnsTest, AnswersAsTheMapDoesTheFirstTimeAndAgain) {
    struct Case {
        const char* what;
        float x, y, z1, z2;
        bool met;
        float z;
    };
    const Case cases[] = {
        {"down onto the floor", 100.0f, 100.0f, 500.0f, -500.0f, true, 0.0f},
        {"up from below the floor", 100.0f, 100.0f, -500.0f, 500.0f, true, 0.0f},
        {"above the floor, not reaching it", 100.0f, 100.0f, 500.0f, 10.0f, false, -7.0f},
        {"beside the level", 900.0f, 100.0f, 500.0f, -500.0f, false, -7.0f},
    };
    for (const Case& c : cases) {
        const std::pair<bool, float> straight = Straight(c.x, c.y, c.z1, c.z2);
        ASSERT_EQ(straight.first, c.met) << c.what;
        if (c.met) {
            EXPECT_NEAR(straight.second, c.z, 1e-3f) << c.what;
        }
        for (const char* time : {"first", "again"}) {
            const std::pair<bool, float> kept = Kept(c.x, c.y, c.z1, c.z2);
            EXPECT_EQ(kept.first, straight.first) << c.what << ", " << time;
            EXPECT_EQ(kept.second, c.met ? straight.second : -7.0f) << c.what << ", " << time;
        }
    }
}

// Far more points than the answers kept, in two passes: every answer is
// the map's for that very segment, whatever else was asked in between.
TEST_F(GroundColumnsTest, ManyPointsAnswerEachForItself) {
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 120; ++i) {
            for (int j = 0; j < 60; ++j) {
                const float x = 4.0f * static_cast<float>(i);
                const float y = 8.0f * static_cast<float>(j);
                const float top = pass == 0 ? 500.0f : 50.0f + static_cast<float>(j);
                EXPECT_EQ(Kept(x, y, top, -500.0f), Straight(x, y, top, -500.0f)) << x << ", " << y;
            }
        }
    }
}

// A map loaded anew or released answers for what it holds now.
TEST_F(GroundColumnsTest, AMapLoadedAgainOrReleasedIsAskedAgain) {
    ASSERT_EQ(Kept(100.0f, 100.0f, 500.0f, -500.0f), std::make_pair(true, 0.0f));
    ASSERT_TRUE(testsupport::BuildCollisionMap({{"t", Room(40.0f)}}, "1 1 t", 1, map));
    const std::pair<bool, float> raised = Kept(100.0f, 100.0f, 500.0f, -500.0f);
    EXPECT_TRUE(raised.first);
    EXPECT_NEAR(raised.second, 40.0f, 1e-3f);
    map.Release();
    EXPECT_EQ(Kept(100.0f, 100.0f, 500.0f, -500.0f), std::make_pair(false, -7.0f));
    // Another map asked the same is asked itself.
    ASSERT_TRUE(testsupport::BuildCollisionMap({{"t", Room(0.0f)}}, "1 1 t", 1, map));
    ASSERT_EQ(Kept(100.0f, 100.0f, 500.0f, -500.0f), std::make_pair(true, 0.0f));
    CCollisionMap empty;
    float z = -7.0f;
    EXPECT_FALSE(columns.Drop(empty, 100.0f, 100.0f, 500.0f, -500.0f, z));
    EXPECT_EQ(z, -7.0f);
}

}  // namespace
