#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/sGameMessage.h"
#include "tests/support/ActorWorld.h"
#include "things/cActor.h"
#include "things/cGroup.h"
#include "tools/forge/level/WmcWriter.h"
#include "world/CWorld.h"

namespace {

constexpr int FRAME_LIMIT = 200;
constexpr float FRAME = 50.0f;

// A party member that writes every game message it takes into the play's
// transcript.
class TranscribedActor : public cActor {
public:
    TranscribedActor(std::string& transcript, const int& frame, const char* label)
        : transcript_(transcript), frame_(frame), label_(label) {}
    void HandleMessage(const sGameMessage& m) override {
        char line[160];
        std::snprintf(line, sizeof line, "%3d %s <- (%d, %d) code %d: %d %d %d %d %d\n", frame_, label_, m.senderType,
                      m.senderId, m.code, m.p1, m.p2, m.p3, m.p4, m.p5);
        transcript_ += line;
        cActor::HandleMessage(m);
    }

private:
    std::string& transcript_;
    const int& frame_;
    const char* label_;
};

float Distance2D(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A leader and two followers in group mode cross a level whose wall leaves
// a gap only at its north end: the leader is ordered east of the wall, the
// group moves with it, and all three arrive, the followers at their places
// of the wedge around the leader's goal.
TEST(GroupWalkScenarioTest, APartyCrossesPastAWallAndArrivesInFormation) {
    testsupport::ActorWorld scene;
    forge::WmcDesc unit = testsupport::OpenGroundUnit();
    forge::AddWallX(unit, 0.0f, -600.0f, 100.0f, 0.0f, 100.0f);
    ASSERT_TRUE(scene.path.BuildLevel(unit));
    scene.path.AddNode(1, Vector3(-100, 250, 0));
    scene.path.AddNode(2, Vector3(100, 250, 0), {1});

    std::string transcript;
    int frame = 0;
    auto spawn = [&](const char* label, const Vector3& at) {
        return scene.SpawnWalker(std::make_unique<TranscribedActor>(transcript, frame, label), at,
                                 THING_TYPE_PLAYER_CHARACTER);
    };
    cActor* leader = spawn("leader", Vector3(-300, 0, 2));
    cActor* left = spawn("left", Vector3(-340, 40, 2));
    cActor* right = spawn("right", Vector3(-260, 40, 2));
    ASSERT_TRUE(leader && left && right);
    cGroup& group = scene.path.World().GetGroup();
    group.SetLeader(static_cast<int32_t>(leader->id));
    group.AddFollower(static_cast<int32_t>(left->id), Vector3(-40, 40, 0));
    group.AddFollower(static_cast<int32_t>(right->id), Vector3(40, 40, 0));
    // The level start anchors the group at its leader; the party panel
    // switches group mode on.
    group.ResetToLeader();
    scene.messages.queue.PostMessage(ADDRESS_PARTY_PANEL, 0, ADDRESS_GROUP_MANAGER, 0, GAMEMESSAGE_GROUP_MODE, 1, 0,
                                     0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0);
    scene.Frame(FRAME);
    // The player's click: the leader's move order, and the group move its
    // rules actor sends along with it.
    const Vector3 goal(300, 0, 0);
    scene.OrderMove(*leader, goal);
    scene.messages.queue.PostMessage(ADDRESS_THING, static_cast<int32_t>(leader->id), ADDRESS_GROUP_MANAGER, 0,
                                     GAMEMESSAGE_FORMATION, 300, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0);
    bool moving = true;
    for (frame = 1; frame <= FRAME_LIMIT && moving; ++frame) {
        scene.Frame(FRAME);
        moving = false;
        for (const cActor* member : {leader, left, right}) {
            if (member->path || member->awaitingPlan) moving = true;
        }
    }
    EXPECT_FALSE(moving) << "still walking after " << FRAME_LIMIT << " frames";
    // Let the figures settle out of their walk.
    for (int settle = 0; settle < 20; ++settle) scene.Frame(FRAME);

    Vector3 at;
    leader->GetPosition(at);
    EXPECT_LT(Distance2D(at, goal), 60.0f);
    for (const cActor* member : {left, right}) {
        const sGroupFollower* follower = group.FindFollower(static_cast<int32_t>(member->id));
        ASSERT_NE(follower, nullptr);
        // The place of the wedge, turned to the group's heading at the goal.
        EXPECT_LT(Distance2D(follower->destination, goal), 80.0f);
        EXPECT_GT(Distance2D(follower->destination, goal), 40.0f);
        member->GetPosition(at);
        EXPECT_LT(Distance2D(at, follower->destination), 50.0f) << member->id;
        EXPECT_GT(at.x, 100.0f) << "past the wall";
    }
    // Reviewed: group mode reaches every member (code 50, 8); the leader
    // takes the player's order; the group places the followers on the wedge
    // turned to the last leg's heading and orders them once, and both start.
    EXPECT_EQ(transcript, R"(  1 leader <- (3, 0) code 50: 8 0 0 0 0
  1 leader <- (6, 0) code 33: 300 0 0 0 -1
  1 left <- (3, 0) code 50: 8 0 0 0 0
  1 right <- (3, 0) code 50: 8 0 0 0 0
  3 left <- (3, 0) code 33: 242 -14 0 0 -1
  3 right <- (3, 0) code 33: 286 57 0 0 -1
)");
}

}  // namespace
