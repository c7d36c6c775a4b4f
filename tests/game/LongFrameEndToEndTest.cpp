// A long frame in play, as a stalled machine or a slow disk makes one: the
// game gives the world at most its frame bound of game time and drops the
// rest, so a member walking on the ruins keeps walking and ends at the
// point the player clicked, and every figure moves on by the bound alone.
#include <gtest/gtest.h>

#include "engine/figure/CFigureInstance.h"
#include "tests/game/DemoRoadFixture.h"
#include "things/cActor.h"
#include "world/VectorHelpers.h"

namespace {

// Where the leader is sent, from where it stands, and how near the goal
// the long frame comes.
const Vector3 WALK(300.0f, 0.0f, 0.0f);
constexpr float NEAR_THE_GOAL = 40.0f;
constexpr int MOST_WALK_FRAMES = 200;
constexpr uint32_t STALL_MS = 60000;

class LongFrameEndToEndTest : public testsupport::DemoRoadFixture {
protected:
    static float FigureTime(const CPlayerCharacter& member) {
        return member.figure ? member.figure->GetClockTime() : -1.0f;
    }
    bool Walking(const CPlayerCharacter& member) const {
        return member.IsInState(STATE_WALK) || member.path != nullptr || member.awaitingPlan != 0;
    }
};

// How much longer than the others the one long frame is, in ms.
class LongStepTest : public LongFrameEndToEndTest, public testing::WithParamInterface<uint32_t> {};

TEST_P(LongStepTest, AWalkGivenOneVeryLongFrameEndsAtItsGoal) {
    StartNewParty();
    CPlayerCharacter* leader = Member(0);
    ASSERT_NE(leader, nullptr);
    const Vector3 goal = PositionOf(*leader) + WALK;
    ASSERT_TRUE(ClickWorld(goal));
    ASSERT_TRUE(
        FramesUntil(MOST_WALK_FRAMES, [&] { return Distance2D(PositionOf(*leader), goal) < NEAR_THE_GOAL; }));
    clock.Sleep(GetParam());
    Frame();
    ASSERT_TRUE(FramesUntil(MOST_WALK_FRAMES, [&] { return !Walking(*leader); }));
    // The walk's end settles.
    Frames(30);
    const Vector3 reached = PositionOf(*leader);
    EXPECT_LT(Distance2D(reached, goal), cActor::DEFAULT_ARRIVAL_RADIUS)
        << "the leader stands " << reached.x - goal.x << ", " << reached.y - goal.y << " from its goal";
}

INSTANTIATE_TEST_SUITE_P(Stalls, LongStepTest, testing::Values(500u, 1500u, 3000u, STALL_MS));

TEST_F(LongFrameEndToEndTest, AFrameLongerThanTheBoundMovesTheWorldByTheBound) {
    StartNewParty();
    CPlayerCharacter* members[4] = {};
    float before[4] = {};
    for (int slot = 0; slot < 4; ++slot) {
        members[slot] = Member(slot);
        ASSERT_NE(members[slot], nullptr);
        ASSERT_TRUE(members[slot]->figure && members[slot]->figure->IsActive());
        before[slot] = FigureTime(*members[slot]);
    }
    // A frame as the test's clock makes them moves the figures on by what
    // the frame took, under the bound.
    Frame();
    const float normal = FigureTime(*members[0]) - before[0];
    EXPECT_GT(normal, 0.0f);
    EXPECT_LT(normal, static_cast<float>(CGame::MOST_FRAME_MS));
    for (int slot = 0; slot < 4; ++slot) before[slot] = FigureTime(*members[slot]);

    clock.Sleep(STALL_MS);
    Frame();
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(FigureTime(*members[slot]) - before[slot], static_cast<float>(CGame::MOST_FRAME_MS))
            << "member " << slot;
        before[slot] = FigureTime(*members[slot]);
    }
    // The dropped time never comes later: the next frame is a normal one.
    Frame();
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_LT(FigureTime(*members[slot]) - before[slot], static_cast<float>(CGame::MOST_FRAME_MS))
            << "member " << slot;
    }
}

}  // namespace
