/*
 * Checks the rules that pick traps and door models for random levels and that turn a door marker
 * into a wall. The first two are tested through the numbers they return, the last through the
 * bytes of the record it rewrites in place.
 */
#include "world/detail/RandomItemRules.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/rand/Random.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/markers/MarkerMapLayout.h"
#include "world/markers/sMarkerRecord.h"

namespace {

namespace layout = marker_map_layout;

// The cases sit in pairs on row edges: 15 is still row 0, as (15 - 6) / 10 = 0, while 16 opens row
// 1. By the same sum -40 would give row -4, so low values have to be raised to the first row.
TEST(RandomItemRulesTest, TrapsByDifficultyStayInsideTheTable) {
    struct Case {
        int32_t difficulty;
        int8_t trap;
    };
    // Rows of ten from difficulty 6; difficulties the campaign reaches
    // beyond the table (192 would be row 18) and below 6 take its ends.
    const Case cases[] = {{6, 9},   {15, 9},  {16, 6},  {25, 6},  {26, 4},  {115, 8}, {116, 0},
                          {145, 0}, {146, 0}, {192, 0}, {5, 9},   {0, 9},   {-40, 9}};
    for (const Case& c : cases) EXPECT_EQ(random_item_rules::TrapForDifficulty(c.difficulty), c.trap) << c.difficulty;
}

TEST(RandomItemRulesTest, DoorModelsSkipTheModelsThatAreNoDoors) {
    platform::SeedRandom(3);
    std::set<int32_t> models;
    // The fixed seed makes the run repeatable, and 500 draws leave ample room for all nine models
    // to turn up. Between 2 and 13 the numbers 5, 7 and 11 must never be drawn.
    for (int i = 0; i < 500; ++i) models.insert(random_item_rules::DrawDoorModel());
    EXPECT_EQ(models, (std::set<int32_t>{2, 3, 4, 6, 8, 9, 10, 12, 13}));
}

TEST(RandomItemRulesTest, AWallStandsWhereTheDoorStood) {
    sMarkerRecord door = forge::MakeDoorMarker({1, 2, 3}, "1ZZ    7", 11, 12, true);
    // Stored as 65446 in sixteen bits; it must come back as -90 when read as a signed angle. The
    // values set below differ from one another, so a swapped field would show.
    door.SetU16(layout::ITEM_HEADING, static_cast<uint16_t>(-90));
    door.SetU8(layout::ITEM_OPACITY, 80);
    door.SetU8(layout::ITEM_BRIGHTNESS, 12);
    door.SetU8(layout::ITEM_LIGHTING_MODE, 3);
    door.SetU8(layout::ITEM_CASTS_SHADOW, 1);
    door.SetU32(layout::ITEM_TINT, 0xFF102030u);
    const sMarkerRecord before = door;

    random_item_rules::MakeWall(door, 42);
    EXPECT_EQ(door.GetType(), MARKER_TYPE_THING);
    EXPECT_EQ(door.U32(layout::THING_TAG), 42u);
    EXPECT_EQ(door.GetThingAngle(0), 0);
    EXPECT_EQ(door.GetThingAngle(1), 0);
    EXPECT_EQ(door.GetThingAngle(2), -90);
    EXPECT_EQ(door.U8(layout::THING_OPACITY), 80);
    EXPECT_EQ(door.U8(layout::THING_BRIGHTNESS), 12);
    EXPECT_EQ(door.U8(layout::THING_LIGHTING_MODE), 3);
    EXPECT_EQ(door.U8(layout::THING_CASTS_SHADOW), 1);
    EXPECT_EQ(door.U32(layout::THING_TINT), 0xFF102030u);
    EXPECT_EQ(door.Text(layout::THING_UNIQUE_TAG, layout::NAME_LENGTH), "1ZZ    7");
    EXPECT_EQ(door.GetThingModelName(), "door1");
    EXPECT_EQ(door.GetFigureId(), 67);
    // Every other byte stays: position, trigger, the item's kind and nodes.
    EXPECT_EQ(door.GetPosition().z, 3.0f);
    for (size_t offset : {layout::MARKER_TRIGGER_MODE, layout::ITEM_KIND, layout::DOOR_NODES, layout::DOOR_NODES + 4}) {
        EXPECT_EQ(door.U8(offset), before.U8(offset)) << offset;
    }
}

}  // namespace
