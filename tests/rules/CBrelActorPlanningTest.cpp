/*
 * Checks how an actor plans its AI turn: how it scores and caches possible targets, retreats when
 * hurt, scans for a foe or a door, and finishes the turn. A test usually sets aiStep to enter the
 * plan at a chosen stage, drives it through PlanTurn or ScanTargets, then reads the outcome from
 * the actor's fields and from the messages the transcript caught. Scoring tests use a RulesWorld
 * and scripted dice, while tests in which the actor has to find a way build a PathWorld level
 * first. Tests that drive ScanTargets by hand call StartAiTurn first and only then move aiStep to
 * 6, because starting the turn sets the step to 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CObstructionItem.h"
#include "rules/cItem.h"
#include "tests/rules/RulesTestWorld.h"
#include "tests/support/MessageTranscript.h"
#include "tests/support/PathWorlds.h"
#include "tests/support/ScriptedDice.h"
#include "tests/support/SteppingClock.h"
#include "tests/support/TwoSides.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "tools/forge/level/WmcWriter.h"
#include "world/CLevel.h"

using rulestest::TestActor;
using testsupport::TwoSides;
using testsupport::ScriptedDice;
using testsupport::TranscriptLine;

namespace {

// The world takes over the unique_ptr, so the returned pointer does not own the actor. Each actor
// starts with 10 of 10 hit points; a test that needs a hurt one lowers them afterwards.
TestActor* AddRulesActor(testsupport::PathWorld& world, int32_t type, const Vector3& at, int32_t level = 1) {
    TestActor* actor = world.Add(std::make_unique<TestActor>(type), type, at, 16.0f);
    actor->SetMaxHitPoints(10);
    actor->SetHitPoints(10);
    actor->level = level;
    actor->activeFlag = 1;
    return actor;
}

// The game master starts the actor's AI turn.
void StartAiTurn(testsupport::MessageTranscript& transcript, CBrelActor& actor) {
    // The status message is addressed to this one actor by its id, and posting it is not enough:
    // ProcessMessages has to run for the turn to begin.
    transcript.Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, static_cast<int32_t>(actor.id), GAMEMESSAGE_ACTOR_STATUS,
                    {1});
    actor.ProcessMessages();
    // Throws away what was caught so far, the status message included. Without this, the check for
    // a single ACTOR_STATUS at the end of a turn would count the opening one too.
    transcript.Take();
}

// Copies the matching lines in their original order, so a caller may pass the temporary from
// Take() and still rely on the first or last element.
std::vector<TranscriptLine> OfCode(const std::vector<TranscriptLine>& lines, int32_t code) {
    std::vector<TranscriptLine> kept;
    for (const TranscriptLine& line : lines) {
        if (line.code == code) kept.push_back(line);
    }
    return kept;
}

}  // namespace

// A candidate of level 3 (two levels of class 3, seven of class 2) standing
// close: 30 + 1.0 + 0.6 + 100 = 131.6 for a clever scorer.
TEST(CBrelActorPlanningTest, TargetScoresSpreadByWeightAndRoll) {
    // The expected values fit base x (1 + (10 - roll) x 5% x (11 - weight) / 10). Weight 6 on a 1
    // gives 9 x 5% x 0.5 = 22.5 percent, so 131.6 becomes 161.21. A 10 is neutral at weight 1, and
    // weight 11 cancels the roll.
    struct Case {
        const char* name;
        int32_t weight;
        int32_t roll;
        float expected;
    };
    const Case cases[] = {
        {"weight 11 gives the base on a 1", 11, 1, 131.6f},
        {"weight 11 gives the base on a 20", 11, 20, 131.6f},
        {"weight 1 on a 10 gives the base", 1, 10, 131.6f},
        {"weight 1 on a 1 raises it by 45 percent", 1, 1, 190.82f},
        {"weight 1 on a 20 halves it", 1, 20, 65.8f},
        {"weight 6 on a 1 raises it by 22.5 percent", 6, 1, 161.21f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rulestest::RulesWorld rules;
        TestActor& scorer = rules.Add(THING_TYPE_MONSTER, Vector3(0, 0, 0));
        TestActor& candidate = rules.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(50, 0, 0));
        candidate.level = 3;
        candidate.classLevels[3] = 2;
        candidate.classLevels[2] = 7;
        // The dice are not passed to ScoreTarget but act while this object lives, so they are set
        // up last, right before the call they are meant for.
        ScriptedDice dice({ScriptedDice::Face(c.roll)});
        EXPECT_NEAR(scorer.ScoreTarget(c.weight, candidate), c.expected, 0.01f);
        // One die is drawn in each case, even at weight 11 where the roll changes nothing.
        // Skipping that draw would shift the rolls of whatever comes after it.
        EXPECT_EQ(dice.Drawn(), 1);
    }
}

// The closeness bonus falls in bands whose lower edge belongs to the farther band: 100 below 108,
// 30 from 108, 20 from 540 and nothing from 1080. At exactly 540 the score is therefore 22 + 20 =
// 42.
TEST(CBrelActorPlanningTest, BaseScoresByDistanceClassesAndState) {
    struct Case {
        const char* name;
        float distance;
        int32_t scorerIntelligence;
        bool unarmedFighter;
        int32_t candidateHitPoints;
        float expected;
    };
    // Level 2 with four levels of class 4: 20 + 2.0 for a clever scorer.
    const Case cases[] = {
        {"near", 100.0f, 10, false, 10, 122.0f},
        {"near and an unarmed fighter", 100.0f, 10, true, 10, 322.0f},
        {"from 108 to 540", 108.0f, 10, false, 10, 52.0f},
        {"from 540 to 1080", 540.0f, 10, false, 10, 42.0f},
        {"1080 and beyond", 1080.0f, 10, false, 10, 22.0f},
        {"a scorer of Intelligence 8 counts no classes", 600.0f, 8, false, 10, 40.0f},
        {"a down candidate scores 0", 100.0f, 10, false, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rulestest::RulesWorld rules;
        TestActor& scorer = rules.Add(THING_TYPE_MONSTER, Vector3(0, 0, 0));
        // Index 3 of baseScores is Intelligence. At 8 the 2.0 for class levels is dropped, which
        // leaves 20 for the level and 20 for a distance of 600.
        scorer.baseScores[3] = c.scorerIntelligence;
        TestActor& candidate = rules.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(c.distance, 0, 0));
        candidate.level = 2;
        candidate.classLevels[4] = 4;
        // A level in class 7 makes the candidate the unarmed fighter of the table, which adds 200:
        // 122 becomes 322.
        if (c.unarmedFighter) candidate.classLevels[7] = 1;
        candidate.SetHitPoints(c.candidateHitPoints);
        // The 7 has no effect on the result, because the call below uses weight 11.
        ScriptedDice dice({ScriptedDice::Face(7)});
        EXPECT_NEAR(scorer.ScoreTarget(11, candidate), c.expected, 0.01f);
    }
}

// A repeated score for the same candidate replaces the cached one only when it lies nearer the
// unrolled base, and the call returns the cached value rather than the fresh roll. This lets
// repeated scoring settle towards the base instead of jumping about.
TEST(CBrelActorPlanningTest, TheCacheTakesOnlyAScoreCloserToTheBase) {
    rulestest::RulesWorld rules;
    TestActor& scorer = rules.Add(THING_TYPE_MONSTER, Vector3(0, 0, 0));
    TestActor& candidate = rules.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(50, 0, 0));
    candidate.level = 3;
    candidate.classLevels[3] = 2;
    candidate.classLevels[2] = 7;
    // Base 131.6: a 1 gives 190.82, a 20 65.8, a 12 118.44.
    ScriptedDice dice({ScriptedDice::Face(1), ScriptedDice::Face(20), ScriptedDice::Face(12), ScriptedDice::Face(1)});
    EXPECT_NEAR(scorer.ScoreTarget(1, candidate), 190.82f, 0.01f);
    EXPECT_EQ(scorer.scoreCacheCount, 1);
    // The distances from 131.6 are 59.22 for the cached 190.82 and 65.8 for the new 65.8, so the
    // cached score stays.
    EXPECT_NEAR(scorer.ScoreTarget(1, candidate), 190.82f, 0.01f) << "65.8 lies farther from the base";
    // 118.44 is only 13.16 away and takes the place of 190.82. The last roll, a 1, is 59.22 away
    // again and is refused.
    EXPECT_NEAR(scorer.ScoreTarget(1, candidate), 118.44f, 0.01f) << "118.44 lies closer";
    EXPECT_NEAR(scorer.ScoreTarget(1, candidate), 118.44f, 0.01f);
    EXPECT_EQ(scorer.scoreCacheCount, 1);
    // The entry is keyed by the candidate's id, and four scorings of one candidate still fill one
    // slot.
    EXPECT_EQ(scorer.scoreCache[0].thingId, static_cast<int32_t>(candidate.id));
}

// SetCachedScore follows another rule than ScoreTarget: any nonzero value overwrites, however far
// it lies from the old one, while 0 only ever creates an entry.
TEST(CBrelActorPlanningTest, SharedScoresKeepTheirValueAgainstZeroAndStopWhenTheCacheIsFull) {
    rulestest::RulesWorld rules;
    TestActor& actor = rules.Add(THING_TYPE_MONSTER);
    actor.SetCachedScore(7, 40.0f);
    actor.SetCachedScore(7, 0.0f);
    EXPECT_FLOAT_EQ(actor.scoreCache[0].score, 40.0f) << "0 does not overwrite";
    actor.SetCachedScore(7, 55.0f);
    EXPECT_FLOAT_EQ(actor.scoreCache[0].score, 55.0f);
    actor.SetCachedScore(8, 0.0f);
    EXPECT_EQ(actor.scoreCacheCount, 2) << "a missing entry is added, even with 0";
    // Offers 40 new ids on top of the two entries already held. Those beyond SCORE_CACHE_SIZE are
    // dropped, so the count stops at the limit.
    for (int32_t thing = 100; thing < 140; ++thing) actor.SetCachedScore(thing, 1.0f);
    EXPECT_EQ(actor.scoreCacheCount, CBrelActor::SCORE_CACHE_SIZE);

    // With the cache full a new candidate's score is given but not kept.
    TestActor& candidate = rules.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(2000, 0, 0));
    ScriptedDice dice({ScriptedDice::Face(1)});
    // At a distance of 2000 no closeness bonus applies, so 10 is left, and the roll does not
    // matter at weight 11. A full cache must not keep ScoreTarget from returning a proper score.
    EXPECT_NEAR(actor.ScoreTarget(11, candidate), 10.0f, 0.01f);
    EXPECT_EQ(actor.scoreCacheCount, CBrelActor::SCORE_CACHE_SIZE);
}

TEST(CBrelActorPlanningTest, AHurtActorFleesFadesOutAndIsRemoved) {
    testsupport::PathWorld world;
    world.State().gameMode = GAME_MODE_PLAY;
    ASSERT_TRUE(world.BuildLevel(testsupport::OpenGroundUnit()));
    testsupport::MessageTranscript transcript;
    // With true the two kinds of actor are foes. The tests that pass false rely on the scan
    // finding no target among them.
    TwoSides sides(true);
    TestActor* monster = AddRulesActor(world, THING_TYPE_MONSTER, Vector3(0, 0, 0));
    monster->movementRate = 10;
    monster->aiPreferences[3] = 3;
    monster->SetHitPoints(3);
    AddRulesActor(world, THING_TYPE_PLAYER_CHARACTER, Vector3(100, 0, 0));
    // Step 2 is the retreat stage. Setting it directly skips the start of the turn, so a single
    // PlanTurn call decides on the flight.
    monster->aiStep = 2;

    monster->PlanTurn(16.0f);
    // A successful retreat jumps straight to the finish at step 15, past healing, helping and the
    // target scan.
    EXPECT_EQ(monster->aiStep, 15);
    EXPECT_FLOAT_EQ(monster->aiTimer, 1.0f);
    // The remembered target is the threat's position, not the place the actor runs to; that one is
    // found only in the move message.
    EXPECT_EQ(monster->targetPosition, Vector3(100, 0, 0));
    const std::vector<TranscriptLine> moves = OfCode(transcript.Take(), GAMEMESSAGE_MOVE_TO);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].senderType, ADDRESS_THING);
    EXPECT_EQ(moves[0].recipientType, ADDRESS_GAME_MASTER);
    // Straight away from the threat by the movement rate x 24.
    EXPECT_EQ(moves[0].params[0], -240);
    EXPECT_EQ(moves[0].params[1], 0);
    EXPECT_EQ(moves[0].params[3], 0) << "walking";
    EXPECT_TRUE(moves[0].network);

    // The fade starts in the same call as the move, so the actor vanishes while it walks.
    // removeWhenFaded is what turns the end of the fade into a removal.
    EXPECT_EQ(monster->fadeActive, 1);
    EXPECT_EQ(monster->removeWhenFaded, 1);
    EXPECT_FLOAT_EQ(monster->fadeRate, 0.5f);
    EXPECT_FLOAT_EQ(monster->fadeTarget, 0.0f);
    // Stops as soon as the fade is complete; the limit of 25 steps makes a fade that never ends
    // fail the next check instead of hanging the test.
    for (int frame = 0; frame < 25 && monster->fadedOut == 0; ++frame) monster->Update(100.0f);
    EXPECT_EQ(monster->fadedOut, 1);
    const std::vector<TranscriptLine> texts = OfCode(transcript.Take(), GAMEMESSAGE_SHOW_TEXT);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().recipientType, ADDRESS_GAME);
}

// When a retreat is not wanted or not possible, step 2 must hand over to step 3 without leaving
// traces: no fade and no move message. A fade started before the path was known would remove an
// actor that never got away.
TEST(CBrelActorPlanningTest, ARetreatWithoutAPathGoesOnToTheHealingSpells) {
    struct Case {
        const char* name;
        bool walledIn;
        int32_t hitPoints;
    };
    const Case cases[] = {
        {"a wall behind the actor", true, 3},
        {"health above the threshold", false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::PathWorld world;
        world.State().gameMode = GAME_MODE_PLAY;
        forge::WmcDesc unit = testsupport::OpenGroundUnit();
        // The retreat would lead from x = 0 to x = -240, and the wall at x = -60 lies across it.
        // Only the first case builds the level from this unit; the second uses open ground, so
        // that health alone stops the retreat.
        forge::AddWallX(unit, -60.0f, -600.0f, 600.0f, 0.0f, 100.0f);
        ASSERT_TRUE(world.BuildLevel(c.walledIn ? unit : testsupport::OpenGroundUnit()));
        testsupport::MessageTranscript transcript;
        TwoSides sides(true);
        TestActor* monster = AddRulesActor(world, THING_TYPE_MONSTER, Vector3(0, 0, 0));
        monster->movementRate = 10;
        monster->aiPreferences[3] = 3;
        monster->SetHitPoints(c.hitPoints);
        AddRulesActor(world, THING_TYPE_PLAYER_CHARACTER, Vector3(100, 0, 0));
        monster->aiStep = 2;
        monster->PlanTurn(16.0f);
        EXPECT_EQ(monster->aiStep, 3);
        EXPECT_EQ(monster->fadeActive, 0);
        EXPECT_TRUE(OfCode(transcript.Take(), GAMEMESSAGE_MOVE_TO).empty());
    }
}

// With Intelligence 5 distance decides, whatever the scores and the order in which the foes were
// added. With 10 the score decides: the near foe gets 10 + 30 = 40, the far one of level 10 gets
// 100 + 30 = 130.
TEST(CBrelActorPlanningTest, ADullActorKeepsToTheNearestFoe) {
    struct Case {
        const char* name;
        int32_t intelligence;
        bool nearFirst;
        bool choosesNear;
    };
    const Case cases[] = {
        {"dull, the near foe met first", 5, true, true},
        {"dull, the far foe met first", 5, false, true},
        {"clever, the stronger far foe wins", 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::PathWorld world;
        world.State().gameMode = GAME_MODE_PLAY;
        ASSERT_TRUE(world.BuildLevel(testsupport::OpenGroundUnit()));
        testsupport::MessageTranscript transcript;
        TwoSides sides(true);
        TestActor* monster = AddRulesActor(world, THING_TYPE_MONSTER, Vector3(0, 0, 0));
        monster->baseScores[3] = c.intelligence;
        // 11 is the weight at which a roll leaves a score at its base. No dice are scripted here,
        // so the outcome must not hang on one.
        monster->aiPreferences[0] = 11;
        TestActor* near = nullptr;
        TestActor* far = nullptr;
        if (c.nearFirst) near = AddRulesActor(world, THING_TYPE_PLAYER_CHARACTER, Vector3(150, 0, 0), 1);
        far = AddRulesActor(world, THING_TYPE_PLAYER_CHARACTER, Vector3(400, 0, 0), 10);
        if (!c.nearFirst) near = AddRulesActor(world, THING_TYPE_PLAYER_CHARACTER, Vector3(150, 0, 0), 1);
        StartAiTurn(transcript, *monster);
        monster->aiStep = 6;
        bool done = false;
        // ScanTargets may need several calls and returns true once it has settled. The limit of 10
        // turns a scan that never settles into a failed assertion.
        for (int call = 0; call < 10 && !done; ++call) done = monster->ScanTargets(4, 0);
        ASSERT_TRUE(done);
        // With a foe found, the scan moves on to step 7; a chosen door leads to step 9 instead.
        EXPECT_EQ(monster->aiStep, 7);
        const TestActor* chosen = c.choosesNear ? near : far;
        EXPECT_EQ(monster->targetId, static_cast<int32_t>(chosen->id));
        Vector3 at;
        chosen->GetPosition(at);
        EXPECT_EQ(monster->targetPosition, at);
        // The planned walk ends at the foe's side.
        EXPECT_GT(monster->targetDistance, 0.0f);
        // The actor stands at the origin and the foes on the x axis, so at.x is the straight
        // distance between them. A walk that ends beside the foe has to be shorter.
        EXPECT_LT(monster->targetDistance, at.x);
    }
}

TEST(CBrelActorPlanningTest, TheDoorScanMinimisesTheWalkToTheDoorAndOnToTheParty) {
    testsupport::PathWorld world;
    world.State().gameMode = GAME_MODE_PLAY;
    ASSERT_TRUE(world.BuildLevel(testsupport::OpenGroundUnit()));
    world.World().GetLevel().outdoorFlag = 1;
    CGameMaster master;
    world.State().gameMaster = &master;
    testsupport::MessageTranscript transcript;
    // No foes, so the target pass comes up empty and the scan turns to the doors.
    TwoSides sides(false);
    TestActor* monster = AddRulesActor(world, THING_TYPE_MONSTER, Vector3(0, 0, 0));
    TestActor* member = AddRulesActor(world, THING_TYPE_PLAYER_CHARACTER, Vector3(0, 500, 0));
    // The door scan measures its second leg to the party, so the member must belong to the game
    // master's party and not merely stand in the level.
    ASSERT_TRUE(master.GetParty().AddPartyMember(static_cast<int32_t>(member->id)));
    const auto addDoor = [&](const Vector3& at, bool open) {
        auto door = std::make_unique<CObstructionItem>();
        door->modelId = 70;
        if (open) door->state = cItem::STATE_ACTIVE;
        return world.Add(std::move(door), THING_TYPE_INTERACTIVE_ITEM, at, 16.0f);
    };
    // Nearer in a straight line, but 200 + 700 lies beyond 300 + 583.1.
    addDoor(Vector3(0, -200, 0), false);
    CObstructionItem* best = addDoor(Vector3(300, 0, 0), false);
    // Open and within 108: not looked at, though 50 + 450 would win.
    addDoor(Vector3(0, 50, 0), true);

    StartAiTurn(transcript, *monster);
    monster->aiStep = 6;
    bool done = false;
    for (int call = 0; call < 10 && !done; ++call) done = monster->ScanTargets(4, 0);
    ASSERT_TRUE(done);
    EXPECT_EQ(monster->targetId, static_cast<int32_t>(best->id));
    EXPECT_EQ(monster->targetPosition, Vector3(300, 0, 0));
    // The first leg is 300 and the second runs from (300, 0) to (0, 500), which is 583.1; the kept
    // value is the sum of both.
    EXPECT_NEAR(monster->doorBestDistance, 883.1f, 0.1f);
    EXPECT_EQ(monster->pendingAction, 7) << "a closed door is opened";
    EXPECT_EQ(monster->aiStep, 9);
    EXPECT_EQ(monster->plannedActionRange, 9);
    // The state holds a plain pointer to the local master, which is destroyed before the world
    // because it was declared later. Clearing it keeps the world from being left with a dangling
    // pointer.
    world.State().gameMaster = nullptr;
}

TEST(CBrelActorPlanningTest, NoTargetAndNoDoorEndTheTurnThroughTheFinishAfterASecond) {
    testsupport::SteppingClock clock(0, 5000);
    testsupport::PathWorld world;
    world.State().gameMode = GAME_MODE_PLAY;
    world.State().combatState = COMBAT_STATE_COMBAT;
    ASSERT_TRUE(world.BuildLevel(testsupport::OpenGroundUnit()));
    testsupport::MessageTranscript transcript;
    TwoSides sides(false);
    TestActor* monster = AddRulesActor(world, THING_TYPE_MONSTER, Vector3(0, 0, 0));
    // Publishes the stepping clock's time before the turn starts, so that the turn's start and its
    // later frames are measured on the same clock.
    StampSystemTime();
    StartAiTurn(transcript, *monster);
    ASSERT_EQ(monster->aiStep, 1);

    std::vector<int> steps;
    int frames = 0;
    while (monster->aiStep != 0 && frames < 100) {
        // Notes the step before PlanTurn changes it, so the list shows the stage in which each
        // frame began.
        steps.push_back(monster->aiStep);
        monster->PlanTurn(100.0f);
        // The time passed to PlanTurn and the system time have to advance together, 100 for each
        // frame, and the new time counts only once it is stamped.
        clock.Sleep(100);
        StampSystemTime();
        ++frames;
    }
    ASSERT_EQ(monster->aiStep, 0);
    // Casts, retreat, healing, helping, range, the scan (its pass, then the
    // door scan), the approach choice and the finish.
    const std::vector<int> expected{1, 2, 3, 4, 5, 6, 6, 16};
    ASSERT_GE(steps.size(), expected.size());
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + static_cast<long>(expected.size())), expected);
    // The eight planning frames cover just 800 of the 1000 the turn must last. The remaining
    // frames wait in step 15, which gives 10 to 12 frames in all.
    for (size_t n = expected.size(); n < steps.size(); ++n) EXPECT_EQ(steps[n], 15);
    EXPECT_GE(frames * 100, 1000) << "the turn lasts at least a second";
    EXPECT_LE(frames * 100, 1200);
    const std::vector<TranscriptLine> status = OfCode(transcript.Take(), GAMEMESSAGE_ACTOR_STATUS);
    // The one status message left is the actor's own report to the game master that its turn is
    // over. A second one would mean that the finish ran twice.
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].recipientType, ADDRESS_GAME_MASTER);
}

// Both foes stand within 108, so the scores are 50 + 100 = 150 and 10 + 100 = 110 and the stronger
// one would normally win. The pending selection is the same in both cases; only multiTargetCast
// makes the scan pass over foes already listed there.
TEST(CBrelActorPlanningTest, AMultiTargetSpellPassesATargetAlreadyChosen) {
    struct Case {
        const char* name;
        uint8_t multiTargetCast;
        bool choosesStronger;
    };
    const Case cases[] = {
        {"a single cast takes the stronger foe", 0, true},
        {"the next target of a spread is another foe", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::PathWorld world;
        world.State().gameMode = GAME_MODE_PLAY;
        ASSERT_TRUE(world.BuildLevel(testsupport::OpenGroundUnit()));
        CGameMaster master;
        master.world = &world.World();
        world.State().gameMaster = &master;
        testsupport::MessageTranscript transcript;
        TwoSides sides(true);
        TestActor* monster = AddRulesActor(world, THING_TYPE_MONSTER, Vector3(0, 0, 0));
        monster->aiPreferences[0] = 11;
        TestActor* stronger = AddRulesActor(world, THING_TYPE_PLAYER_CHARACTER, Vector3(50, 0, 0), 5);
        TestActor* weaker = AddRulesActor(world, THING_TYPE_PLAYER_CHARACTER, Vector3(100, 0, 0), 1);
        StartAiTurn(transcript, *monster);
        // Arcane spell 10 spreads over several targets (a spread whose first
        // byte is 0); the stronger foe is its first.
        monster->aiStep = 6;
        monster->pendingAction = 4;
        monster->pendingActionArg = 10;
        monster->multiTargetCast = c.multiTargetCast;
        // The selection is filled in to match the actor's own plan: the same caster, and the same
        // spell 10 as in pendingActionArg. Its count of 1 says that only the first target slot is
        // in use.
        master.pendingCaster = static_cast<int32_t>(monster->id);
        master.pendingSpell = 10;
        master.pendingKind = 3;
        master.pendingTargets[0] = static_cast<int32_t>(stronger->id);
        master.pendingTargetCount = 1;
        master.pendingTargetLimit = 4;
        bool done = false;
        for (int call = 0; call < 10 && !done; ++call) done = monster->ScanTargets(4, 0);
        ASSERT_TRUE(done);
        const TestActor* chosen = c.choosesStronger ? stronger : weaker;
        EXPECT_EQ(monster->targetId, static_cast<int32_t>(chosen->id));
        world.State().gameMaster = nullptr;
    }
}

// Step 15 returns to the scan at step 6 only if four things hold together: multiTargetCast is set,
// multiTargetDone is clear, an action is pending, and fewer targets are chosen than the limit
// allows. Each later case breaks exactly one of them; 4 chosen of 4 already counts as full.
TEST(CBrelActorPlanningTest, TheFinishGoesOnToTheNextTargetWhileTheSelectionHasRoom) {
    struct Case {
        const char* name;
        uint8_t multiTargetCast;
        uint8_t multiTargetDone;
        int32_t pendingAction;
        int32_t chosen;
        bool scansAgain;
    };
    const Case cases[] = {
        {"room for another target", 1, 0, 4, 1, true},
        {"the selection is full", 1, 0, 4, 4, false},
        {"no foe was left", 1, 1, 4, 1, false},
        {"no spell with several targets", 0, 0, 4, 1, false},
        {"no action chosen", 1, 0, -1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rulestest::RulesWorld rules;
        rules.game.state.combatState = COMBAT_STATE_COMBAT;
        TestActor& actor = rules.Add(THING_TYPE_MONSTER);
        actor.aiStep = 15;
        actor.multiTargetCast = c.multiTargetCast;
        actor.multiTargetDone = c.multiTargetDone;
        actor.pendingAction = c.pendingAction;
        // Leaves the scan state as a finished scan would, so that the reset can be seen. A best
        // score of 40 carried over could keep a weaker foe from being chosen as the next target.
        actor.scanFirstPass = 0;
        actor.scanBestScore = 40.0f;
        rules.master.pendingTargetCount = c.chosen;
        rules.master.pendingTargetLimit = 4;
        actor.PlanTurn(16.0f);
        // Where no further scan is due, only the return to step 6 is ruled out; which step the
        // actor is in then is left open.
        EXPECT_EQ(actor.aiStep == 6, c.scansAgain);
        if (c.scansAgain) {
            EXPECT_EQ(actor.scanFirstPass, 1) << "the scan starts afresh";
            EXPECT_EQ(actor.scanBestScore, 0.0f);
        }
    }
}
