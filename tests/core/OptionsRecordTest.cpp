/*
 * Checks the byte form of the options record and the conversion between volume steps and channel
 * levels. Records go through WriteOptionsRecord into a byte vector and come back through
 * ReadOptionsRecord, and the results are compared field by field, with captured log lines showing
 * whether a value was altered. A record that is too short makes the read fail, while a value
 * outside its range is corrected, logged and still counts as a successful read.
 */
#include "core/OptionsRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/LogCapture.h"

namespace {

TEST(OptionsRecordTest, ARecordReadsBackAsWritten) {
    OptionsRecord written;
    written.figureDetail = 0;
    written.shadowDetail = 1;
    written.voice = 0;
    // 9 and the combat speed of 8.0 are the top ends of their ranges, so a range check that left
    // out its upper bound would show up here.
    written.soundVolume = 9;
    written.musicVolume = 3;
    written.mouseSpeed = 5;
    written.combatSpeed = 8.0f;
    const std::vector<uint8_t> bytes = WriteOptionsRecord(written);
    ASSERT_EQ(bytes.size(), OptionsRecord::SIZE);
    OptionsRecord read;
    testsupport::LogCapture log;
    ASSERT_TRUE(ReadOptionsRecord(bytes, read));
    EXPECT_EQ(read.figureDetail, 0);
    EXPECT_EQ(read.shadowDetail, 1);
    EXPECT_EQ(read.voice, 0);
    EXPECT_EQ(read.soundVolume, 9);
    EXPECT_EQ(read.musicVolume, 3);
    EXPECT_EQ(read.mouseSpeed, 5);
    EXPECT_EQ(read.combatSpeed, 8.0f);
    // A silent log shows that no value within its range was taken for a wrong one.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(OptionsRecordTest, AShortRecordLeavesTheRecordAsItWas) {
    OptionsRecord written;
    written.soundVolume = 2;
    std::vector<uint8_t> bytes = WriteOptionsRecord(written);
    // One byte less than SIZE is already enough for the read to be refused.
    bytes.pop_back();
    OptionsRecord read;
    // 6 differs from the 2 held in the bytes, so a read that copied fields before it checked the
    // length would be caught.
    read.soundVolume = 6;
    EXPECT_FALSE(ReadOptionsRecord(bytes, read));
    EXPECT_EQ(read.soundVolume, 6);
}

TEST(OptionsRecordTest, FieldsOutsideTheirRangesAreBroughtToTheNearestValue) {
    // The braces in the table fill OptionsRecord by position: figure detail, shadow detail, voice,
    // sound volume, music volume, mouse speed, combat speed. Reordering the record's fields would
    // change what each row tests.
    struct Case {
        OptionsRecord written;
        OptionsRecord expected;
        const char* logged;
    };
    // NaN compares false with both bounds, so a clamp built only from less-than and greater-than
    // would let it through. It has no nearest end either, which is why its row expects 5, while
    // infinity is ordered and goes to 8.
    const float NAN_SPEED = std::numeric_limits<float>::quiet_NaN();
    const float HUGE_SPEED = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {{3, 2, 1, 7, 7, 4, 5.0f}, {2, 2, 1, 7, 7, 4, 5.0f}, "figure detail 3 lies outside 0..2; taken as 2"},
        {{1, -1, 1, 7, 7, 4, 5.0f}, {1, 0, 1, 7, 7, 4, 5.0f}, "shadow detail -1 lies outside 0..2; taken as 0"},
        {{1, 2, 1, INT32_MAX, 7, 4, 5.0f}, {1, 2, 1, 9, 7, 4, 5.0f}, "sound volume 2147483647 lies outside 0..9"},
        {{1, 2, 1, 7, INT32_MIN, 4, 5.0f}, {1, 2, 1, 7, 0, 4, 5.0f}, "music volume -2147483648 lies outside 0..9"},
        {{1, 2, 1, 7, 7, 0, 5.0f}, {1, 2, 1, 7, 7, 1, 5.0f}, "mouse speed 0 lies outside 1..9; taken as 1"},
        {{1, 2, 1, 7, 7, 4, NAN_SPEED}, {1, 2, 1, 7, 7, 4, 5.0f}, "combat speed nan lies outside 0..8; taken as 5"},
        {{1, 2, 1, 7, 7, 4, HUGE_SPEED}, {1, 2, 1, 7, 7, 4, 8.0f}, "combat speed inf lies outside 0..8; taken as 8"},
        {{1, 2, 1, 7, 7, 4, -1.0f}, {1, 2, 1, 7, 7, 4, 0.0f}, "combat speed -1 lies outside 0..8; taken as 0"},
    };
    for (const Case& c : cases) {
        OptionsRecord read;
        testsupport::LogCapture log;
        ASSERT_TRUE(ReadOptionsRecord(WriteOptionsRecord(c.written), read));
        EXPECT_EQ(read.figureDetail, c.expected.figureDetail) << c.logged;
        EXPECT_EQ(read.shadowDetail, c.expected.shadowDetail) << c.logged;
        EXPECT_EQ(read.soundVolume, c.expected.soundVolume) << c.logged;
        EXPECT_EQ(read.musicVolume, c.expected.musicVolume) << c.logged;
        EXPECT_EQ(read.mouseSpeed, c.expected.mouseSpeed) << c.logged;
        EXPECT_EQ(read.combatSpeed, c.expected.combatSpeed) << c.logged;
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
}

TEST(OptionsRecordTest, VolumeStepsSpreadOverTheWholeChannelRangeAndComeBackUnchanged) {
    // Each level is step * 127 / 9 cut to a whole number: step 5 gives 70.55, so 70. The way back
    // can't simply cut as well, because level 14 gives 14 * 9 / 127 = 0.99 and has to return step
    // 1.
    const int32_t levels[] = {0, 14, 28, 42, 56, 70, 84, 98, 112, 127};
    for (int32_t step = 0; step <= OptionsRecord::MAX_VOLUME; ++step) {
        EXPECT_EQ(VolumeLevelOfStep(step), levels[step]) << step;
        EXPECT_EQ(VolumeStepOfLevel(VolumeLevelOfStep(step)), step) << step;
    }
    // Out of range: the nearest end; the start-up default of 99 shows as 7.
    EXPECT_EQ(VolumeLevelOfStep(-4), 0);
    EXPECT_EQ(VolumeLevelOfStep(1000), 127);
    EXPECT_EQ(VolumeStepOfLevel(-1), 0);
    EXPECT_EQ(VolumeStepOfLevel(500), 9);
    EXPECT_EQ(VolumeStepOfLevel(99), 7);
}

}  // namespace
