/*
 * Looks up level records by id and checks them in three ways: chosen records against exact values,
 * ids on both sides of the valid range, and rules that must hold for the whole table. Ids start at
 * 1, and GetLevelInfo gives null for one outside the table, so each lookup is checked before its
 * record is read.
 */
#include "core/LevelInfo.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(LevelInfoTest, SpotValues) {
    const LevelInfo* keshvar = GetLevelInfo(4);
    ASSERT_NE(keshvar, nullptr);
    // The name is a C string, so STREQ compares the characters where EXPECT_EQ would compare
    // pointers.
    EXPECT_STREQ(keshvar->name, "keshvar");
    EXPECT_EQ(keshvar->titleString, 438);
    EXPECT_EQ(keshvar->reverbAmount, 0.0f);
    EXPECT_EQ(keshvar->indoor, 0);
    EXPECT_EQ(keshvar->map, 1);

    const LevelInfo* random = GetLevelInfo(3);
    ASSERT_NE(random, nullptr);
    EXPECT_STREQ(random->name, "rand");
    EXPECT_EQ(random->highHeight, 1200.0f);

    struct Case {
        int id;
        const char* name;
        float low;
        float high;
        int32_t title;
        uint32_t color;
        uint8_t sharedAmbience;
        int32_t map;
        float reverbTime;
    };
    const Case cases[] = {
        {1, "test", -200.0f, 2000.0f, 437, 0xBFBFBF, 0, -1, 0.0f},
        {6, "dwlvl1", 1350.0f, 1700.0f, 440, 0x9C837D, 1, 3, 1000.0f},
        {15, "h_twr2", 1750.0f, 2200.0f, 449, 0xBFBFBF, 0, 6, 750.0f},
        {30, "kcache", -200.0f, 1200.0f, 1034, 0x808080, 1, 14, 1000.0f},
        {31, "tut", -200.0f, 2000.0f, 464, 0xBFBFBF, 0, 15, 1000.0f},
        {32, "ruins", -100.0f, 600.0f, 1035, 0x000000, 0, 1, 0.0f},
        {35, "hog", -30.0f, 1300.0f, 1041, 0x000000, 0, 1, 0.0f},
        {40, "tut1", 0.0f, 1300.0f, 997, 0x505050, 1, 15, 1000.0f},
        {45, "mp_swruins", 0.0f, 1750.0f, 1039, 0x000000, 0, 1, 0.0f},
    };
    for (const Case& c : cases) {
        const LevelInfo* level = GetLevelInfo(c.id);
        // ASSERT leaves the test at once, so a missing record is never dereferenced; the id
        // streamed after each check tells which row failed.
        ASSERT_NE(level, nullptr) << c.id;
        EXPECT_STREQ(level->name, c.name) << c.id;
        EXPECT_EQ(level->lowHeight, c.low) << c.id;
        EXPECT_EQ(level->highHeight, c.high) << c.id;
        EXPECT_EQ(level->titleString, c.title) << c.id;
        EXPECT_EQ(level->color, c.color) << c.id;
        EXPECT_EQ(level->sharedAmbience, c.sharedAmbience) << c.id;
        EXPECT_EQ(level->map, c.map) << c.id;
        EXPECT_EQ(level->reverbTime, c.reverbTime) << c.id;
    }
}

TEST(LevelInfoTest, IdsOutsideTheTableHaveNoRecord) {
    // 0 and 46 lie just outside the range, next to the valid ids 1 and 45.
    for (int id : {-1, 0, 46, 1000}) {
        EXPECT_EQ(GetLevelInfo(id), nullptr) << id;
        EXPECT_FALSE(IsLevelId(id)) << id;
    }
    for (int id : {1, RANDOM_LEVEL, LEVEL_COUNT}) EXPECT_TRUE(IsLevelId(id)) << id;
}

TEST(LevelInfoTest, EveryRecordIsWellFormed) {
    std::set<std::string> names;
    for (int id = 1; id <= LEVEL_COUNT; ++id) {
        const LevelInfo* level = GetLevelInfo(id);
        ASSERT_NE(level, nullptr) << id;
        ASSERT_NE(level->name, nullptr) << id;
        // insert gives false in second when the name is already in the set. The set holds
        // std::string, so equal text counts as a duplicate even at different addresses.
        EXPECT_TRUE(names.insert(level->name).second) << "duplicate name at " << id;
        EXPECT_LT(level->lowHeight, level->highHeight) << id;
        // The colour uses only the low 24 bits, as in 0x9C837D; the top byte must stay clear.
        EXPECT_EQ(level->color >> 24, 0u) << id;
        EXPECT_EQ(level->reverbThird, 0) << id;
        // A level with reverb has a reverb time, and one without has neither.
        EXPECT_EQ(level->reverbAmount == 0.0f, level->reverbTime == 0.0f) << id;
    }
}

}  // namespace
