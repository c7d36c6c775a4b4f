/*
 * Runs cPlanScheduler through adding, removing and ticking, and checks which slot has the turn.
 * Add puts an id in a free slot and returns its index or -1, while Tick advances one frame. No
 * turn runs before the first Tick; after that the turn passes over the slots in order, whether
 * they are filled or not.
 */
#include "things/cPlanScheduler.h"

#include <gtest/gtest.h>

namespace {

TEST(cPlanSchedulerTest, TheNinthAddIsRefused) {
    cPlanScheduler scheduler;
    for (int32_t id = 1; id <= 8; ++id) EXPECT_EQ(scheduler.Add(id), id - 1);
    EXPECT_EQ(scheduler.Add(9), -1);
    EXPECT_EQ(scheduler.GetCount(), 8);
    for (int32_t slot = 0; slot < 8; ++slot) EXPECT_EQ(scheduler.GetSlot(slot), slot + 1);
}

TEST(cPlanSchedulerTest, ATurnStartsAtTheNextTickAndLastsFiveFrames) {
    cPlanScheduler scheduler;
    ASSERT_EQ(scheduler.Add(7), 0);
    EXPECT_FALSE(scheduler.IsTurnOf(7));
    for (int frame = 1; frame <= 5; ++frame) {
        scheduler.Tick();
        EXPECT_TRUE(scheduler.IsTurnOf(7)) << frame;
    }
    // Slots 1 to 7 take their turns: 35 frames of nobody's, then slot 0 again.
    for (int frame = 6; frame <= 40; ++frame) {
        scheduler.Tick();
        EXPECT_FALSE(scheduler.IsTurnOf(7)) << frame;
    }
    scheduler.Tick();
    EXPECT_TRUE(scheduler.IsTurnOf(7));
    EXPECT_EQ(scheduler.GetCurrent(), 0);
}

TEST(cPlanSchedulerTest, ANewActorGetsTheEarliestComingTurn) {
    cPlanScheduler scheduler;
    for (int32_t id = 100; id < 106; ++id) scheduler.Add(id);  // slots 0 to 5
    for (int32_t id : {100, 101, 102, 103}) scheduler.Remove(id);
    for (int i = 0; i < 4 * cPlanScheduler::TURN_LENGTH; ++i) scheduler.Tick();
    ASSERT_EQ(scheduler.GetCurrent(), 3);
    // The turn is at slot 3, so the search starts at 4. Slots 4 and 5 still hold 104 and 105,
    // which makes 6 the first free one.
    EXPECT_EQ(scheduler.Add(200), 6);
    EXPECT_EQ(scheduler.Add(201), 7);
    EXPECT_EQ(scheduler.Add(202), 0);  // wraps round past the last slot
}

TEST(cPlanSchedulerTest, AddingToAnEmptySchedulerRestartsTheTurns) {
    cPlanScheduler scheduler;
    scheduler.Add(1);
    // Twelve frames are two whole turns of five and two frames of a third, so the turn stands at
    // slot 2.
    for (int i = 0; i < 12; ++i) scheduler.Tick();
    scheduler.Remove(1);
    EXPECT_EQ(scheduler.GetCurrent(), 2);  // removing does not move the turn
    EXPECT_EQ(scheduler.Add(2), 0);
    EXPECT_EQ(scheduler.GetCurrent(), -1);
    scheduler.Tick();
    EXPECT_TRUE(scheduler.IsTurnOf(2));
}

TEST(cPlanSchedulerTest, RemovingFreesOnlyTheLowestSlotOfTheId) {
    cPlanScheduler scheduler;
    EXPECT_EQ(scheduler.Add(5), 0);
    EXPECT_EQ(scheduler.Add(5), 1);
    scheduler.Remove(99);
    EXPECT_EQ(scheduler.GetCount(), 2);
    scheduler.Remove(5);
    EXPECT_EQ(scheduler.GetCount(), 1);
    EXPECT_EQ(scheduler.GetSlot(0), -1);
    EXPECT_EQ(scheduler.GetSlot(1), 5);
}

TEST(cPlanSchedulerTest, NoActorIsNeverQueued) {
    cPlanScheduler scheduler;
    // GetSlot reports a free slot as -1, so that value cannot serve as an id.
    EXPECT_EQ(scheduler.Add(-1), -1);
    scheduler.Remove(-1);
    EXPECT_EQ(scheduler.GetCount(), 0);
    EXPECT_EQ(scheduler.Add(3), 0);
    scheduler.Remove(-1);
    EXPECT_EQ(scheduler.GetCount(), 1);
}

TEST(cPlanSchedulerTest, TheGlobalSchedulerTicksThroughTickGlobal) {
    cPlanScheduler& global = cPlanScheduler::GetGlobal();
    // The global scheduler outlives a single test, so the check is relative to where it stood. It
    // also holds at the ends: -1 and 7 both lead to slot 0.
    const int32_t before = global.GetCurrent();
    for (int i = 0; i < cPlanScheduler::TURN_LENGTH; ++i) cPlanScheduler::TickGlobal();
    EXPECT_EQ(global.GetCurrent(), (before + 1) % cPlanScheduler::SLOT_COUNT);
}

}  // namespace
