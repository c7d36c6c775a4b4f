/*
 * Checks how objects are carried forward between updates. The step is the time in milliseconds
 * from a record's reckoningTime to the time passed in, and it scales velocity, acceleration or
 * packed rates. A record that moves takes the new time as its reckoningTime, so the next call
 * measures from there, while a frozen, custom or parented one keeps its old time. The tests fill a
 * record by hand and call the reckoning directly, with no engine, socket or clock.
 */
#include "net/engine/RtDeadReckoning.h"

#include <gtest/gtest.h>

#include <cstring>

#include "net/engine/RtObject.h"

namespace {

// Transport must not be 0 here, because the reckoning leaves such a record where it is. The method
// bits share the flags field with OBJ_FLAG_IN_USE, so both are set together.
sRtObject Moving(uint16_t method, uint32_t reckoningTime) {
    sRtObject record;
    record.objectClass = OBJ_CLASS_REAL;
    record.transport = 1;
    record.flags = static_cast<uint16_t>(OBJ_FLAG_IN_USE | method);
    record.reckoningTime = reckoningTime;
    return record;
}

TEST(RtDeadReckoningTest, VelocityMovesThePositionOverTheStep) {
    sRtObject record = Moving(DR_VELOCITY, 10000);
    record.area.real.velocity[0] = 1.0f;
    // The step is 10500 - 10000 = 500 ms, so 1.0 per second moves the position by 0.5.
    EXPECT_EQ(obj_DeadReckonReal(record, 10500), 1);
    EXPECT_FLOAT_EQ(record.area.real.position[0], 0.5f);
    EXPECT_EQ(record.reckoningTime, 10500u);
}

TEST(RtDeadReckoningTest, AccelerationChangesVelocityFirst) {
    sRtObject record = Moving(DR_VELOCITY | DR_ACCELERATION, 0);
    record.area.real.acceleration[1] = 2.0f;
    // One second at 2.0 raises the velocity to 2.0, and the position then moves by that new
    // velocity. Moving first would leave it at 0.0.
    obj_DeadReckonReal(record, 1000);
    EXPECT_FLOAT_EQ(record.area.real.velocity[1], 2.0f);
    EXPECT_FLOAT_EQ(record.area.real.position[1], 2.0f);
}

TEST(RtDeadReckoningTest, ObjectsSilentForOverAMinuteStayFrozen) {
    sRtObject record = Moving(DR_VELOCITY, 1000);
    record.area.real.velocity[0] = 1.0f;
    // 62000 - 1000 is 61 s, past the limit of 60 s. The old reckoningTime has to stay, or the next
    // call would see a short step and the object would jump back to life.
    EXPECT_EQ(obj_DeadReckonReal(record, 62000), -1);
    EXPECT_EQ(record.area.real.position[0], 0.0f);
    EXPECT_EQ(record.reckoningTime, 1000u);
    // The step of 71000 ms would read as 5464 ms if it were held in 16 bits, and the object would
    // move again.
    EXPECT_EQ(obj_DeadReckonReal(record, 72000), -1) << "still frozen later on, also past a 16-bit lap";
    EXPECT_EQ(obj_DeadReckonReal(record, 61000), 1) << "exactly 60 s still moves";
    EXPECT_FLOAT_EQ(record.area.real.position[0], 60.0f);
}

TEST(RtDeadReckoningTest, CustomParentedAndInactiveObjectsDoNotMove) {
    sRtObject custom = Moving(DR_CUSTOM, 0);
    custom.area.real.velocity[0] = 1.0f;
    EXPECT_EQ(obj_DeadReckonReal(custom, 500), -1);
    EXPECT_EQ(custom.reckoningTime, 0u);

    sRtObject child = Moving(DR_VELOCITY, 0);
    child.parentId = 3;
    child.area.real.velocity[0] = 1.0f;
    // A parented object counts as handled, unlike the custom one above, yet neither its position
    // nor its time changes.
    EXPECT_EQ(obj_DeadReckonReal(child, 500), 1);
    EXPECT_EQ(child.area.real.position[0], 0.0f);
    EXPECT_EQ(child.reckoningTime, 0u);

    sRtObject inactive = Moving(DR_VELOCITY, 0);
    inactive.transport = 0;
    inactive.area.real.velocity[0] = 1.0f;
    obj_DeadReckonReal(inactive, 500);
    EXPECT_EQ(inactive.area.real.position[0], 0.0f);

    sRtObject event;
    event.objectClass = OBJ_CLASS_EVENT;
    event.transport = 1;
    event.area.event.velocity[2] = 4.0f;
    obj_DeadReckonEvent(event, 500);
    EXPECT_EQ(event.area.event.location[2], 0.0f) << "an event without velocity reckoning";
    event.flags = DR_VELOCITY;
    // The refused call used up none of the time: the same 500 now moves the full 4.0 * 0.5 = 2.0.
    obj_DeadReckonEvent(event, 500);
    EXPECT_FLOAT_EQ(event.area.event.location[2], 2.0f);
}

TEST(RtDeadReckoningTest, SmallIntegerStepsTruncateToNothing) {
    sRtObject record = Moving(DR_GP_DATA, 0);
    sRtRealArea& real = record.area.real;
    real.gpSize = 20;
    const int16_t values[2] = {100, 100};
    const int16_t rates[2] = {10, -10};
    std::memcpy(real.gpData, values, sizeof values);
    std::memcpy(real.gpRates, rates, sizeof rates);
    // A 50 ms step at 10 per second is 0.5, which an integer element can't hold. The time still
    // advances, so these fractions are lost and not saved up.
    for (uint32_t now = 50; now <= 500; now += 50) {
        obj_DeadReckonReal(record, now);
        EXPECT_EQ(record.reckoningTime, now);
    }
    EXPECT_EQ(std::memcmp(real.gpData, values, sizeof values), 0) << "0.5 truncates to 0 every tick";
    // The step is 1000 ms, from 500 to 1500, and gives 10 either way. Had the ten lost ticks been
    // made up, the values would be 115 and 85.
    obj_DeadReckonReal(record, 1500);
    int16_t moved[2];
    std::memcpy(moved, real.gpData, sizeof moved);
    EXPECT_EQ(moved[0], 110);
    EXPECT_EQ(moved[1], 90);
}

TEST(RtDeadReckoningTest, GpElementTypesByCode) {
    uint8_t data[36] = {};
    uint8_t rates[36] = {};
    const float floatRate = 2.0f;
    std::memcpy(rates, &floatRate, 4);
    EXPECT_EQ(obj_ExtrapolateGpData(1, data, rates, 0.5f), 1);
    float result = 0;
    std::memcpy(&result, data, 4);
    EXPECT_FLOAT_EQ(result, 1.0f);
    uint8_t bytes[36] = {250};
    uint8_t byteRates[36] = {200};
    // 200 * 0.05 adds 10, and 260 - 256 leaves 4.
    obj_ExtrapolateGpData(37, bytes, byteRates, 0.05f);
    EXPECT_EQ(bytes[0], 4) << "250 + 10 kept to 8 bits";
    EXPECT_EQ(obj_ExtrapolateGpData(73, data, rates, 1.0f), 5);
}

// Rates a hostile peer sends, over the longest step an object still moves:
// the integer steps hold to the 32-bit range and the sum wraps as the
// element's own type does.
TEST(RtDeadReckoningTest, HugeIntegerRatesStepAtMostTheIntegerRange) {
    // The step is 60 s. INT32_MAX * 60 is held to INT32_MAX before it is added, so 0 ends at
    // INT32_MAX, while 1 wraps round to INT32_MIN. The last row stays in range: -5 + 1000 * 60 =
    // 59995.
    const struct {
        int32_t value;
        int32_t rate;
        int32_t expected;
    } cases[] = {
        {0, INT32_MAX, INT32_MAX},
        {0, INT32_MIN, INT32_MIN},
        {1, INT32_MAX, INT32_MIN},
        {-5, 1000, 59995},
    };
    for (const auto& entry : cases) {
        sRtObject record = Moving(DR_GP_DATA, 0);
        record.area.real.gpSize = 10;
        std::memcpy(record.area.real.gpData, &entry.value, 4);
        std::memcpy(record.area.real.gpRates, &entry.rate, 4);
        EXPECT_EQ(obj_DeadReckonReal(record, 60000), 1);
        int32_t result = 0;
        std::memcpy(&result, record.area.real.gpData, 4);
        EXPECT_EQ(result, entry.expected) << entry.value << " " << entry.rate;
    }
}

}  // namespace
