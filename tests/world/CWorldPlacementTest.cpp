/*
 * Checks where CWorld::PlaceThing puts the party when it arrives on a level. The fixture writes a
 * marker map, loads it into a level and adds characters to the world's actor list; each test then
 * places them and compares positions with the formation slots, turned by the heading of the
 * starting point. The slot offsets are also checked on their own, without a world. Load has to
 * come before the characters are placed, because the starting points are looked up among its
 * markers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "platform/fs/FileSystem.h"
#include "rules/CBrelActor.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "things/cActorList.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/MakeLMMFile.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/CMarkerPartitionManager.h"

namespace {

// A world whose level holds the markers of a scratch marker map, with a
// message queue and the log captured.
class PlacementTest : public testing::Test {
protected:
    PlacementTest() {
        game_.state.world = &world_;
        SetMessageManager(&queue_);
        // A constructor cannot use the ASSERT macros, which return from the function, so a failure
        // here is only recorded.
        EXPECT_TRUE(partitions_.Create(600));
        platform::MakeDirectory("data");
        platform::MakeDirectory("data/lmm");
    }
    ~PlacementTest() override {
        // The actors go first, while the level and the message queue are still in place.
        world_.GetActorList().Clear();
        world_.GetLevel().Unload();
        SetMessageManager(nullptr);
    }
    void Load(const std::vector<sMarkerRecord>& markers) {
        ASSERT_TRUE(MakeLMMFile("data/lmm/level.lmm", markers.data(), static_cast<uint32_t>(markers.size()), nullptr,
                                0, 0, 0, 0));
        // The level is initialised before its marker manager is used, and the manager gets its
        // partitions before it reads the map.
        ASSERT_TRUE(world_.GetLevel().Init(&world_));
        CMarkerManager* manager = world_.GetMarkerManager();
        manager->SetPartitionManager(&partitions_);
        ASSERT_TRUE(manager->LoadLmm("level.lmm"));
    }
    CBrelActor* AddCharacter(int32_t hitPoints = 10) {
        auto actor = std::make_unique<CBrelActor>();
        actor->thingType = THING_TYPE_PLAYER_CHARACTER;
        actor->SetMaxHitPoints(10);
        actor->SetHitPoints(hitPoints);
        // The pointer is taken before the list becomes the owner; it stays valid only while the
        // actor is in the list.
        CBrelActor* added = actor.get();
        EXPECT_TRUE(world_.GetActorList().Add(std::move(actor)));
        return added;
    }
    static void ExpectAt(const cRenderedThing& thing, const Vector3& wanted) {
        Vector3 at;
        thing.GetPosition(at);
        ExpectAt(at, wanted);
    }
    static void ExpectAt(const Vector3& actual, const Vector3& wanted) {
        EXPECT_NEAR(actual.x, wanted.x, 1e-3f);
        EXPECT_NEAR(actual.y, wanted.y, 1e-3f);
        EXPECT_NEAR(actual.z, wanted.z, 1e-3f);
    }

    testsupport::TempDir dir_{true};
    testsupport::GameStateScope game_;
    testsupport::LogCapture log_;
    cMessageManager queue_;
    CMarkerPartitionManager partitions_;
    // Declared last and so destroyed first, while the partitions and the queue it was used with
    // still exist.
    CWorld world_;
};

TEST(FormationTest, TheSlotsTurnWithTheHeading) {
    struct Case {
        int slot;
        float degrees;
        Vector3 wanted;
    };
    // A positive heading turns counterclockwise: slot 0 at (0, -42) moves to (42, 0) at 90
    // degrees. Numbers outside 0 to 5 give no offset.
    const Case cases[] = {
        {0, 0.0f, {0, -42, 0}},   {1, 0.0f, {-42, 0, 0}},  {2, 0.0f, {42, 0, 0}}, {3, 0.0f, {0, 42, 0}},
        {4, 0.0f, {-60, 52, 0}},  {5, 0.0f, {60, 52, 0}},  {0, 90.0f, {42, 0, 0}}, {3, 180.0f, {0, -42, 0}},
        {6, 0.0f, {0, 0, 0}},     {-1, 0.0f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot << " at " << c.degrees);
        const Vector3 offset = CWorld::FormationOffset(c.slot, c.degrees * 0.01745328f);
        EXPECT_NEAR(offset.x, c.wanted.x, 1e-3f);
        EXPECT_NEAR(offset.y, c.wanted.y, 1e-3f);
        EXPECT_NEAR(offset.z, c.wanted.z, 1e-3f);
    }
}

TEST_F(PlacementTest, ThePartyStandsInFormationAtTheStartingPointFacingItsHeading) {
    Load({forge::MakeActorStartMarker({100, 200, 30}, 90, 4), forge::MakeActorStartMarker({900, 900, 0}, 0, 5)});
    CBrelActor* focus = AddCharacter();
    focus->SetPosition(Vector3(7, 7, 7));
    world_.GetActorList().SetFocusThing(static_cast<int32_t>(focus->id));
    CBrelActor* first = AddCharacter();
    CBrelActor* second = AddCharacter();
    CBrelActor* fallen = AddCharacter(0);
    first->SetState(STATE_WALK, true);
    fallen->SetState(STATE_LYING, true);
    // A value other than 0, so that the later check shows placement resets it.
    first->nextCheckTime = 5000;
    queue_.PostMessage(ADDRESS_GAME, 0, ADDRESS_THING, static_cast<int32_t>(first->id), GAMEMESSAGE_MOVE_TO, 1, 2, 3,
                       0, 0, 0, 4000, false, 0, 0, 0, 0, 0);
    ASSERT_TRUE(world_.PlaceThing(4, Vector3(0, 0, 0)));

    // The focus thing neither moves nor takes a slot.
    ExpectAt(*focus, Vector3(7, 7, 7));
    // With the focus thing passed over, the three others take slots 0, 1 and 2 in the order they
    // were added. At heading 90 their offsets are (42, 0), (0, -42) and (0, 42) from the marker at
    // (100, 200, 30). The one with no hit points gets a slot like the rest.
    ExpectAt(*first, Vector3(142, 200, 30));
    ExpectAt(*second, Vector3(100, 158, 30));
    ExpectAt(*fallen, Vector3(100, 242, 30));
    ExpectAt(first->lastGoodPosition, Vector3(142, 200, 30));
    ExpectAt(first->pathGoal, Vector3(142, 200, 30));
    EXPECT_EQ(first->nextCheckTime, 0);
    // The ground height comes from the marker's own z of 30.
    EXPECT_EQ(first->groundHeight, 30.0f);
    EXPECT_EQ(fallen->groundHeight, 30.0f);
    // Standing members stop and turn; the fallen one keeps its state.
    EXPECT_TRUE(first->IsInState(STATE_TURN));
    EXPECT_FALSE(first->IsInState(STATE_WALK));
    EXPECT_TRUE(fallen->IsInState(STATE_LYING));
    EXPECT_FALSE(fallen->IsInState(STATE_TURN));
    EXPECT_EQ(queue_.GetCount(), 0) << "the pending order is dropped, delayed or not";
}

TEST_F(PlacementTest, WithoutAStartingPointTheMembersStandAroundThePointFacingZero) {
    Load({forge::MakeActorStartMarker({100, 200, 30}, 90, 4)});
    CBrelActor* first = AddCharacter();
    CBrelActor* second = AddCharacter();
    // Neither number matches the marker, which is number 4, so the point passed in becomes the
    // centre. At heading 0, slot 0 gives 20 - 42 = -22 in y and slot 1 gives 10 - 42 = -32 in x.
    for (int32_t number : {-2, 7}) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(world_.PlaceThing(number, Vector3(10, 20, 5)));
        ExpectAt(*first, Vector3(10, -22, 5));
        ExpectAt(*second, Vector3(-32, 20, 5));
    }
    // -1 takes any starting point.
    ASSERT_TRUE(world_.PlaceThing(-1, Vector3(0, 0, 0)));
    // The marker's heading of 90 applies again, and no focus thing is set, so the first character
    // holds slot 0.
    ExpectAt(*first, Vector3(142, 200, 30));
}

}  // namespace
