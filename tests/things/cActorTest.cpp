/*
 * Drives one walking character through path planning, walking, step validation, position reports
 * and the save record, all in a small open level. The fixture builds the level and spawns the
 * walker; a test then gives an order or pokes the actor's public fields, runs frames through the
 * scene and reads the fields back. Some tests call Traverse, MoveTo or HandleMessage directly, to
 * look at a state that a whole frame could run past. The planning scheduler and the random dungeon
 * state are global, so tests that touch them check or reset them. The save tests write records to
 * disk and load them into a fresh actor.
 */
#include "things/cActor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cFileHandle.h"
#include "core/sGameMessage.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "tests/support/ActorWorld.h"
#include "tests/support/ByteFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingNetwork.h"
#include "things/cActorList.h"
#include "things/cPlanScheduler.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/level/WmcWriter.h"
#include "world/CPath.h"
#include "world/CRandomDungeon.h"
#include "world/CWorld.h"
#include "world/sRandomDungeonState.h"

namespace {

// Frame length in milliseconds: the scene's clock moves on by what is passed to Frame, as the
// times in the three-second report test show.
constexpr float FRAME = 50.0f;

// An open level in play with one walking character.
class ActorTest : public testing::Test {
protected:
    void SetUp() override {
        // The level has to stand before the walker is spawned into it. A failed ASSERT in SetUp
        // keeps the test body from running, so the tests can use walker_ without a null check.
        ASSERT_TRUE(scene_.path.BuildLevel(testsupport::OpenGroundUnit()));
        walker_ = scene_.SpawnWalker(Vector3(0, 0, 2));
        ASSERT_NE(walker_, nullptr);
    }
    // EnterSite fills a global, which would outlive the fixture and make the next test believe
    // that the party is inside a random dungeon.
    void TearDown() override { spRandomWorld.reset(); }

    Vector3 Position() const {
        Vector3 p;
        walker_->GetPosition(p);
        return p;
    }
    // Frames until the walker stands without a path, at most limit.
    int WalkUntilStopped(int limit) {
        int frames = 0;
        while (frames < limit) {
            // The frame runs before the check because a fresh order is carried out inside a frame:
            // until then the walker has no path and would count as stopped already.
            scene_.Frame(FRAME);
            ++frames;
            // A missing path alone is not enough. An actor queued at the planning scheduler has no
            // path either, but it has awaitingPlan set and will walk on.
            if (!walker_->path && !walker_->awaitingPlan) break;
        }
        // A result equal to limit normally means that the walker never stopped, so callers check
        // for a smaller number.
        return frames;
    }
    // Builds the message that another machine's report arrives as. Coordinates are whole
    // hundredths of a unit, so x = 1234 stands for 12.34; the level and the site level follow
    // them.
    sGameMessage PositionReport(int32_t senderType, int32_t x, int32_t y, int32_t z, int32_t level,
                                int32_t siteLevel) const {
        sGameMessage message;
        message.Set(senderType, 0, ADDRESS_THING, static_cast<int32_t>(walker_->id), GAMEMESSAGE_NET_ACTOR_UPDATE, x,
                    y, z, level, siteLevel, 0, 0, 0, 0, 0);
        return message;
    }
    // Puts the party inside random dungeon site 3, on its level 1.
    static void EnterSite() {
        // The state starts out fresh on every call. The site level of 1 is what a report's
        // siteLevel must equal to be taken while the party is inside.
        spRandomWorld = std::make_unique<sRandomDungeonState>();
        spRandomWorld->currentSite = 3;
        spRandomWorld->sites[3].currentLevel = 1;
    }

    testsupport::ActorWorld scene_;
    // A borrowed pointer to the actor in the scene's world; it must not be used once the actor has
    // been removed from the world's list.
    cActor* walker_ = nullptr;
};

TEST_F(ActorTest, SpawnSetsTheWalkUpAtTheSpawnPoint) {
    EXPECT_EQ(walker_->collides, 1) << "figure 22 has a radius of 16";
    EXPECT_EQ(walker_->pathGoal, Vector3(0, 0, 2));
    EXPECT_EQ(walker_->lastGoodPosition, Vector3(0, 0, 2));
    EXPECT_EQ(walker_->stopRadius, 200.0f);
    // -1 is the mark for holding no scheduler slot. The tests of stuck actors look for it before
    // and after the wait.
    EXPECT_EQ(walker_->schedulerSlot, -1);
    EXPECT_EQ(walker_->walkTargetId, -1);
    EXPECT_EQ(walker_->arrivalRadius, 24.0f);
    EXPECT_EQ(walker_->bumped, -1);
    EXPECT_EQ(walker_->path, nullptr);
}

// A move order's run flag runs a character with 1.5 times the arrival
// radius; a creature neither runs nor widens it; in combat a walk widens it.
TEST_F(ActorTest, RunningScalesTheRadiusForACharacterButNotForACreature) {
    // One order and what it should lead to. The base radius is 24, and 24 * 1.5 = 36 is expected
    // for a running character and for one walking in combat; a creature given the run flag still
    // walks with 24.
    struct Case {
        int32_t type;
        int32_t run;
        int32_t combat;
        bool running;
        float radius;
    };
    const Vector3 goal(300, 100, 0);
    for (const Case& c : {Case{THING_TYPE_PLAYER_CHARACTER, 1, 0, true, 36.0f},
                          Case{THING_TYPE_CREATURE, 1, 0, false, 24.0f},
                          Case{THING_TYPE_PLAYER_CHARACTER, 0, 1, false, 36.0f},
                          Case{THING_TYPE_PLAYER_CHARACTER, 0, 0, false, 24.0f}}) {
        // Set before the order is given, since the combat state has a say in the radius that the
        // order produces.
        scene_.path.State().combatState = c.combat;
        cActor* actor = scene_.SpawnWalker(Vector3(-200, -200, 2), c.type);
        ASSERT_NE(actor, nullptr);
        // A value no order would leave behind, so the later check for 24 can pass only if the
        // order really wrote the field.
        actor->arrivalRadius = 5.0f;
        scene_.OrderMove(*actor, goal, c.run);
        scene_.Frame(FRAME);
        EXPECT_EQ(actor->IsInState(STATE_RUN), c.running) << c.type << " run " << c.run;
        EXPECT_EQ(actor->IsInState(STATE_WALK), !c.running) << c.type;
        EXPECT_FLOAT_EQ(actor->stopRadius, c.radius) << c.type << " run " << c.run << " combat " << c.combat;
        EXPECT_EQ(actor->arrivalRadius, 24.0f) << "every order resets the arrival radius";
        ASSERT_NE(actor->path, nullptr);
        EXPECT_EQ(actor->requestedGoal, goal);
        // The next case spawns at the same point, so this actor has to be gone first.
        scene_.path.World().GetActorList().Remove(actor->id, true);
    }
}

TEST_F(ActorTest, AMoveOrderThatFindsNoPathLeavesTheActorIdle) {
    // Planning is refused in the front end, which gives an order without a path although the goal
    // itself is within reach in play mode.
    scene_.path.State().gameMode = GAME_MODE_FRONT_END;
    scene_.OrderMove(*walker_, Vector3(300, 0, 0));
    scene_.Frame(FRAME);
    EXPECT_EQ(walker_->path, nullptr);
    EXPECT_FALSE(walker_->IsInState(STATE_IDLE));
    EXPECT_FALSE(walker_->RequestPath(Vector3(300, 0, 0), -1, 24.0f));
    // Back in play mode the same request would be granted, as other tests show, so the refusal
    // that follows can come only from the death state.
    scene_.path.State().gameMode = GAME_MODE_PLAY;
    walker_->SetState(STATE_DEATH, true);
    EXPECT_FALSE(walker_->RequestPath(Vector3(300, 0, 0), -1, 24.0f)) << "the dead plan nothing";
}

// Reaching the last waypoint stops the walk and looks 48 units ahead.
TEST_F(ActorTest, ArrivalStopsAndLooksFortyEightUnitsAhead) {
    scene_.OrderMove(*walker_, Vector3(200, 0, 0));
    // The goal is 200 units away; the limit of 200 frames is 10 seconds of walking and just keeps
    // a walker that never arrives from hanging the test.
    const int frames = WalkUntilStopped(200);
    EXPECT_LT(frames, 200);
    const Vector3 at = Position();
    EXPECT_NEAR(at.x, 200.0f, 24.0f);
    EXPECT_NEAR(at.y, 0.0f, 24.0f);
    Vector3 forward;
    walker_->GetForwardVector(forward);
    // On arrival pathGoal is moved to a point in front of the actor. A walker that stops at x =
    // 190 facing along +x would get a goal at x = 238.
    const Vector3 ahead = walker_->pathGoal - at;
    EXPECT_NEAR(ahead.x, 48.0f * forward.x, 1e-3f);
    EXPECT_NEAR(ahead.y, 48.0f * forward.y, 1e-3f);
    EXPECT_FALSE(walker_->IsInState(STATE_WALK));
    EXPECT_EQ(walker_->repathCount, 0);
    // 200 is the same radius that a freshly spawned actor has, so arrival also undoes the smaller
    // radius of the order.
    EXPECT_EQ(walker_->stopRadius, 200.0f);
}

// Three validations in a row without progress make the actor stuck.
TEST_F(ActorTest, ThreeStallsOnOneWaypointMakeTheActorStuck) {
    walker_->blockReason = cActor::BLOCK_WALLED;
    // The first call only records the distance, 100 from the spawn point, as the best so far. It
    // does not count as a stall.
    EXPECT_FALSE(walker_->MoveTo(100, 0, 2, false, 24.0f));
    EXPECT_FLOAT_EQ(walker_->bestDistance, 100.0f);
    // No frame runs between the calls, so the walker cannot get nearer than 100 and every further
    // call is a stall. Checking stuck at the top of the loop proves that it is still 0 after the
    // second stall and set by the third.
    for (int stall = 1; stall <= 3; ++stall) {
        EXPECT_EQ(walker_->stuck, 0) << stall;
        EXPECT_FALSE(walker_->MoveTo(100, 0, 2, false, 24.0f));
        EXPECT_EQ(walker_->stallCount, stall);
    }
    EXPECT_EQ(walker_->stuck, 1);
    EXPECT_TRUE(walker_->IsInState(STATE_WALK)) << "an actor in no state starts walking";
    EXPECT_FLOAT_EQ(walker_->figure->GetFigure()->GetTurnRate(), 10000.0f);
}

// Outside combat a stuck actor waits for its turn of the planning scheduler
// and then plans again.
TEST_F(ActorTest, AStuckActorPlansAgainOnItsSchedulerTurn) {
    ASSERT_TRUE(walker_->RequestPath(Vector3(300, 0, 0), -1, 24.0f));
    walker_->stuck = 1;
    // A count that is neither zero nor at the limit shows that re-planning adds one to it, 3 to 4,
    // instead of setting it anew.
    walker_->repathCount = 3;
    // Called directly so that the state between dropping the old path and getting a new one can be
    // seen: no path, awaitingPlan set and a slot held.
    walker_->Traverse();
    EXPECT_EQ(walker_->path, nullptr);
    EXPECT_EQ(walker_->awaitingPlan, 1);
    EXPECT_EQ(walker_->repathCount, 4);
    ASSERT_NE(walker_->schedulerSlot, -1);
    int frames = 0;
    // The walker gets its path back when its turn comes. The bound of 60 lies above the expected
    // wait, so a turn that is late shows up as a failed check and not as an endless loop.
    while (!walker_->path && frames < 60) {
        scene_.Frame(FRAME);
        ++frames;
    }
    ASSERT_NE(walker_->path, nullptr) << "the scheduler's turn comes within 40 frames";
    EXPECT_LE(frames, 41);
    EXPECT_EQ(walker_->awaitingPlan, 0);
    // Once the plan is made the slot is handed back and the number cleared, so nothing is left in
    // the global queue for the next test.
    EXPECT_EQ(walker_->schedulerSlot, -1);
    EXPECT_EQ(walker_->stuck, 0);
    EXPECT_EQ(cPlanScheduler::GetGlobal().GetCount(), 0);
}

TEST_F(ActorTest, InCombatAStuckActorPlansAgainAtOnce) {
    scene_.path.State().combatState = COMBAT_STATE_COMBAT;
    ASSERT_TRUE(walker_->RequestPath(Vector3(300, 0, 0), -1, 24.0f));
    walker_->stuck = 1;
    // In combat the one call drops the old path and plans the new one, so path is set again
    // straight away and the scheduler's queue is empty afterwards.
    walker_->Traverse();
    EXPECT_NE(walker_->path, nullptr);
    EXPECT_EQ(walker_->repathCount, 1);
    EXPECT_EQ(walker_->stuck, 0);
    EXPECT_EQ(cPlanScheduler::GetGlobal().GetCount(), 0);
}

// After ten re-plans the actor gives up once, with one log line.
TEST_F(ActorTest, TheTenthRePlanIsTheLast) {
    testsupport::LogCapture log;
    ASSERT_TRUE(walker_->RequestPath(Vector3(300, 0, 0), -1, 24.0f));
    walker_->stuck = 1;
    // The count already stands at the limit, so the next attempt is the one that gives up instead
    // of planning.
    walker_->repathCount = cActor::MAX_REPATHS;
    scene_.Frame(FRAME);
    EXPECT_EQ(walker_->path, nullptr);
    EXPECT_EQ(walker_->awaitingPlan, 0);
    // Longer than the 41 frames a scheduler turn may take, so a plan that was still queued, or a
    // second log line, would show itself here.
    for (int frame = 0; frame < 50; ++frame) scene_.Frame(FRAME);
    int lines = 0;
    for (const std::string& line : log.Lines()) lines += line.find("to many repaths") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
    // The whole line is compared: the actor's id, the number of re-plans, and the goal that could
    // not be reached with six decimals.
    EXPECT_TRUE(log.Contains("Actor::Traverse id 200000001 to many repaths 10 failing out 300.000000 0.000000 "
                             "0.000000 \n"));
    EXPECT_EQ(walker_->path, nullptr);
}

TEST_F(ActorTest, SteepSteps) {
    struct Case {
        Vector3 a;
        Vector3 b;
        bool steep;
    };
    // The direction of the step makes no difference. What counts is height against ground
    // distance: 30 over 20 (1.5) is passed and 34 over 20 (1.7) is steep. A height of 24 is passed
    // even over a distance of 1, and a purely vertical 100 is steep without a division by zero
    // getting in the way.
    for (const Case& c : {Case{{0, 0, 30}, {10, 0, 0}, true}, Case{{0, 0, 0}, {0, 10, 30}, true},
                          Case{{0, 0, 30}, {20, 0, 0}, false}, Case{{0, 0, 24}, {1, 0, 0}, false},
                          Case{{0, 0, 100}, {0, 0, 0}, true}, Case{{0, 0, 34}, {20, 0, 0}, true}}) {
        EXPECT_EQ(cActor::IsSteepStep(c.a, c.b), c.steep)
            << c.a.z - c.b.z << " over " << std::hypot(c.a.x - c.b.x, c.a.y - c.b.y);
    }
}

// A step that drops 30 units off a platform within one frame is refused and
// the actor goes back to where the frame began; flat steps are taken 2 above
// the ground.
TEST(ActorValidationTest, ASteepStepIsRefusedAndTheActorPutBack) {
    testsupport::ActorWorld scene;
    forge::WmcDesc unit = testsupport::OpenGroundUnit();
    unit.elements.clear();
    // Two floors that meet at x = 200: low ground at 0 to the west and a platform at 30 to the
    // east. Crossing the edge is a drop of 30 in one step.
    forge::AddFloor(unit, -600.0f, -600.0f, 200.0f, 600.0f, 0.0f);
    forge::AddFloor(unit, 200.0f, -600.0f, 600.0f, 600.0f, 30.0f);
    ASSERT_TRUE(scene.path.BuildLevel(unit));
    cActor* walker = scene.SpawnWalker(Vector3(260, 0, 37));
    ASSERT_NE(walker, nullptr);
    // The first update is the periodic check, which skips validation. Using it up here, with a
    // step of 1 ms, lets the frames below be validated.
    scene.Frame(1.0f);
    ASSERT_EQ(walker->checkFrame, 1) << "the first update is a periodic check";
    // Walking west toward a goal beyond the platform's edge.
    walker->figure->GetFigure()->SetCurrentHeading(-90.0f);
    // Both the current heading and the wanted one are set, so the figure walks straight off
    // without first turning.
    walker->figure->GetFigure()->SetHeading(-90.0f);
    walker->pathGoal = Vector3(-500, 0, 2);
    walker->stopRadius = 10.0f;
    walker->SetState(STATE_WALK, true);
    Vector3 before;
    int frames = 0;
    do {
        // Noted anew ahead of every frame, so after the loop it holds the place where the refused
        // frame began.
        walker->GetPosition(before);
        scene.Frame(FRAME);
        if (walker->blockReason == cActor::BLOCK_NONE) {
            Vector3 at;
            walker->GetPosition(at);
            // The platform lies at 30 and an accepted step stands 2 above the ground, which gives
            // 32. An accepted step also becomes the last good position.
            EXPECT_EQ(at.z, 32.0f);
            EXPECT_EQ(walker->lastGoodPosition, at);
        }
    } while (walker->blockReason == cActor::BLOCK_NONE && ++frames < 80);
    ASSERT_EQ(walker->blockReason, cActor::BLOCK_STEEP);
    EXPECT_EQ(walker->stuck, 1);
    Vector3 back;
    walker->GetPosition(back);
    EXPECT_EQ(back, before) << "back where the frame began";
    // The edge is at x = 200, so the actor is still on the platform after being put back.
    EXPECT_GT(back.x, 200.0f);
}

TEST_F(ActorTest, PositionReportsAreTakenOnlyForTheLevelBeingPlayed) {
    struct Case {
        const char* what;
        bool inSite;
        int32_t senderType;
        int32_t x;
        int32_t z;
        int32_t level;
        int32_t siteLevel;
        bool applied;
    };
    for (const Case& c : {
             Case{"the level", false, ADDRESS_NETWORK, 1234, 250, 1, -1, true},
             Case{"another level", false, ADDRESS_NETWORK, 1234, 250, 2, -1, false},
             Case{"not from the session", false, ADDRESS_GAME, 1234, 250, 1, -1, false},
             Case{"a site's level whatever the level id", true, ADDRESS_NETWORK, 1234, 250, 7, 1, true},
             Case{"another level of the site", true, ADDRESS_NETWORK, 1234, 250, 1, 0, false},
             Case{"off the map's ground plan", false, ADDRESS_NETWORK, 70000, 250, 1, -1, false},
             Case{"below the level's lowest ground", false, ADDRESS_NETWORK, 1234, -30000, 1, -1, false},
         }) {
        // Inside a site the site level decides: level id 7 is taken because site level 1 matches,
        // while the right level id 1 with site level 0 is refused. Outside, the level id has to be
        // 1.
        if (c.inSite) EnterSite();
        // Both positions are put back before every case, so a report that is refused must leave
        // exactly these values.
        walker_->SetPosition(Vector3(0, 0, 2));
        walker_->lastGoodPosition = Vector3(0, 0, 2);
        walker_->HandleMessage(PositionReport(c.senderType, c.x, -500, c.z, c.level, c.siteLevel));
        // The hundredths 1234, -500 and 250 become 12.34, -5 and 2.5. An x of 70000 would be 700
        // units and a z of -30000 would be -300, which is why those two cases are refused.
        const Vector3 expected = c.applied ? Vector3(12.34f, -5.0f, 2.5f) : Vector3(0, 0, 2);
        EXPECT_EQ(Position(), expected) << c.what;
        EXPECT_EQ(walker_->lastGoodPosition, expected) << c.what;
        if (c.applied) {
            EXPECT_EQ(walker_->framePosition, expected) << c.what;
        }
        // The next case may play outside the site, so the dungeon state must not carry over.
        spRandomWorld.reset();
    }
}

// Every 3000 ms an update is the periodic check: it skips the validation
// and reports the last good position to the other machines.
TEST_F(ActorTest, TheKindTwentyNineReportGoesOutEveryThreeSeconds) {
    testsupport::RecordingNetwork network;
    scene_.path.Services().networkObject = &network;
    std::vector<uint32_t> sentAt;
    for (int frame = 0; frame < 70; ++frame) {
        const size_t before = network.sent.size();
        scene_.Frame(100.0f);
        // The clock is read after the frame, so the time noted is that of the end of the frame
        // which sent the report.
        if (network.sent.size() > before) sentAt.push_back(scene_.clock->Milliseconds());
    }
    // The reports lie 3100 ms apart, not 3000: at 13100 exactly 3000 ms have passed and nothing is
    // sent yet, so the next frame of 100 ms does it.
    EXPECT_EQ(sentAt, (std::vector<uint32_t>{10100, 13200, 16300}));
    ASSERT_EQ(network.sent.size(), 3u);
    EXPECT_EQ(network.sent[0].kind, 29);
    EXPECT_EQ(network.sent[0].excludedPlayer, 0);
    EXPECT_EQ(network.sent[0].targetPlayer, -1);
    // The fields are the id, then x, y and z in hundredths, the level, the site level (-1 outside
    // a site) and the gathering marker.
    EXPECT_EQ(network.sent[0].data, "200000001 0 0 200 1 -1 0");

    walker_->lastGoodPosition = Vector3(-300.5f, 12.257f, 2.0f);
    EXPECT_EQ(network.sent[1].data, "200000001 0 0 200 1 -1 0");
    EnterSite();
    walker_->inGatheringMarker = 1;
    char text[96];
    // The text is built from the last good position, not from where the figure stands. Hundredths
    // are cut off, not rounded: 12.257 becomes 1225.
    const size_t length = walker_->FormatPositionReport(text, sizeof text);
    EXPECT_EQ(std::string(text, length), "200000001 -30050 1225 200 1 1 1");

    // Neither driven here nor reported for another machine: no report.
    network.sent.clear();
    walker_->authority = 0;
    // 31 frames of 100 ms are 3100 ms, the spacing seen above, so one periodic check falls into
    // this span.
    for (int frame = 0; frame < 31; ++frame) scene_.Frame(100.0f);
    EXPECT_TRUE(network.sent.empty());
    walker_->remoteReport = 1;
    for (int frame = 0; frame < 31; ++frame) scene_.Frame(100.0f);
    ASSERT_EQ(network.sent.size(), 1u);
    // The coordinates are 0 0 200 again: the frames run since have replaced the last good position
    // set by hand with the place where the walker stands.
    EXPECT_EQ(network.sent[0].data, "200000001 0 0 200 1 1 1");
    // The recording network is a local of this test while the scene belongs to the fixture and
    // lives longer, so the pointer is taken back before the local goes.
    scene_.path.Services().networkObject = nullptr;
}

// A record written and read back restores the actor; the layout is the
// saved game's.
TEST_F(ActorTest, TheSaveRecordRoundTrips) {
    walker_->SetPosition(Vector3(120.5f, -40.25f, 2.0f));
    walker_->figure->GetFigure()->SetCurrentHeading(90.0f);
    walker_->figure->GetFigure()->SetHeading(90.0f);
    walker_->ringColour = ColorValue{0.5f, 0.25f, 1.0f, 0.2f};
    walker_->generalValue = 7.5f;
    walker_->generalFlag = 3;
    walker_->figure->SetTextureVariant(0, 4);
    // Variants 98 and 99 are overlays kept apart from the base texture. Setting 98 after 4 must
    // leave 4 as the base variant, and the overlay 99, never set, stays at -1.
    walker_->figure->SetTextureVariant(0, 98);
    {
        cFileHandle file;
        ASSERT_EQ(file.Open("actor.txt", "wb"), 0);
        ASSERT_TRUE(walker_->SaveFile(&file));
    }
    const std::vector<uint8_t> bytes = testsupport::ReadFileBytes("actor.txt");
    ASSERT_EQ(bytes.size(), cActorSaveData::SIZE);
    ByteReader fields(bytes.data(), bytes.size());
    // The record opens with an 80-byte name field, followed by three 32-bit numbers: the thing
    // type, the id and the model.
    EXPECT_EQ(fields.FixedString(80), "walker");
    EXPECT_EQ(fields.I32(), THING_TYPE_PLAYER_CHARACTER);
    EXPECT_EQ(fields.I32(), 200000001);
    EXPECT_EQ(fields.I32(), 22);
    fields.Seek(120);
    // The ring colour is packed as one byte each for alpha, red, green and blue, with fractions
    // cut off: 0.5 * 255 = 127.5 gives 7F, 0.25 gives 3F, 1 gives FF and 0.2 gives 33. Hence the
    // tolerance of 1/255 after loading.
    EXPECT_EQ(fields.U32(), 0x7F3FFF33u);

    cActor loaded;
    cFileHandle file;
    ASSERT_EQ(file.Open("actor.txt", "rb"), 0);
    ASSERT_TRUE(loaded.LoadFile(&file, &scene_.path.World()));
    EXPECT_EQ(loaded.id, walker_->id);
    EXPECT_EQ(loaded.thingType, THING_TYPE_PLAYER_CHARACTER);
    EXPECT_EQ(loaded.name, "walker");
    Vector3 at;
    loaded.GetPosition(at);
    EXPECT_NEAR(at.x, 120.5f, 1e-3f);
    EXPECT_NEAR(at.y, -40.25f, 1e-3f);
    EXPECT_FLOAT_EQ(loaded.figure->GetFigure()->GetCurrentHeading(), 90.0f);
    EXPECT_NEAR(loaded.ringColour.a, 0.5f, 1.0f / 255);
    EXPECT_NEAR(loaded.ringColour.r, 0.25f, 1.0f / 255);
    EXPECT_FLOAT_EQ(loaded.ringColour.g, 1.0f);
    EXPECT_NEAR(loaded.ringColour.b, 0.2f, 1.0f / 255);
    EXPECT_EQ(loaded.generalValue, 7.5f);
    EXPECT_EQ(loaded.generalFlag, 3);
    EXPECT_EQ(loaded.figure->GetBaseTextureVariant(), 4);
    EXPECT_EQ(loaded.figure->GetOverlayVariant98(), 98);
    EXPECT_EQ(loaded.figure->GetOverlayVariant99(), -1);
    EXPECT_EQ(loaded.lastGoodPosition, Vector3(120.5f, -40.25f, 2.0f));
}

// A turning figure's heading runs past a half turn either way; whatever
// it is at the save, the loaded actor faces exactly so, and saves the same
// record again.
TEST_F(ActorTest, TheSavedHeadingComesBackExactly) {
    for (const float heading : {90.0f, -428.592651f, 500.25f, -179.5f, 0.0f, 359.75f}) {
        // Just the current heading is set and the wanted one left alone, so it is the current
        // heading that the record must carry. It must not be brought into one turn: -428.592651
        // comes back as it is, not as -68.592651.
        walker_->figure->GetFigure()->SetCurrentHeading(heading);
        {
            cFileHandle file;
            ASSERT_EQ(file.Open("actor.txt", "wb"), 0);
            ASSERT_TRUE(walker_->SaveFile(&file));
        }
        cActor loaded;
        {
            cFileHandle file;
            ASSERT_EQ(file.Open("actor.txt", "rb"), 0);
            ASSERT_TRUE(loaded.LoadFile(&file, &scene_.path.World()));
        }
        EXPECT_EQ(loaded.figure->GetFigure()->GetCurrentHeading(), heading);
        // It stands as it was loaded: no turn is left to make.
        scene_.Frame(100.0f);
        // The loaded actor is a local, so the test updates it by hand. If loading set the current
        // heading but not the wanted one, the figure would start to turn here.
        loaded.Update(0.1f);
        EXPECT_EQ(loaded.figure->GetFigure()->GetCurrentHeading(), heading);
        {
            cFileHandle file;
            ASSERT_EQ(file.Open("again.txt", "wb"), 0);
            ASSERT_TRUE(loaded.SaveFile(&file));
        }
        // Comparing whole records also catches a field that is written but not restored on
        // loading, even if no check names it.
        EXPECT_TRUE(testsupport::ReadFileBytes("again.txt") == testsupport::ReadFileBytes("actor.txt")) << heading;
    }
}

// Hostile records: each is refused with its line and nothing is made, or
// read inside its bounds.
TEST_F(ActorTest, HostileSaveRecords) {
    cActorSaveData good;
    good.kindName = "walker";
    good.thingType = THING_TYPE_PLAYER_CHARACTER;
    good.id = 200000009;
    good.modelId = 22;
    good.position = Vector3(10, 20, 2);
    const auto bytesOf = [](const cActorSaveData& record) {
        ByteWriter out;
        record.Write(out);
        return out.Take();
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool loads;
        const char* line;
    };
    std::vector<uint8_t> cut = bytesOf(good);
    cut.resize(131);
    cActorSaveData unknown = good;
    unknown.modelId = 400;
    cActorSaveData nowhere = good;
    nowhere.position.x = std::nanf("");
    std::vector<uint8_t> longName = bytesOf(good);
    // The name fills all 80 bytes and leaves no terminating zero. Reading has to stop at the
    // field's end, and 79 characters are kept.
    for (size_t i = 0; i < 80; ++i) longName[i] = 'k';
    for (Case& c : std::vector<Case>{
             {"cut short", cut, false, "cActor::LoadFile : Can't read cActorSaveData record"},
             {"no such figure", bytesOf(unknown), false, "cActor::LoadFile : Can't init the actor"},
             {"no point", bytesOf(nowhere), false, "is not a point"},
             {"a name that fills its field", longName, true, nullptr},
         }) {
        // Every case starts from the same valid record with one thing changed, so the result can
        // be put down to that change.
        ASSERT_TRUE(forge::WriteFile("hostile.txt", c.bytes));
        testsupport::LogCapture log;
        cActor loaded;
        cFileHandle file;
        ASSERT_EQ(file.Open("hostile.txt", "rb"), 0);
        EXPECT_EQ(loaded.LoadFile(&file, &scene_.path.World()), c.loads) << c.what;
        if (c.line != nullptr) {
            EXPECT_TRUE(log.Contains(c.line)) << c.what;
        }
        if (c.loads) {
            EXPECT_EQ(loaded.name, std::string(79, 'k')) << c.what;
        }
    }
    cActor loaded;
    EXPECT_FALSE(loaded.LoadFile(nullptr, &scene_.path.World()));
    EXPECT_FALSE(loaded.SaveFile(nullptr));
}

// An actor that goes while queued gives its scheduler slot back.
TEST_F(ActorTest, AnActorThatGoesLeavesThePlanningScheduler) {
    ASSERT_TRUE(walker_->RequestPath(Vector3(300, 0, 0), -1, 24.0f));
    walker_->stuck = 1;
    walker_->Traverse();
    // Makes sure that the actor really is queued; without this the count of 0 after the removal
    // would prove nothing.
    ASSERT_EQ(cPlanScheduler::GetGlobal().GetCount(), 1);
    // The scheduler is global and outlives the actor, so the actor has to leave the queue when it
    // goes, or a slot would stay taken for it.
    scene_.path.World().GetActorList().Remove(walker_->id, true);
    EXPECT_EQ(cPlanScheduler::GetGlobal().GetCount(), 0);
}

TEST_F(ActorTest, StopMovingLeavesTheSchedulerButKeepsTheSlotNumber) {
    ASSERT_TRUE(walker_->RequestPath(Vector3(300, 0, 0), -1, 24.0f));
    walker_->stuck = 1;
    walker_->Traverse();
    const int32_t slot = walker_->schedulerSlot;
    ASSERT_NE(slot, -1);
    walker_->StopMoving();
    EXPECT_EQ(cPlanScheduler::GetGlobal().GetCount(), 0);
    // The old number stays in the field after the slot has been given up, so a value other than -1
    // does not prove that the actor is queued. awaitingPlan is cleared here and does tell.
    EXPECT_EQ(walker_->schedulerSlot, slot);
    EXPECT_EQ(walker_->awaitingPlan, 0);
    EXPECT_EQ(walker_->stopRadius, 200.0f);
}

}  // namespace
