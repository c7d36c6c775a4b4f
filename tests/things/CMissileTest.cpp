/*
 * Checks a missile's life from launch delay through flight to arrival or expiry, and its link with
 * a spell cast. Some tests step the missile directly, which shows delay and movement alone; others
 * hand it to the world's registry, whose walk also destroys it. Such a test keeps a raw pointer
 * for reading, valid only until the walk that removes the missile, and looks it up by id
 * afterwards.
 */
#include "things/CMissile.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "rules/sSpellCast.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/MessageQueueScope.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

// A missile made as the launchers make it, owned by the test until added.
std::unique_ptr<CMissile> MakeMissile(CWorld& world, const Vector3& start) {
    auto missile = std::make_unique<CMissile>();
    EXPECT_TRUE(missile->Create("missile", THING_TYPE_MISSILE, "arrow.wsm", &world, start));
    return missile;
}

// Counts its updates, so a test sees that the walk went on past a missile.
class CountedThing : public cRenderedThing {
public:
    void Update(float dt) override {
        // Counted before the base update, so the number tells how often the walk reached this
        // thing, whatever the update does.
        ++updates;
        cRenderedThing::Update(dt);
    }
    int updates = 0;
};

TEST(CMissileTest, StartsHiddenWithoutShadowOrGravityAndTargetsItsStart) {
    CWorld world;
    auto missile = MakeMissile(world, Vector3(10, 20, 30));
    EXPECT_EQ(missile->visible, 0);
    EXPECT_EQ(missile->castsShadow, 0);
    EXPECT_TRUE(missile->GetGravityOff());
    // The target begins as the start point, so a missile without orders is already where it is
    // going.
    EXPECT_EQ(missile->target, Vector3(10, 20, 30));
    EXPECT_EQ(missile->arrivalDistance, 200.0f);
    EXPECT_EQ(missile->lifetime, 2000.0f);
    EXPECT_EQ(missile->speed, 0.3f);
    EXPECT_EQ(missile->HasFigure(), 0);
    EXPECT_EQ(missile->GetOwnerId(), -1);
    EXPECT_TRUE(missile->SaveFile(nullptr));
}

// A delay of 500 shows the missile in the fifth frame whatever the frame
// length; it flies from the frame after.
TEST(CMissileTest, TheLaunchDelayShowsTheMissileInTheFifthFrame) {
    // Frames of 100 leave 100 of the delay after four updates and exactly 0 after the fifth;
    // frames of 120 leave 20, then -100. Both must show the missile in the same frame, so a
    // remainder of exactly 0 counts as run out.
    for (float frame : {100.0f, 120.0f}) {
        CWorld world;
        auto missile = MakeMissile(world, Vector3(0, 0, 0));
        missile->launchDelay = 500.0f;
        missile->lifetime = 5000.0f;
        missile->SetTarget(Vector3(1000, 0, 0), 10.0f);
        for (int n = 1; n <= 4; ++n) {
            missile->Update(frame);
            EXPECT_EQ(missile->visible, 0) << frame << " frame " << n;
        }
        missile->Update(frame);
        EXPECT_EQ(missile->visible, 1) << frame;
        // The overshoot is kept, not clamped to 0: the longer frames end at -100.
        EXPECT_EQ(missile->launchDelay, 500.0f - 5 * frame);
        Vector3 p;
        missile->GetPosition(p);
        EXPECT_EQ(p, Vector3(0, 0, 0)) << "no flight while the delay runs";
        EXPECT_EQ(missile->lifetime, 5000.0f) << "the lifetime waits for the delay";
        missile->Update(frame);
        missile->GetPosition(p);
        // The sixth frame is the first to move it: 30 units for a frame of 100, 36 for one of 120.
        EXPECT_FLOAT_EQ(p.x, 0.3f * frame);
    }
}

TEST(CMissileTest, FliesStraightAtItsSpeedWithoutTurning) {
    CWorld world;
    auto missile = MakeMissile(world, Vector3(0, 0, 0));
    missile->SetForward(Vector3(0, 1, 0));
    missile->speed = 0.5f;
    missile->SetTarget(Vector3(300, 400, 0), 10.0f);
    // A step of 0.5 * 100 is 50 units along the direction (0.6, 0.8), which gives (30, 40).
    missile->Update(100.0f);
    Vector3 p;
    missile->GetPosition(p);
    EXPECT_FLOAT_EQ(p.x, 30.0f);
    EXPECT_FLOAT_EQ(p.y, 40.0f);
    EXPECT_EQ(missile->lifetime, 1900.0f);
    Vector3 up;
    missile->GetUpVector(up);
    EXPECT_EQ(up, Vector3(0, 1, 0)) << "its facing stays the one given at launch";
}

TEST(CMissileTest, ALifetimeOfExactlyZeroNeitherMovesNorIsDestroyed) {
    CWorld world;
    cActorList& things = world.GetActorList();
    auto owned = MakeMissile(world, Vector3(0, 0, 0));
    CMissile* missile = owned.get();
    missile->lifetime = 100.0f;
    missile->SetTarget(Vector3(1000, 0, 0), 10.0f);
    ASSERT_TRUE(things.Add(std::move(owned)));
    // The lifetime is used up before any movement: 100 - 100 leaves 0, and the missile stays put
    // although its target is 1000 away.
    things.Update(100.0f);
    EXPECT_EQ(missile->lifetime, 0.0f);
    Vector3 p;
    missile->GetPosition(p);
    EXPECT_EQ(p, Vector3(0, 0, 0));
    // This takes the lifetime below 0, but the missile stays registered until the next walk finds
    // it expired.
    things.Update(1.0f);
    ASSERT_EQ(things.FindById(missile->id), missile) << "exactly 0 is not below 0";
    EXPECT_TRUE(missile->IsExpired());
    // Copied now because the next update destroys the missile and leaves the pointer dangling.
    const ThingId id = missile->id;
    things.Update(1.0f);
    EXPECT_EQ(things.FindById(id), nullptr);
    EXPECT_EQ(things.GetCount(), 0);
}

// Never given a target, a missile stays where it was made and goes a
// little after 2000 ms of flight.
TEST(CMissileTest, AnUntargetedMissileStaysAndGoesAfterItsLifetime) {
    CWorld world;
    cActorList& things = world.GetActorList();
    auto owned = MakeMissile(world, Vector3(5, 6, 7));
    CMissile* missile = owned.get();
    ASSERT_TRUE(things.Add(std::move(owned)));
    const ThingId id = missile->id;
    int frames = 0;
    // The bound of 100 frames ends the loop with a failed count, not a hang, should the missile
    // never go.
    while (things.FindById(id) != nullptr && frames < 100) {
        Vector3 p;
        missile->GetPosition(p);
        EXPECT_EQ(p, Vector3(5, 6, 7));
        things.Update(100.0f);
        ++frames;
    }
    // 20 frames bring the lifetime to 0, the 21st below it, the 22nd walk
    // destroys it.
    EXPECT_EQ(frames, 22);
}

TEST(CMissileTest, AnArrivingSpellMissileHandsItsCastOverAndTheWalkGoesOn) {
    testsupport::GameStateScope game;
    testsupport::MessageQueueScope messages;
    CWorld world;
    game.state.world = &world;
    cActorList& things = world.GetActorList();

    auto owned = MakeMissile(world, Vector3(0, 0, 0));
    CMissile* missile = owned.get();
    sSpellCast cast;
    cast.state = sSpellCast::STATE_LAUNCHED;
    cast.spellId = 12;
    cast.casterKind = 3;
    cast.targetKind = 1;
    cast.targetPoint = Vector3(25, 0, 50);
    // Both directions of the link are set by hand, as the cast must know its missile and the
    // missile its cast.
    cast.missile = missile;
    missile->spellCast = &cast;
    // The target is 25 away and arrival counts from 10. The first update finds the missile too far
    // off and flies it a step of 0.3 * 100 = 30 units; only the second finds it within range and
    // releases the cast.
    missile->SetTarget(Vector3(25, 0, 0), 10.0f);
    ASSERT_TRUE(things.Add(std::move(owned)));
    auto follower = std::make_unique<CountedThing>();
    CountedThing* after = follower.get();
    after->SetThingType(THING_TYPE_EQUIPMENT);
    // Added after the missile, so the walk reaches it second and would miss it if removing the
    // missile broke the iteration.
    ASSERT_TRUE(things.Add(std::move(follower)));

    things.Update(100.0f);
    EXPECT_EQ(after->updates, 1);
    EXPECT_EQ(cast.state, sSpellCast::STATE_LAUNCHED) << "15 units short of arrival";
    things.Update(100.0f);
    EXPECT_EQ(cast.state, sSpellCast::STATE_RELEASED);
    EXPECT_EQ(cast.missile, nullptr);
    EXPECT_EQ(things.GetFirstOfType(THING_TYPE_MISSILE), nullptr);
    EXPECT_EQ(after->updates, 2) << "the walk goes on with the thing after the missile";
    // Without a caster no spell message goes to the game master.
    EXPECT_TRUE(messages.Drain(ADDRESS_GAME_MASTER, 0).empty());
    // The world is declared after the game state scope and is destroyed first, so the state lets
    // go of it here.
    game.state.world = nullptr;
}

TEST(CMissileTest, AMissileAndItsCastForgetEachOtherWhenEitherGoes) {
    CWorld world;
    {
        auto missile = MakeMissile(world, Vector3(0, 0, 0));
        // Held on the heap so that it can be destroyed while the missile is still alive.
        auto cast = std::make_unique<sSpellCast>();
        cast->missile = missile.get();
        missile->spellCast = cast.get();
        cast.reset();
        EXPECT_EQ(missile->spellCast, nullptr);
        // With its cast gone the arriving missile waits like an arrow.
        missile->Update(10.0f);
        // The untargeted missile is already at its goal, so the update only takes 10 from the
        // default lifetime of 2000.
        EXPECT_EQ(missile->lifetime, 1990.0f);
    }
    // The opposite order: this cast outlives the missile of the inner block, whose destruction has
    // to clear the cast's pointer.
    sSpellCast cast;
    {
        auto missile = MakeMissile(world, Vector3(0, 0, 0));
        cast.missile = missile.get();
        missile->spellCast = &cast;
    }
    EXPECT_EQ(cast.missile, nullptr);
    cast.state = sSpellCast::STATE_LAUNCHED;
    // Releasing must still work with no missile left to let go of.
    cast.Release();
    EXPECT_EQ(cast.state, sSpellCast::STATE_RELEASED);
}

}  // namespace
