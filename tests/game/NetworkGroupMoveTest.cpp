// The party's group walk in a network game on a joining machine, through
// the game object's own frames on a fixture level: a walk of the group's
// leader is handed to the group by the machine that plays the leader, and
// only that machine tells the others of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cNetworkSession.h"
#include "core/sGameMessage.h"
#include "net/session/NetGameMessage.h"
#include "net/session/NetPacket.h"
#include "net/session/eNetState.h"
#include "rules/CPlayerCharacter.h"
#include "tests/game/SessionLevelFixture.h"
#include "things/cGroup.h"
#include "world/CWorld.h"

namespace {

// Where the leader is sent: whole world units, away from where the party
// stands on the fixture level.
constexpr int32_t GOAL_X = 400;
constexpr int32_t GOAL_Y = 300;

size_t CountOf(const std::vector<sGameMessage>& messages, int32_t code) {
    size_t count = 0;
    for (const sGameMessage& message : messages) count += message.code == code ? 1u : 0u;
    return count;
}

class JoinedGroupMoveTest : public testsupport::JoinedLevelFixture {
protected:
    void SetUp() override {
        JoinedLevelFixture::SetUp();
        if (HasFatalFailure()) return;
        StartSessionFromHost();
        if (HasFatalFailure()) return;
        // The host switches the party's group walk on.
        sGameMessage groupMode;
        groupMode.Set(ADDRESS_PARTY_PANEL, 0, ADDRESS_GROUP_MANAGER, 0, GAMEMESSAGE_GROUP_MODE, 1, 0, 0, 0, 0, 0, 0,
                      0, 0, 0);
        FromHost(groupMode);
        ASSERT_TRUE(World().GetGroup().IsActive());
        leader = World().GetGroup().GetLeaderId();
        ASSERT_GT(leader, 0);
        joiner->handed.clear();
    }
    void FromHost(const sGameMessage& message) {
        joiner->ReceiveUpdate(testsupport::HOST_DATA_OBJECT,
                              EncodeGameMessage(message, cNetworkSession::HOST_MESSAGE_OWNER));
        for (int frame = 0; frame < 3; ++frame) Step();
    }
    // The leader is played on this machine or on another one.
    void LeaderPlayedHere(bool here) {
        for (size_t place = 0; place < members.size(); ++place) {
            CPlayerCharacter& member = Character(place);
            member.playerControlled = 1;
            member.localControl = here && static_cast<int32_t>(member.id) == leader ? 1 : 0;
        }
    }
    // The leader walks to the goal as a click on the ground sends it.
    sGameMessage WalkOfTheLeader() const {
        sGameMessage walk;
        walk.Set(ADDRESS_GAME, 0, ADDRESS_THING, leader, GAMEMESSAGE_MOVE_TO, GOAL_X, GOAL_Y, 0, 0, -1, 0, 0, 0, 0,
                 0);
        return walk;
    }

    int32_t leader = -1;
};

TEST_F(JoinedGroupMoveTest, TheHostsLeaderWalkingTakesTheGroupAlongHereWithoutWordToTheHost) {
    LeaderPlayedHere(false);
    // The host's leader walks; the host tells of the walk and of the group's
    // move that goes with it.
    FromHost(WalkOfTheLeader());
    sGameMessage groupMove;
    groupMove.Set(ADDRESS_THING, leader, ADDRESS_GROUP_MANAGER, 0, GAMEMESSAGE_FORMATION, GOAL_X, GOAL_Y, 0, 0, 0, 0,
                  0, 0, 0, 0);
    FromHost(groupMove);
    EXPECT_EQ(CountOf(joiner->GameMessages(), GAMEMESSAGE_FORMATION), 0u)
        << "the host sets the group's moves of a leader it plays";
    const Vector3& goal = World().GetGroup().GetDestination();
    EXPECT_EQ(goal.x, static_cast<float>(GOAL_X));
    EXPECT_EQ(goal.y, static_cast<float>(GOAL_Y));
}

TEST_F(JoinedGroupMoveTest, TheLeaderPlayedHereTellsTheHostOfTheGroupsMove) {
    LeaderPlayedHere(true);
    // The player clicks the ground for the leader.
    queue.PostMessage(ADDRESS_GAME, 0, ADDRESS_THING, leader, GAMEMESSAGE_MOVE_TO, GOAL_X, GOAL_Y, 0, 0, -1, 0, 0,
                      true, 0, 0, 0, 0, -1);
    for (int frame = 0; frame < 3; ++frame) Step();
    const std::vector<sGameMessage> sent = joiner->GameMessages();
    ASSERT_EQ(CountOf(sent, GAMEMESSAGE_FORMATION), 1u);
    for (const sGameMessage& message : sent) {
        if (message.code != GAMEMESSAGE_FORMATION) continue;
        EXPECT_EQ(message.senderType, ADDRESS_THING);
        EXPECT_EQ(message.senderId, leader);
        EXPECT_EQ(message.recipientType, ADDRESS_GROUP_MANAGER);
        EXPECT_EQ(message.p1, GOAL_X);
        EXPECT_EQ(message.p2, GOAL_Y);
    }
    const Vector3& goal = World().GetGroup().GetDestination();
    EXPECT_EQ(goal.x, static_cast<float>(GOAL_X));
    EXPECT_EQ(goal.y, static_cast<float>(GOAL_Y));
}

}  // namespace
