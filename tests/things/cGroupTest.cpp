/*
 * Exercises the party group both on its own and inside a small built level: who belongs to it,
 * where members stand, group mode, moves in formation, single file and the save section. The
 * membership tests use bare cGroup objects, the level tests use the group held by the scene's
 * world, and the save tests also load sections into fresh groups. Requests go in as queued
 * messages or direct calls, and results are read back through getters and by draining what the
 * group posted. Order matters: group mode has to be on before move orders count, and a follower
 * has to report its start before its arrival counts.
 */
#include "things/cGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/ByteWriter.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cFileHandle.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "tests/support/ActorWorld.h"
#include "tests/support/ByteFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageQueueScope.h"
#include "things/cActor.h"
#include "things/cActorList.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/level/WmcWriter.h"
#include "world/CPath.h"
#include "world/CWorld.h"
#include "world/paths/CPathNode.h"

namespace {

// The group's methods and the message parameters carry ids as signed 32-bit values, so the thing's
// id is converted once here.
int32_t Id(const cRenderedThing* thing) { return static_cast<int32_t>(thing->id); }

// Every message due for the address, as (code, p1) pairs.
std::vector<std::pair<int32_t, int32_t>> Codes(testsupport::MessageQueueScope& messages, int32_t type, int32_t id) {
    // Draining takes the messages out of the queue, so a second call for the same address sees
    // just what was posted in between.
    std::vector<std::pair<int32_t, int32_t>> codes;
    for (const sGameMessage& m : messages.Drain(type, id)) codes.emplace_back(m.code, m.p1);
    return codes;
}

TEST(cGroupMembershipTest, FiveFollowersAtMostAndNoMemberTwice) {
    cGroup group;
    group.SetLeader(1);
    // Ids 2 to 6 fill all five places, so the refusal of 7 below comes from the count and not from
    // a repeated id.
    for (int32_t id = 2; id <= 6; ++id) EXPECT_TRUE(group.AddFollower(id, Vector3(0, 10, 0)));
    EXPECT_FALSE(group.AddFollower(7, Vector3(0, 10, 0))) << "a sixth";
    cGroup other;
    other.SetLeader(1);
    // With a single follower the group is far from full, so the two refusals below can come just
    // from the ids already being members. The differing offset in the second one shows that a
    // repeated add is not taken as an update.
    other.AddFollower(2, Vector3(0, 10, 0));
    EXPECT_FALSE(other.AddFollower(1, Vector3(0, 10, 0))) << "the leader";
    EXPECT_FALSE(other.AddFollower(2, Vector3(0, 20, 0))) << "a follower";
    EXPECT_EQ(other.GetFollowerCount(), 1);
}

TEST(cGroupMembershipTest, OffsetsAreShortenedToThreeHundred) {
    cGroup group;
    group.SetLeader(1);
    // The offset keeps its direction and loses length: 400 along y becomes 300 along y. An offset
    // of exactly 300, as for follower 3, is still allowed and stays untouched.
    ASSERT_TRUE(group.AddFollower(2, Vector3(0, 400, 0)));
    ASSERT_TRUE(group.AddFollower(3, Vector3(300, 0, 0)));
    Vector3 offset;
    ASSERT_TRUE(group.GetFollowerOffset(2, offset));
    EXPECT_EQ(offset, Vector3(0, 300, 0));
    ASSERT_TRUE(group.GetFollowerOffset(3, offset));
    EXPECT_EQ(offset, Vector3(300, 0, 0));
}

// Removing the second of three followers puts its offset on freed slot 3;
// the next follower to make the count 3 again takes that offset.
TEST(cGroupMembershipTest, AFreedOffsetIsReusedByTheNextFollower) {
    cGroup group;
    group.SetLeader(1);
    group.AddFollower(2, Vector3(-42, 42, 0));
    group.AddFollower(3, Vector3(42, 42, 0));
    group.AddFollower(4, Vector3(0, 84, 0));
    // The slot number is the follower count before the removal, not the id of the one who left.
    // Three followers go down to two, so the offset (42, 42, 0) lands on slot 3.
    group.RemoveMember(3);
    EXPECT_EQ(group.GetFreedOffset(3), Vector3(42, 42, 0));
    EXPECT_EQ(group.GetFollowerCount(), 2);
    // This add brings the count back to 3, so the offset kept on slot 3 wins and the requested (0,
    // 200, 0) is ignored.
    ASSERT_TRUE(group.AddFollower(5, Vector3(0, 200, 0)));
    Vector3 offset;
    ASSERT_TRUE(group.GetFollowerOffset(5, offset));
    EXPECT_EQ(offset, Vector3(42, 42, 0));
    EXPECT_EQ(group.GetFreedOffset(3), Vector3(42, 42, 0)) << "the slot keeps its value";
    // An empty slot leaves the given offset.
    ASSERT_TRUE(group.AddFollower(6, Vector3(0, 150, 0)));
    // Follower 6 made the count 4, and no removal has put an offset on slot 4.
    ASSERT_TRUE(group.GetFollowerOffset(6, offset));
    EXPECT_EQ(offset, Vector3(0, 150, 0));
}

// Removing the leader hands the lead to the first follower and tells the
// party panel (and, in a network game, the game).
TEST(cGroupMembershipTest, RemovingTheLeaderPostsTheNewLeader) {
    for (bool network : {false, true}) {
        // State, queue and group are built anew for both passes, so messages from the local game
        // cannot show up in the network pass.
        testsupport::GameStateScope game;
        game.state.networkGame = network ? 1 : 0;
        testsupport::MessageQueueScope messages;
        cGroup group;
        group.SetLeader(1);
        group.AddFollower(2, Vector3(-42, 42, 0));
        group.AddFollower(3, Vector3(42, 42, 0));
        // Follower 2 becomes leader and stops being a follower, which leaves only 3. The place 2
        // held goes to slot 2, the count before the change, just as when a follower is removed.
        group.RemoveMember(1);
        EXPECT_EQ(group.GetLeaderId(), 2);
        EXPECT_FALSE(group.IsMember(1));
        EXPECT_EQ(group.GetFollowerCount(), 1);
        EXPECT_EQ(group.GetFreedOffset(2), Vector3(-42, 42, 0));
        // The panel message goes out in both kinds of game and carries the new leader's id in p1.
        const std::vector<sGameMessage> panel = messages.Drain(ADDRESS_PARTY_PANEL, 0);
        ASSERT_EQ(panel.size(), 1u);
        EXPECT_EQ(panel[0].code, GAMEMESSAGE_FORMATION);
        EXPECT_EQ(panel[0].p1, 2);
        EXPECT_EQ(panel[0].senderType, ADDRESS_GROUP_MANAGER);
        using Sent = std::vector<std::pair<int32_t, int32_t>>;
        // The extra message to the game is expected in a network game alone. Comparing with an
        // empty list in the local case proves that nothing at all was sent there.
        const Sent expected = network ? Sent{{GAMEMESSAGE_PARTY_PANEL_UPDATE, 2}} : Sent{};
        EXPECT_EQ(Codes(messages, ADDRESS_GAME, 0), expected);
    }
    cGroup alone;
    alone.SetLeader(1);
    // With no follower to take over, the removal changes nothing, so a group that has a leader
    // does not lose it this way.
    alone.RemoveMember(1);
    EXPECT_EQ(alone.GetLeaderId(), 1) << "a lone leader stays";
}

TEST(cGroupMembershipTest, ANewLeaderTradesPlacesWithTheOldOne) {
    cGroup group;
    group.SetLeader(1);
    group.AddFollower(2, Vector3(-42, 42, 0));
    // The old leader takes over the follower's offset, so the group keeps its size and its shape:
    // 1 now stands at (-42, 42, 0), where 2 was.
    group.SetLeader(2);
    EXPECT_EQ(group.GetLeaderId(), 2);
    Vector3 offset;
    ASSERT_TRUE(group.GetFollowerOffset(1, offset));
    EXPECT_EQ(offset, Vector3(-42, 42, 0));
    // Without a leader to trade with, the follower leaves the followers.
    cGroup leaderless;
    // Followers can be added before a leader is set. Promoting 5 then empties its place with
    // nobody to fill it, and the count drops from 1 to 0.
    leaderless.AddFollower(5, Vector3(0, 36, 0));
    leaderless.SetLeader(5);
    EXPECT_EQ(leaderless.GetFollowerCount(), 0);
    EXPECT_EQ(leaderless.GetLeaderId(), 5);
}

// A party on an open level, its group in the world.
class GroupTest : public testing::Test {
protected:
    // The level has to exist before walkers are spawned and the group is filled with their ids.
    // The walkers stand exactly at their offsets from the leader, so the formation is already in
    // place at the start.
    void SetUp() override {
        ASSERT_TRUE(scene_.path.BuildLevel(testsupport::OpenGroundUnit()));
        leader_ = scene_.SpawnWalker(Vector3(0, 0, 2));
        first_ = scene_.SpawnWalker(Vector3(-42, 42, 2));
        second_ = scene_.SpawnWalker(Vector3(42, 42, 2));
        // A failed check here ends SetUp, and the test body is then skipped, so tests can use the
        // three pointers without checking them.
        ASSERT_TRUE(leader_ && first_ && second_);
        group().SetLeader(Id(leader_));
        group().AddFollower(Id(first_), Vector3(-42, 42, 0));
        group().AddFollower(Id(second_), Vector3(42, 42, 0));
    }
    // This is the world's own group, the one that actors reach when they plan paths, and not a
    // copy.
    cGroup& group() { return scene_.path.World().GetGroup(); }
    // Only queues the message, with the game as sender. Nothing changes until the group next runs
    // ProcessMessages or Update, so a test has to call one of them before checking results.
    void ToGroup(int32_t code, int32_t p1, int32_t p2 = 0, int32_t p3 = 0, int32_t p4 = 0) {
        scene_.messages.queue.PostMessage(ADDRESS_GAME, 0, ADDRESS_GROUP_MANAGER, 0, code, p1, p2, p3, p4, 0, 0, 0,
                                          false, 0, 0, 0, 0, 0);
    }

    // The scene is the source of the three actors below; the fixture just borrows the pointers and
    // does not delete them.
    testsupport::ActorWorld scene_;
    cActor* leader_ = nullptr;
    cActor* first_ = nullptr;
    cActor* second_ = nullptr;
};

// Group mode on: the leader is selected, every member told, the wedge taken.
TEST_F(GroupTest, GroupModeSelectsTheLeaderAndTellsEveryMember) {
    // p1 switches the mode: 1 turns it on, 0 turns it off.
    ToGroup(GAMEMESSAGE_GROUP_MODE, 1);
    group().ProcessMessages();
    EXPECT_TRUE(group().IsActive());
    EXPECT_EQ(scene_.path.World().GetActorList().GetSelectedId(), Id(leader_));
    EXPECT_EQ(leader_->ringShown, 1);
    for (const cActor* member : {leader_, first_, second_}) {
        // The leader gets the same single message as the followers. The whole list is compared, so
        // a second message to a member would fail too.
        EXPECT_EQ(Codes(scene_.messages, ADDRESS_THING, Id(member)),
                  (std::vector<std::pair<int32_t, int32_t>>{{GAMEMESSAGE_ACTION, 8}}));
    }
    EXPECT_TRUE(group().IsFormationSet());
    Vector3 offset;
    // The wedge's second place equals the offset given in SetUp, so this shows that taking the
    // formation left the second follower's place as it was.
    ASSERT_TRUE(group().GetFollowerOffset(Id(second_), offset));
    EXPECT_EQ(offset, Vector3(42, 42, 0)) << "the wedge's second place";

    ToGroup(GAMEMESSAGE_GROUP_MODE, 0);
    group().ProcessMessages();
    EXPECT_FALSE(group().IsActive());
}

TEST_F(GroupTest, InANetworkGameOnlyADrivenLeaderIsSelected) {
    scene_.path.State().networkGame = 1;
    scene_.path.World().GetActorList().SelectById(Id(first_));
    // The ring is set by hand so that its removal can be seen: switching to group mode clears it
    // even though the leader gets no ring in its place.
    first_->ringShown = 1;
    // Without authority the leader is not driven from this machine. That stops it being selected,
    // but group mode still comes on.
    leader_->authority = 0;
    ToGroup(GAMEMESSAGE_GROUP_MODE, 1);
    group().ProcessMessages();
    EXPECT_EQ(first_->ringShown, 0);
    EXPECT_EQ(leader_->ringShown, 0);
    EXPECT_TRUE(group().IsActive());
}

TEST_F(GroupTest, MoveOrdersReachTheLeaderOnlyInGroupMode) {
    // Sent while group mode is off, this order is used up and dropped, not kept for later: after
    // the second one, exactly one order reaches the leader.
    ToGroup(GAMEMESSAGE_MOVE_TO, 100, 200, 0, 1);
    group().ProcessMessages();
    EXPECT_TRUE(scene_.messages.Drain(ADDRESS_THING, Id(leader_)).empty());
    group().SetActive(true);
    ToGroup(GAMEMESSAGE_MOVE_TO, 100, 200, 0, 1);
    group().ProcessMessages();
    const std::vector<sGameMessage> orders = scene_.messages.Drain(ADDRESS_THING, Id(leader_));
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].code, GAMEMESSAGE_MOVE_TO);
    EXPECT_EQ(orders[0].p2, 200);
    EXPECT_EQ(orders[0].p4, 1);
    // An order passed on to the leader has p5 at 0, while the orders the group makes itself for
    // its followers carry -1.
    EXPECT_EQ(orders[0].p5, 0);
}

// A group move toward a target thing within 108 units of the leader is
// refused; without a target it is taken.
TEST_F(GroupTest, AGroupMoveCloseToTheTargetThingIsRefused) {
    cRenderedThing* chest = scene_.path.AddBlock(THING_TYPE_TREASURE, Vector3(300, 0, 0), 10, 10, 20);
    group().SetActive(true);
    // Puts the destination on the leader's own position, (0, 0, 2). The refused move has to leave
    // that value standing, which is how the refusal is seen.
    group().ResetToLeader();
    // The two requests are identical; just this field decides between them. -1 stands for no
    // target.
    leader_->walkTargetId = Id(chest);
    ToGroup(GAMEMESSAGE_FORMATION, 100, 0, 0);
    group().ProcessMessages();
    EXPECT_FALSE(group().IsRedistributing());
    EXPECT_EQ(group().GetDestination(), Vector3(0, 0, 2));
    leader_->walkTargetId = -1;
    ToGroup(GAMEMESSAGE_FORMATION, 100, 0, 0);
    group().ProcessMessages();
    EXPECT_TRUE(group().IsRedistributing());
    EXPECT_EQ(group().GetDestination(), Vector3(100, 0, 0));
    // The leader's path is requested while the message is being handled, so its goal is set
    // without waiting for an Update.
    EXPECT_EQ(leader_->pathGoal, Vector3(100, 0, 0));
    EXPECT_FALSE(group().IsLeaderReached());
    EXPECT_EQ(group().GetTargetId(), -1);
}

// Each member gets up to five move orders, then one re-planning and, when
// that finds a way, five more orders.
TEST_F(GroupTest, AFollowerThatNeverStartsGetsFiveOrdersThenAPlan) {
    testsupport::LogCapture log;
    group().SetActive(true);
    group().ResetToLeader();
    ToGroup(GAMEMESSAGE_FORMATION, 200, 0, 0);
    std::vector<int> orderedAt;
    for (int update = 1; update <= 150; ++update) {
        // The loop updates the group but not the actors, and the orders are drained, so no walker
        // ever reports a start. To the group this looks like a follower that does not respond.
        // Update also reads the queued formation message, so ProcessMessages is not called here.
        group().Update();
        for (const sGameMessage& order : scene_.messages.Drain(ADDRESS_THING, Id(first_))) {
            EXPECT_EQ(order.code, GAMEMESSAGE_MOVE_TO);
            EXPECT_EQ(order.senderType, ADDRESS_GROUP_MANAGER);
            EXPECT_EQ(order.p5, -1);
            orderedAt.push_back(update);
        }
        // Orders for the other two are thrown away so that they do not pile up over 150 updates.
        scene_.messages.Drain(ADDRESS_THING, Id(leader_));
        scene_.messages.Drain(ADDRESS_THING, Id(second_));
    }
    // Assigned in the first update, ordered in the second, then every 8th
    // (the first follower waits 7 updates between orders); re-planned in
    // the 42nd.
    EXPECT_EQ(orderedAt, (std::vector<int>{2, 10, 18, 26, 34, 50, 58, 66, 74, 82}));
    // After ten orders the group gives up sending: the last went out in update 82 and the loop
    // runs on to 150 without another. The follower stays ASSIGNED, since just a reported start
    // would make it ACCEPTED.
    const sGroupFollower* follower = group().FindFollower(Id(first_));
    ASSERT_NE(follower, nullptr);
    EXPECT_TRUE(follower->partial);
    EXPECT_EQ(follower->assignmentState, cGroup::ASSIGNED);
    EXPECT_TRUE(log.Contains("cGroup::Update going partial--200000002 target"));
}

TEST_F(GroupTest, MembersReportStartingAndArriving) {
    group().SetActive(true);
    group().ResetToLeader();
    ToGroup(GAMEMESSAGE_FORMATION, 200, 0, 0);
    // One Update both reads the message and hands out the places, so the members are already
    // ASSIGNED when they report below.
    group().Update();
    const Vector3 point = group().GetDestination();
    // The same point needs no new order, but one unit of difference is enough to need one.
    EXPECT_FALSE(group().NeedsNewDestination(point));
    EXPECT_TRUE(group().NeedsNewDestination(point + Vector3(1, 0, 0)));
    // The report moves the follower from ASSIGNED to ACCEPTED and clears destinationSet. It has to
    // come before the arrival, which counts for an accepted follower.
    group().OnMoveStarted(Id(first_));
    // This points at the group's own record, so the later checks through it see each change
    // without another lookup.
    const sGroupFollower* follower = group().FindFollower(Id(first_));
    EXPECT_TRUE(follower->started);
    EXPECT_FALSE(follower->destinationSet);
    EXPECT_EQ(follower->assignmentState, cGroup::ACCEPTED);
    group().OnFollowerReachedDest(Id(first_), true);
    EXPECT_TRUE(follower->reached);
    // A follower still only assigned does not count its arrival.
    group().OnFollowerReachedDest(Id(second_), true);
    EXPECT_FALSE(group().FindFollower(Id(second_))->reached);
    // The leader needs no start report first: its arrival counts straight away, unlike a
    // follower's.
    group().OnFollowerReachedDest(Id(leader_), true);
    EXPECT_TRUE(group().IsLeaderReached());
    group().OnMoveStarted(Id(leader_));
    EXPECT_TRUE(group().IsLeaderStarted());
    // The same point gave false above; the leader's start alone turns the answer round.
    EXPECT_TRUE(group().NeedsNewDestination(point)) << "after the leader started, always";
}

TEST_F(GroupTest, TheGroupRangeIsWiderOnLevelTwelve) {
    for (int32_t level : {1, 12}) {
        scene_.path.World().SetLevelId(level);
        EXPECT_TRUE(group().IsPointInRange(Id(first_), Vector3(490, 0, 0)));
        // Of the three points, 490 is in range on both levels and 3700 on neither; 3000 is the one
        // that tells level 12 from the rest.
        EXPECT_EQ(group().IsPointInRange(Id(first_), Vector3(3000, 0, 0)), level == 12) << level;
        EXPECT_FALSE(group().IsPointInRange(Id(first_), Vector3(3700, 0, 0)));
    }
    // The loop ends on level 12, whose wide range would let the far point below pass, so the
    // ordinary level is put back.
    scene_.path.World().SetLevelId(1);
    // For the leader: every character that follows must be near the point.
    EXPECT_TRUE(group().IsPointInRange(Id(leader_), Vector3(0, 450, 0)));
    // The followers stand at y 42. The point at y 450 is about 410 from each of them, and the one
    // at y -470 about 514, which is too far.
    EXPECT_FALSE(group().IsPointInRange(Id(leader_), Vector3(0, -470, 0)));
    EXPECT_TRUE(group().IsNearThing(Id(first_), Id(second_)));
    // An id that belongs to no thing gives false.
    EXPECT_FALSE(group().IsNearThing(Id(first_), 999));
}

// The leader's path through a path node of kind 2 (a doorway) puts the
// followers in single file; a path without one brings the formation back.
TEST(GroupSingleFileTest, SingleFileWhileTheLeadersPathRunsThroughNarrowNodes) {
    testsupport::ActorWorld scene;
    forge::WmcDesc unit = testsupport::OpenGroundUnit();
    // The two walls along y 150 leave a gap from x -50 to 50. The nodes at y 100 and y 200 lie on
    // either side of it, so a way to the far side runs through the gap.
    forge::AddWallY(unit, 150.0f, -600.0f, -50.0f, 0.0f, 100.0f);
    forge::AddWallY(unit, 150.0f, 50.0f, 600.0f, 0.0f, 100.0f);
    ASSERT_TRUE(scene.path.BuildLevel(unit));
    scene.path.AddNode(1, Vector3(0, 100, 0))->kind = 2;
    scene.path.AddNode(2, Vector3(0, 200, 0), {1});
    cActor* leader = scene.SpawnWalker(Vector3(0, 0, 2));
    cActor* follower = scene.SpawnWalker(Vector3(-42, -42, 2));
    cGroup& group = scene.path.World().GetGroup();
    group.SetLeader(Id(leader));
    group.AddFollower(Id(follower), Vector3(-42, 42, 0));
    group.SetActiveWithFormation(true);

    // Nothing is called on the group between this request and the checks. Planning the leader's
    // path is itself what switches the followers to single file.
    ASSERT_TRUE(leader->RequestPath(Vector3(300, 400, 0), -1, 24.0f));
    ASSERT_EQ(leader->path->kind2Flag, 1);
    EXPECT_TRUE(group.IsSingleFile());
    Vector3 offset;
    ASSERT_TRUE(group.GetFollowerOffset(Id(follower), offset));
    // In single file the first follower's place is straight along y, 36 units from the leader,
    // with no sideways part that would need a wider gap.
    EXPECT_EQ(offset, Vector3(0, 36, 0));

    // This goal is on the leader's own side of the walls, so the path needs no doorway and its
    // flag stays 0.
    ASSERT_TRUE(leader->RequestPath(Vector3(-100, -100, 0), -1, 24.0f));
    EXPECT_EQ(leader->path->kind2Flag, 0);
    EXPECT_FALSE(group.IsSingleFile());
    ASSERT_TRUE(group.GetFollowerOffset(Id(follower), offset));
    EXPECT_EQ(offset, Vector3(-42, 42, 0)) << "the formation comes back";

    // A follower's plan changes nothing.
    group.UseSingleFile();
    // The goal lies on the near side of the walls, so the same kind of plan by the leader would
    // have brought the formation back. Single file staying on shows that followers' plans are not
    // looked at.
    ASSERT_TRUE(follower->RequestPath(Vector3(-300, -300, 0), -1, 24.0f));
    EXPECT_TRUE(group.IsSingleFile());
}

// A place behind a wall is pulled back in front of it; a wall right in
// front of the target leaves the target itself.
TEST(GroupDestinationTest, PlacesArePulledBackFromWalls) {
    // wallY 0 means that no wall is built. minY and maxY bound the result, since the exact spot in
    // front of a wall is not fixed; x is checked to within one unit.
    struct Case {
        const char* what;
        float wallY;
        float facing;
        Vector3 offset;
        float minY;
        float maxY;
        float x;
    };
    // A facing of 90 turns the offset (0, 100) into (-100, 0). With the wall at y 80 the wanted
    // place at 150 has to end up between 20 and 62, which keeps it at least 18 short of the wall.
    for (const Case& c : {
             Case{"open ground", 0.0f, 0.0f, Vector3(0, 100, 0), 100.0f, 100.0f, 0.0f},
             Case{"turned a quarter", 0.0f, 90.0f, Vector3(0, 100, 0), 0.0f, 0.0f, -100.0f},
             Case{"behind a wall at 80", 80.0f, 0.0f, Vector3(0, 150, 0), 20.0f, 80.0f - 18.0f, 0.0f},
             Case{"a wall 10 in front", 10.0f, 0.0f, Vector3(0, 150, 0), 0.0f, 0.0f, 0.0f},
         }) {
        testsupport::ActorWorld scene;
        forge::WmcDesc unit = testsupport::OpenGroundUnit();
        if (c.wallY != 0.0f) forge::AddWallY(unit, c.wallY, -300.0f, 300.0f, 0.0f, 100.0f);
        ASSERT_TRUE(scene.path.BuildLevel(unit));
        // The member stands well away from the target and on the near side of the walls, so its
        // own position does not get mixed up with the expected places.
        cActor* member = scene.SpawnWalker(Vector3(-200, -200, 2));
        testsupport::LogCapture log;
        cGroup& group = scene.path.World().GetGroup();
        // A loose record that was never added to the group: the place is worked out from the
        // record passed in.
        sGroupFollower follower;
        follower.offset = c.offset;
        follower.id = Id(member);
        Vector3 destination;
        // True is expected in all four cases, also when no place is found and the target itself is
        // handed back.
        EXPECT_TRUE(group.AssignDestinations(Vector3(0, 0, 0), c.facing, &follower, Id(member), destination));
        EXPECT_NEAR(destination.x, c.x, 1.0f) << c.what;
        EXPECT_GE(destination.y, c.minY) << c.what;
        EXPECT_LE(destination.y, c.maxY) << c.what;
        EXPECT_EQ(destination.x, std::floor(destination.x)) << c.what << ": whole units";
        // The quarter turn also has maxY 0, so the wall has to be part of the condition. Just the
        // case with the wall at 10 falls back to the target and logs this line.
        EXPECT_EQ(log.Contains("no dest i"), c.maxY == 0.0f && c.wallY != 0.0f) << c.what;
    }
}

// The save section written and read back; hostile sections are refused
// with their lines or read within their bounds.
class GroupSaveTest : public GroupTest {
protected:
    // Builds the bytes by hand: leader, count, active flag and three zero bytes make 12, the
    // facing takes bytes 12 to 15, and each follower adds 16. The count is separate from the list
    // so that a test can make the two disagree.
    static std::vector<uint8_t> Section(int32_t leader, int32_t count, uint8_t active, float facing,
                                        const std::vector<std::pair<int32_t, Vector3>>& followers) {
        ByteWriter out;
        out.I32(leader);
        out.I32(count);
        out.U8(active);
        out.Zeros(3);
        out.F32(facing);
        for (const auto& [id, offset] : followers) {
            out.I32(id);
            out.F32(offset.x);
            out.F32(offset.y);
            out.F32(offset.z);
        }
        return out.Take();
    }
    bool Load(cGroup& into, const std::vector<uint8_t>& bytes, int32_t version) {
        // The checks here are EXPECT and not ASSERT because ASSERT returns without a value, which
        // a function returning bool cannot do.
        EXPECT_TRUE(forge::WriteFile("group.txt", bytes));
        cFileHandle file;
        EXPECT_EQ(file.Open("group.txt", "rb"), 0);
        // The world is set before loading because a section without a facing takes it from the
        // leader, who has to be found in that world.
        into.SetWorld(&scene_.path.World());
        const bool loaded = into.LoadFile(&file, version);
        char tail[4] = {};
        // Reading on from where LoadFile stopped shows how many bytes it used. With fewer than
        // four bytes left, the result is an empty string.
        tailRead_ = ReadGameFile(tail, sizeof tail, 1, &file) == 1 ? std::string(tail, 4) : "";
        return loaded;
    }
    std::string tailRead_;
};

TEST_F(GroupSaveTest, TheGroupRoundTrips) {
    group().SetActive(true);
    group().ApplyFormationOffsets();
    {
        // The inner block ends the handle's life before the file is read back below.
        cFileHandle file;
        ASSERT_EQ(file.Open("group.txt", "wb"), 0);
        ASSERT_TRUE(group().SaveFile(&file));
    }
    const std::vector<uint8_t> bytes = testsupport::ReadFileBytes("group.txt");
    // A comparison byte by byte also pins the field order and the three zero bytes, which a round
    // trip through LoadFile alone would not show.
    EXPECT_EQ(bytes, Section(Id(leader_), 2, 1, group().GetFormationFacing(),
                             {{Id(first_), Vector3(-42, 42, 0)}, {Id(second_), Vector3(42, 42, 0)}}));
    cGroup loaded;
    ASSERT_TRUE(Load(loaded, bytes, 37));
    EXPECT_EQ(loaded.GetLeaderId(), Id(leader_));
    EXPECT_TRUE(loaded.IsActive());
    EXPECT_TRUE(loaded.IsFormationSet());
    ASSERT_EQ(loaded.GetFollowerCount(), 2);
    Vector3 offset;
    ASSERT_TRUE(loaded.GetFollowerOffset(Id(second_), offset));
    EXPECT_EQ(offset, Vector3(42, 42, 0));
    EXPECT_FALSE(loaded.SaveFile(nullptr));
    EXPECT_FALSE(loaded.LoadFile(nullptr, 37));
}

// Each follower's saved place is where the other one stands and the
// facing is not the leader's: the loaded formation is still the saved one,
// so saving it again writes the same section.
TEST_F(GroupSaveTest, TheSavedFormationIsKeptWhereMembersStandInEachOthersPlaces) {
    // The first follower stands at (-42, 42) but is saved at (42, 42), and the second the other
    // way round. Loading that handed out places by where members stand would swap them.
    const std::vector<uint8_t> bytes =
        Section(Id(leader_), 2, 1, 90.0f, {{Id(first_), Vector3(42, 42, 0)}, {Id(second_), Vector3(-42, 42, 0)}});
    cGroup loaded;
    ASSERT_TRUE(Load(loaded, bytes, 37));
    Vector3 offset;
    ASSERT_TRUE(loaded.GetFollowerOffset(Id(first_), offset));
    EXPECT_EQ(offset, Vector3(42, 42, 0));
    ASSERT_TRUE(loaded.GetFollowerOffset(Id(second_), offset));
    EXPECT_EQ(offset, Vector3(-42, 42, 0));
    EXPECT_EQ(loaded.GetFormationFacing(), 90.0f);
    {
        cFileHandle file;
        ASSERT_EQ(file.Open("again.txt", "wb"), 0);
        ASSERT_TRUE(loaded.SaveFile(&file));
    }
    EXPECT_EQ(testsupport::ReadFileBytes("again.txt"), bytes);
    // Single file and back returns to the saved formation.
    loaded.UseSingleFile();
    loaded.RestoreFormation();
    ASSERT_TRUE(loaded.GetFollowerOffset(Id(first_), offset));
    EXPECT_EQ(offset, Vector3(42, 42, 0));

    // Before version 11 a section has no facing: the leader's is taken.
    std::vector<uint8_t> old = Section(Id(leader_), 1, 0, 0.0f, {{Id(first_), Vector3(42, 42, 0)}});
    // Cuts out bytes 12 to 15, the facing, and so leaves the older layout with followers starting
    // at byte 12.
    old.erase(old.begin() + 12, old.begin() + 16);
    ASSERT_NE(leader_->figure->GetFigure(), nullptr);
    // The section was built with a facing of 0, so the leader is turned away from 0; otherwise a
    // facing that was never set would look the same as the leader's.
    leader_->figure->GetFigure()->SetCurrentHeading(-90.0f);
    cGroup older;
    ASSERT_TRUE(Load(older, old, 10));
    EXPECT_EQ(older.GetFormationFacing(), leader_->GetFacingDegrees());
    EXPECT_NE(older.GetFormationFacing(), 0.0f);
    ASSERT_TRUE(older.GetFollowerOffset(Id(first_), offset));
    EXPECT_EQ(offset, Vector3(42, 42, 0));
}

TEST_F(GroupSaveTest, HostileSections) {
    const std::vector<uint8_t> tail = {'T', 'A', 'I', 'L'};
    // Adds four known bytes behind a section, so that reading too much or too little shows up in
    // tailRead_.
    auto with = [&](std::vector<uint8_t> bytes) {
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    const std::vector<std::pair<int32_t, Vector3>> two = {{Id(first_), Vector3(0, 50, 0)},
                                                           {Id(second_), Vector3(0, 90, 0)}};
    std::vector<std::pair<int32_t, Vector3>> seven;
    // The ids run from 1000 to 1006. Reading stops after five followers, so the next four bytes
    // are the sixth one's id: 1005 is 0x3ED, stored low byte first as ed 03 00 00.
    for (int32_t i = 0; i < 7; ++i) seven.push_back({1000 + i, Vector3(0, 10.0f * i + 10, 0)});
    // A null line means that no log text is checked. The after bytes are compared just for
    // sections that load.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t version;
        bool loads;
        int followers;
        int32_t leader;
        const char* line;
        const char* after;
    };
    std::vector<uint8_t> cutGroup = Section(Id(leader_), 2, 1, 0.0f, two);
    // The group record is 12 bytes long, so 11 is one short, and the leader stays at -1 because
    // nothing is applied.
    cutGroup.resize(11);
    std::vector<uint8_t> cutFacing = Section(Id(leader_), 2, 1, 0.0f, {});
    // Keeps two of the four bytes of the facing. The record before it is complete, yet the leader
    // is still not applied.
    cutFacing.resize(14);
    std::vector<uint8_t> cutFollower = Section(Id(leader_), 2, 1, 0.0f, two);
    // The full section is 48 bytes and loses its last one. Loading fails, but the leader and the
    // first follower have been taken by then and stay in the group.
    cutFollower.resize(cutFollower.size() - 1);
    // The follower whose offset is no number is dropped, but its 16 bytes are still read, so the
    // second follower and the tail are found where they belong. A negative count reads no
    // followers at all.
    const std::vector<Case> cases = {
        {"cut in the group record", cutGroup, 37, false, 0, -1, "Can't read groupSaveData record", ""},
        {"cut in the facing", cutFacing, 37, false, 0, -1, "Can't read leader facing", ""},
        {"cut in a follower", cutFollower, 37, false, 1, Id(leader_), "Can't read followerSaveData record", ""},
        {"seven followers", with(Section(Id(leader_), 7, 1, 0.0f, seven)), 37, true, 5, Id(leader_),
         "the saved follower count 7", "\xed\x03\x00\x00"},
        {"a negative count", with(Section(Id(leader_), -3, 1, 0.0f, {})), 37, true, 0, Id(leader_),
         "the saved follower count -3", "TAIL"},
        {"an offset that is no number", with(Section(Id(leader_), 2, 1, 0.0f,
                                                     {{Id(first_), Vector3(std::nanf(""), 0, 0)},
                                                      {Id(second_), Vector3(0, 90, 0)}})),
         37, true, 1, Id(leader_), "has no usable offset", "TAIL"},
        // Version 23 carries the whole section; it is read past unapplied.
        {"version 23", with(Section(Id(leader_), 2, 1, 0.0f, two)), 23, true, 0, -1, nullptr, "TAIL"},
        // Before version 11 there is no facing.
        {"version 10", with([&] {
             std::vector<uint8_t> old = Section(Id(leader_), 1, 0, 0.0f, {{Id(first_), Vector3(0, 60, 0)}});
             old.erase(old.begin() + 12, old.begin() + 16);
             return old;
         }()),
         10, true, 1, Id(leader_), nullptr, "TAIL"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        // Each case starts from a fresh group, so a leader of -1 and a count of 0 mean that the
        // section changed nothing.
        cGroup loaded;
        EXPECT_EQ(Load(loaded, c.bytes, c.version), c.loads) << c.what;
        EXPECT_EQ(loaded.GetFollowerCount(), c.followers) << c.what;
        EXPECT_EQ(loaded.GetLeaderId(), c.leader) << c.what;
        if (c.line != nullptr) {
            EXPECT_TRUE(log.Contains(c.line)) << c.what;
        }
        if (c.loads) {
            // The length is given because the expected bytes can contain zeros, where a plain
            // string would end early. The check on loads also keeps the empty strings of the
            // failing cases from being read for four bytes.
            EXPECT_EQ(tailRead_, std::string(c.after, 4)) << c.what << ": read exactly its section";
        }
    }
}

TEST_F(GroupTest, StopAllMembersStopsEveryWalker) {
    for (cActor* member : {leader_, first_, second_}) {
        // Every member gets a path first, so that there is something to stop.
        ASSERT_TRUE(member->RequestPath(Vector3(300, 300, 0), -1, 24.0f));
    }
    group().StopAllMembers();
    // The leader is stopped along with the followers: each loses its path and is out of the
    // walking state as soon as the call returns, with no update in between.
    for (cActor* member : {leader_, first_, second_}) {
        EXPECT_EQ(member->path, nullptr);
        EXPECT_FALSE(member->IsInState(STATE_WALK));
    }
}

}  // namespace
