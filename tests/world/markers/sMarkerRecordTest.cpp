/*
 * Checks how the raw fields of a marker record turn into figure ids, state slots, numbers and
 * names. The tests fill a record through its setters or a forge helper and read it back through
 * the getters, with field offsets taken from marker_map_layout. Input that is out of range or
 * malformed has to give a fixed default, such as 0 or -1.
 */
#include "world/markers/sMarkerRecord.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/forge/level/MarkerRecords.h"

namespace {

namespace layout = marker_map_layout;

TEST(sMarkerRecordTest, FigureIdsFollowTheModelBaseOfEachKind) {
    struct Case {
        const char* what;
        uint8_t type;
        uint8_t kind;
        uint32_t number;
        uint8_t base;  // the thing's or the transporter's base byte
        int32_t figure;
    };
    // A figure id is a base plus the model number: 80 + 5 = 85 on base 0, 66 + 5 = 71 on the door
    // base. A door of model 0 gives 67, not 66. A sum above 0x7FFFFFFF gives -1, so 0x7FFFFFFF -
    // 80 is the last plain item number that still has a figure.
    const Case cases[] = {
        {"thing", MARKER_TYPE_THING, 0, 5, 0, 85},
        {"thing on the door base", MARKER_TYPE_THING, 0, 5, 1, 71},
        {"plain item", MARKER_TYPE_ITEM, MARKER_ITEM_PLAIN, 5, 0, 85},
        {"door", MARKER_TYPE_ITEM, MARKER_ITEM_DOOR, 5, 0, 71},
        {"door of model 0", MARKER_TYPE_ITEM, MARKER_ITEM_DOOR, 0, 0, 67},
        {"obstruction", MARKER_TYPE_ITEM, MARKER_ITEM_OBSTRUCTION, 5, 0, 85},
        {"transporter", MARKER_TYPE_ITEM, MARKER_ITEM_TRANSPORTER, 5, 0, 85},
        {"transporter on the door base", MARKER_TYPE_ITEM, MARKER_ITEM_TRANSPORTER, 5, 1, 71},
        {"treasure", MARKER_TYPE_TREASURE, 0, 5, 0, -1},
        // A hostile model number beyond the figure ids names no figure.
        {"thing of the largest number", MARKER_TYPE_THING, 0, 0x7FFFFFFF, 0, -1},
        {"thing of an unsigned number", MARKER_TYPE_THING, 0, 0xFFFFFFFF, 1, -1},
        {"plain item just beyond", MARKER_TYPE_ITEM, MARKER_ITEM_PLAIN, 0x7FFFFFFF - 79, 0, -1},
        {"plain item at the last id", MARKER_TYPE_ITEM, MARKER_ITEM_PLAIN, 0x7FFFFFFF - 80, 0, 0x7FFFFFFF},
        {"door beyond", MARKER_TYPE_ITEM, MARKER_ITEM_DOOR, 0x7FFFFFF0, 0, -1},
        {"transporter beyond", MARKER_TYPE_ITEM, MARKER_ITEM_TRANSPORTER, 0x7FFFFFF0, 1, -1},
    };
    for (const Case& c : cases) {
        sMarkerRecord record;
        record.SetType(c.type);
        if (c.type == MARKER_TYPE_THING) {
            record.SetU32(layout::THING_MODEL_NUMBER, c.number);
            record.SetU8(layout::THING_MODEL_BASE, c.base);
        } else {
            record.SetU32(layout::ITEM_MODEL_NUMBER, c.number);
            record.SetU8(layout::ITEM_KIND, c.kind);
            record.SetU8(layout::TRANSPORTER_MODEL_BASE, c.base);
        }
        EXPECT_EQ(record.GetFigureId(), c.figure) << c.what;
    }
}

TEST(sMarkerRecordTest, ObjectStateSlotsComeFromTaggedItemsOnly) {
    struct Case {
        const char* tag;
        int32_t slot;
    };
    // A slot needs a digit from 1 to 3, then "ZZ", then a number that may have leading spaces. No
    // digits count as slot 0, but a negative number gives -1.
    const Case cases[] = {{"1ZZ    7", 7}, {"2ZZ12345", 12345}, {"3ZZ0", 0}, {"3ZZ", 0},
                          {"4ZZ    7", -1}, {"1ZY    7", -1}, {"1ZZ   -3", -1}, {"door", -1}};
    for (const Case& c : cases) {
        sMarkerRecord record = forge::MakeContainerMarker({0, 0, 0}, c.tag, 1, -1);
        EXPECT_EQ(record.GetObjectStateSlot(), c.slot) << c.tag;
        // The tag is unchanged here, so the type alone must turn the slot into -1.
        record.SetType(MARKER_TYPE_THING);
        EXPECT_EQ(record.GetObjectStateSlot(), -1) << c.tag;
    }
}

TEST(sMarkerRecordTest, NumbersAndNamesStayInsideTheirFields) {
    sMarkerRecord start = forge::MakeActorStartMarker({1, 2, 3}, -45, 12);
    EXPECT_EQ(start.GetStartNumber(), 12);
    EXPECT_EQ(start.GetStartHeading(), -45);
    // Parsing skips the leading space and stops at the x, which leaves 7.
    start.SetText(layout::START_NUMBER, 3, " 7x");
    EXPECT_EQ(start.GetStartNumber(), 7);
    start.SetText(layout::START_NUMBER, 3, "abc");
    EXPECT_EQ(start.GetStartNumber(), 0);
    // A text without an end stops at the end of the record.
    for (size_t i = layout::START_NUMBER; i < layout::MARKER_RECORD_SIZE; ++i) start.SetU8(i, '9');
    EXPECT_EQ(start.GetStartNumber(), 0);
    EXPECT_EQ(start.GetDialogueName().size(), layout::MARKER_RECORD_SIZE - layout::DIALOGUE_NAME);

    sMarkerRecord record;
    // The name is cut to eight characters. The value 130 would come back as -126 if it were read
    // as a signed byte.
    record.SetCondition(1, 1, "flagnamelong", 130);
    EXPECT_EQ(record.GetConditionKind(1), 1);
    EXPECT_EQ(record.GetConditionName(1), "flagname");
    EXPECT_EQ(record.GetConditionValue(1), 130);
    EXPECT_TRUE(record.IsUnconditional());
    EXPECT_EQ(record.GetConditionKind(3), 0);
    // Fields past the end read as zero and are not written.
    EXPECT_EQ(record.U32(131), 0u);
    // This write would cover bytes 131 to 134. It is dropped whole, so byte 131 still reads 0 and
    // not 0xFF.
    record.SetU32(131, 0xFFFFFFFFu);
    EXPECT_EQ(record.U8(131), 0);
    // Links count from 0, so 16 is one past the last; 0xFFFFFFFF is -1 as a signed id, meaning no
    // link.
    EXPECT_EQ(record.GetNodeLink(16), 0xFFFFFFFFu);
    EXPECT_EQ(record.GetAreaEncounter(2, 0), -1);
}

}  // namespace
