// The party's walk on the ruins as a player meets it in the demo folder,
// through the game object's own frames: a click on the ground walks the
// leader there and the other members after it, so that the next click
// anywhere is taken rather than refused for a member left behind.
#include <gtest/gtest.h>

#include <string>

#include "core/StringTable.h"
#include "tests/game/DemoRoadFixture.h"
#include "things/cGroup.h"
#include "world/VectorHelpers.h"

namespace {

constexpr int32_t TEXT_MEMBER_BEHIND = 821;
// Farther than a member may stay from the leader before a click away from it
// is refused.
constexpr float STRAGGLER_DISTANCE = 500.0f;
constexpr int WALK = 600;

class DemoPartyWalkEndToEndTest : public testsupport::DemoRoadFixture {
protected:
    static std::string Text(int32_t number) {
        char text[256] = {};
        GetString(number, text, static_cast<int>(sizeof text));
        return text;
    }
};

TEST_F(DemoPartyWalkEndToEndTest, AClickOnTheGroundWalksTheWholePartyThere) {
    StartNewParty();
    CPlayerCharacter* leader = Member(0);
    ASSERT_NE(leader, nullptr);
    Vector3 before[4];
    for (int slot = 0; slot < 4; ++slot) {
        ASSERT_NE(Member(slot), nullptr);
        before[slot] = PositionOf(*Member(slot));
    }
    const Vector3 goal = before[0] + Vector3(340.0f, 100.0f, 0.0f);
    WatchPanelFor(Text(TEXT_MEMBER_BEHIND));
    ASSERT_TRUE(ClickWorld(goal));
    Frames(WALK);
    const Vector3 reached = PositionOf(*leader);
    EXPECT_GT(Distance3D(before[0], reached), 250.0f) << "the leader walks";
    for (int slot = 1; slot < 4; ++slot) {
        const Vector3 at = PositionOf(*Member(slot));
        EXPECT_GT(Distance3D(before[slot], at), 200.0f) << "member " << slot << " follows";
        EXPECT_LT(Distance3D(reached, at), STRAGGLER_DISTANCE) << "member " << slot << " keeps up";
    }
    // Back the way it came: nobody is left behind to refuse it.
    ASSERT_TRUE(ClickWorld(before[0]));
    WatchedFrames(WALK);
    EXPECT_FALSE(PanelShowed(Text(TEXT_MEMBER_BEHIND)));
    EXPECT_LT(Distance3D(before[0], PositionOf(*leader)), 200.0f) << "the leader walks back";
}

}  // namespace
