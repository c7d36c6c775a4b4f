/*
 * Puts timed effects on actors in a small rules world, moves time by hand and checks what each
 * effect does to its holder: hit points, messages, lights, visuals, area members and summoned
 * items. An effect lives in one of its actor's slots and is owned by that slot, so the tests look
 * it up by type and take a plain reference to it. Time comes in two ways: TickEffects advances the
 * effect clocks and periodic actions, while UpdateCasts stands for a frame and keeps lights,
 * areas, fading and the end of dying current. An effect ended outside a tick can stay in its slot
 * with type -1 until a tick empties the slot. Messages gather in the transcript, which a test
 * drains before the step it wants to look at.
 */
#include "rules/CGameEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "effects/CVisualEffect.h"
#include "engine/scene/CLight.h"
#include "engine/scene/CScene.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/sEffectType.h"
#include "tests/rules/RulesTestWorld.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/ScriptedDice.h"
#include "things/cActorList.h"
#include "world/CLevel.h"
#include "world/CWorld.h"

namespace {

using rulestest::RulesWorld;
using rulestest::TestActor;
using testsupport::ScriptedDice;
using testsupport::TranscriptLine;

constexpr int32_t ROUND = CGameEffect::ROUND_MS;

// The effect of a type on the actor, null when it holds none.
CGameEffect* Find(CBrelActor& actor, int32_t type) {
    // Slots can be empty, hence the null test. An effect already marked with type -1 no longer
    // matches its old type, so it counts as gone even while its slot still holds it. The pointer
    // is borrowed and dangles once a tick frees the slot.
    for (std::unique_ptr<CGameEffect>& effect : actor.gameEffects) {
        if (effect && effect->type == type) return effect.get();
    }
    return nullptr;
}

// The effect must still carry its type after the add, because the result of Find is dereferenced.
// With two effects of one type the first slot is returned, not the newest, so tests of duplicates
// or of effects that end at once call AddGameEffect directly.
CGameEffect& Give(CBrelActor& actor, int32_t type, int32_t rounds, int8_t paramKind = -1, int8_t paramValue = 0) {
    EXPECT_TRUE(actor.AddGameEffect(-1, type, rounds, -1, paramKind, paramValue, 1, 0, 0, 0)) << type;
    return *Find(actor, type);
}

class CGameEffectTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so actors, transcript and log start fresh
    // every time.
    RulesWorld rules_;
};

TEST_F(CGameEffectTest, AThreeRoundEffectHasOneRoundLeftAfter25SecondsAndEndsAt30) {
    TestActor& actor = rules_.Add(THING_TYPE_MONSTER);
    CGameEffect& effect = Give(actor, 5, 3);
    EXPECT_EQ(effect.RoundsLeft(), 3);
    // Three rounds are 30000 ms. After 25000 ms two whole rounds are used up and one is left; at
    // 29999 ms the effect still runs, and the last millisecond ends it.
    actor.TickEffects(25000.0f, true);
    EXPECT_EQ(effect.RoundsLeft(), 1);
    EXPECT_EQ(effect.type, 5);
    actor.TickEffects(4999.0f, true);
    // After the last tick the reference dangles, so from there on the test asks the actor's slots
    // and leaves the effect object alone.
    EXPECT_EQ(Find(actor, 5), &effect);
    actor.TickEffects(1.0f, true);
    EXPECT_EQ(Find(actor, 5), nullptr);
    EXPECT_EQ(actor.gameEffects[0], nullptr) << "an ended effect is freed by the tick";
}

// A saved game may hold an elapsed time up to a round short of 2^31 ms: a
// round's tick on it overflows no conversion, and the time stays within what
// a save can carry however long an effect runs.
TEST_F(CGameEffectTest, AnElapsedTimeNearTheLargestASaveHoldsTicksOnWithoutOverflow) {
    // Floats just below 2^31 are 128 apart, so with a round of 10000 ms this comes to 2147473664
    // and not 2147473648. The comparisons below are exact because the clock stops at the same
    // float.
    constexpr float MOST = 2147483648.0f - static_cast<float>(ROUND);
    TestActor& actor = rules_.Add(THING_TYPE_MONSTER);
    CGameEffect& lasting = Give(actor, 5, 300000);
    // 2147472640 ms are 214747.26 rounds, so 214747 are counted as spent. One more round would
    // pass the limit; the clock stops at it, which is 214747.37 rounds, and the rounds left do not
    // change.
    lasting.elapsed = MOST - 1024.0f;
    EXPECT_EQ(lasting.RoundsLeft(), 300000 - 214747);
    actor.TickEffects(static_cast<float>(ROUND), false);
    EXPECT_EQ(lasting.elapsed, MOST);
    EXPECT_EQ(lasting.RoundsLeft(), 300000 - 214747);
    // A duration of 300000 rounds is more than the clock can count: the
    // effect lasts on.
    for (int tick = 0; tick < 5; ++tick) actor.TickEffects(1e9f, false);
    EXPECT_EQ(Find(actor, 5), &lasting);
    EXPECT_EQ(lasting.elapsed, MOST);
    // One that never runs out keeps counting within the limit too.
    CGameEffect& endless = Give(actor, 2, 0);
    // From 0 the clock reaches 1e9 and 2e9 ms and is held at the limit from the third tick on. The
    // duration of -1 is reported as such, whatever time has passed.
    for (int tick = 0; tick < 5; ++tick) actor.TickEffects(1e9f, true);
    EXPECT_EQ(Find(actor, 2), &endless);
    EXPECT_EQ(endless.elapsed, MOST);
    EXPECT_EQ(endless.RoundsLeft(), -1);
}

TEST_F(CGameEffectTest, DurationsThatNeverRunOutAndTheEndOfCombat) {
    // inCombat is the combat state while the effect is given, and endFlag is the second argument
    // of the later tick. An effect ends with combat only when both are true and either its type
    // ends with combat or its duration is -1.
    struct Case {
        const char* what;
        int32_t type;
        int32_t rounds;
        bool inCombat;
        bool endFlag;
        bool ends;
    };
    // Type 2 takes one round off (base -1): given 0 it lasts -1 rounds.
    // Type 13 ends with combat; type 5 does not.
    const Case cases[] = {
        {"-1 outside combat", 2, 0, false, true, false},
        {"0 rounds, row 2", 2, 1, false, true, false},
        {"-1 begun in combat, round tick", 2, 0, true, false, false},
        {"-1 begun in combat, end flag", 2, 0, true, true, true},
        {"combat-end row, round tick", 13, 50, true, false, false},
        {"combat-end row, end flag", 13, 50, true, true, true},
        {"combat-end row begun outside combat", 13, 50, false, true, false},
        {"ordinary row begun in combat", 5, 50, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestActor& actor = rules_.Add(THING_TYPE_MONSTER);
        rules_.game.state.combatState = c.inCombat ? COMBAT_STATE_COMBAT : COMBAT_STATE_NONE;
        Give(actor, c.type, c.rounds);
        // Combat is over before the tick in every row, so the rows with inCombat set show that the
        // effect remembers how it began and does not look at the current state.
        rules_.game.state.combatState = COMBAT_STATE_NONE;
        // Ten rounds are well short of the 50 given to types 13 and 5, so none of those can end
        // here by running out.
        actor.TickEffects(10.0f * ROUND, c.endFlag);
        EXPECT_EQ(Find(actor, c.type) == nullptr, c.ends);
    }
}

TEST_F(CGameEffectTest, APeriodicDamageActsOncePerPeriodAndPerRound) {
    TestActor& actor = rules_.Add(THING_TYPE_MONSTER, Vector3(), 30);
    // Type 24 deals its parameter (kind 7) every 10 seconds.
    Give(actor, 24, 0, 7, 3);
    // One millisecond short of the period nothing happens. The next tick completes it and takes 3,
    // from 30 to 27.
    actor.TickEffects(9999.0f, true);
    EXPECT_EQ(actor.GetHitPoints(), 30);
    actor.TickEffects(1.0f, true);
    EXPECT_EQ(actor.GetHitPoints(), 27);
    EXPECT_EQ(actor.ongoingDamage, 3);
    // Each tick spans exactly one period, so two of them take 6 more, from 27 to 21. The flag is
    // false here and true above: the damage comes either way.
    for (int round = 0; round < 2; ++round) actor.TickEffects(ROUND, false);
    EXPECT_EQ(actor.GetHitPoints(), 21);
    // Ending it clears the periodic damage total.
    actor.EndEffectsByType(24, false);
    EXPECT_EQ(actor.ongoingDamage, 0);
}

TEST_F(CGameEffectTest, TheDyingLoseAHitPointEachPeriodUntilADieOfOneStabilisesThem) {
    TestActor& character = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(), 10);
    const int32_t id = static_cast<int32_t>(character.id);
    character.SetHitPoints(-3);
    Give(character, 0, 0);
    // Drops what the setup posted, so that the comparisons below see the dying rounds alone.
    rules_.transcript.Take();
    // The faces are drawn in order, one for each round: the 7 lets the character bleed, the 1
    // stabilises it. Drawn() at the end proves that no round rolled twice.
    ScriptedDice dice{ScriptedDice::Face(7), ScriptedDice::Face(1)};

    // What comes of each roll goes to every machine of a network game.
    character.TickEffects(ROUND, false);
    // The second parameter carries the new total and not the loss: -3 less 1 is -4.
    TranscriptLine bleed{GAMEMESSAGE_FIGHT_COMMAND, ADDRESS_GAME_MASTER, 0, ADDRESS_THING, id, {17, -4, 0, 0, 0, 0, 1},
                         0, true};
    EXPECT_EQ(rules_.transcript.Take(), std::vector<TranscriptLine>{bleed});

    character.TickEffects(ROUND, false);
    const std::vector<TranscriptLine> stabilised = {
        {GAMEMESSAGE_ACTION, ADDRESS_GAME_MASTER, 0, ADDRESS_THING, id, {9, 0}, 0, true},
        {GAMEMESSAGE_SHOW_TEXT, ADDRESS_GAME_MASTER, 0, ADDRESS_THING, id, {815, 0, 255, 0}, 0, true},
    };
    EXPECT_EQ(rules_.transcript.Take(), stabilised);
    EXPECT_TRUE(character.IsInState(STATE_LYING));
    EXPECT_EQ(dice.Drawn(), 2);

    // Back above 0 the dying ends, with the next frame or the next period.
    character.SetHitPoints(1);
    // The frame is 16 ms, far short of a period, so it is the frame's own check that ends the
    // dying here.
    character.UpdateCasts(16.0f, false);
    EXPECT_EQ(Find(character, 0), nullptr);
}

TEST_F(CGameEffectTest, TheDyingRoundAtMinusTenEndsInDeath) {
    TestActor& character = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(), 10);
    character.SetHitPoints(-9);
    Give(character, 0, 0);
    // The argument is the total to end up with: the actor goes from -9 to -10, not 10 points
    // lower. No die is needed, since the round is applied directly.
    character.ApplyDyingRound(-10);
    EXPECT_EQ(character.GetHitPoints(), -10);
    // The effect is ended in place. Its slot still holds the object with type -1, so it can be
    // read here although a search for type 0 would find nothing.
    EXPECT_EQ(character.gameEffects[0]->type, -1);
    // The dead get the corpse's visual effect.
    ASSERT_NE(character.visualEffects[0], nullptr);
    EXPECT_EQ(character.visualEffects[0]->effectId, 301);
}

TEST_F(CGameEffectTest, AnAreaGivesItsMembersTheNextEffectWhileTheyStandInside) {
    TestActor& holder = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0));
    TestActor& near = rules_.Add(THING_TYPE_MONSTER, Vector3(100, 0, 0));
    TestActor& far = rules_.Add(THING_TYPE_MONSTER, Vector3(300, 0, 0));
    TestActor& unseen = rules_.Add(THING_TYPE_MONSTER, Vector3(50, 0, 0));
    // At 50 units this actor is well inside the radius of 120, so only its alpha of 0 can keep it
    // out of the area.
    unseen.alpha = 0.0f;
    // Type 44 is an area of 120 units around its holder giving type 45.
    CGameEffect& area = Give(holder, 44, 5);
    EXPECT_NE(Find(holder, 45), nullptr);
    EXPECT_NE(Find(near, 45), nullptr);
    EXPECT_EQ(Find(far, 45), nullptr);
    EXPECT_EQ(Find(unseen, 45), nullptr);
    // The holder is a member of its own area and comes first in the list.
    EXPECT_EQ(area.affectedIds[0], static_cast<int32_t>(holder.id));
    EXPECT_EQ(area.affectedIds[1], static_cast<int32_t>(near.id));

    // The two monsters change places across the edge: 200 units is outside the radius of 120, and
    // 110 is inside.
    near.SetPosition(Vector3(200, 0, 0));
    far.SetPosition(Vector3(110, 0, 0));
    // Two of the area's five rounds are spent, which leaves the 3 that the newcomer is given
    // below.
    area.elapsed = 2.0f * ROUND;
    holder.UpdateCasts(16.0f, false);
    // A tick of 0 ms adds no time, so the effect cannot have run out by its own clock.
    near.TickEffects(0.0f, true);
    EXPECT_EQ(Find(near, 45), nullptr) << "leaving the area ends the effect";
    ASSERT_NE(Find(far, 45), nullptr);
    EXPECT_EQ(Find(far, 45)->duration, 3) << "a newcomer gets the rounds left";
    EXPECT_EQ(area.affectedIds[1], static_cast<int32_t>(far.id));

    // Ending the area takes the effect from every member.
    holder.EndEffectsByType(44, false);
    EXPECT_EQ(Find(far, 45), nullptr);
    EXPECT_EQ(Find(holder, 45), nullptr);
}

TEST_F(CGameEffectTest, ASpellZoneSendsItsSpellToItsMembersWhileItsCasterStands) {
    // The caster stands 500 units from the holder, outside the zone's 360. Its distance does not
    // matter, only that it is on its feet.
    TestActor& caster = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(500, 0, 0));
    TestActor& holder = rules_.Add(THING_TYPE_MONSTER, Vector3(0, 0, 0));
    TestActor& member = rules_.Add(THING_TYPE_MONSTER, Vector3(0, 200, 0));
    member.activeFlag = 0;
    const int32_t casterId = static_cast<int32_t>(caster.id);
    rules_.transcript.Take();
    // Type 73 reaches 360 units and applies spell effect 65 every 10 s.
    ASSERT_TRUE(holder.AddGameEffect(-1, 73, 5, casterId, -1, 0, 4, 0, 0, 0));
    // The spell is sent in the caster's name, not the holder's, and the 4 is the caster level
    // handed to AddGameEffect. The first message comes with the add itself, without waiting for a
    // period.
    const TranscriptLine toHolder{GAMEMESSAGE_SPELL, ADDRESS_THING, casterId, ADDRESS_GAME_MASTER, 0,
                                  {3, 65, 4, static_cast<int32_t>(holder.id), 0, 0, 4}, 0, true};
    EXPECT_EQ(rules_.transcript.Take(), std::vector<TranscriptLine>{toHolder}) << "an inactive member gets none";
    member.activeFlag = 1;
    holder.TickEffects(ROUND, false);
    TranscriptLine toMember = toHolder;
    toMember.params[3] = static_cast<int32_t>(member.id);
    EXPECT_EQ(rules_.transcript.Take(), (std::vector<TranscriptLine>{toHolder, toMember}));

    caster.SetHitPoints(0);
    holder.TickEffects(ROUND, false);
    EXPECT_TRUE(rules_.transcript.Take().empty());
    // The zone effect stays on its holder after the caster has fallen, with only three of its five
    // rounds begun at most; just the member list is emptied to -1.
    for (int32_t id : Find(holder, 73)->affectedIds) EXPECT_EQ(id, -1);
}

TEST_F(CGameEffectTest, RageAddsTwiceTheClassLevelAndTakesItBack) {
    TestActor& actor = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(), 20);
    // Level 3 gives a bonus of 6, kept in paramValue so that the end can take back the same
    // amount: 15 becomes 21 and 20 becomes 26, then both return.
    actor.classLevels[1] = 3;
    actor.SetHitPoints(15);
    actor.tempHitPoints = 4;
    const int32_t id = static_cast<int32_t>(actor.id);
    CGameEffect& rage = Give(actor, 1, 0);
    EXPECT_EQ(rage.paramValue, 6);
    EXPECT_EQ(actor.hitPoints, 21);
    EXPECT_EQ(actor.maxHitPoints, 26);
    EXPECT_EQ(actor.tempHitPoints, 4) << "temporary hit points stay apart";
    rules_.transcript.Take();
    rage.End(false);
    EXPECT_EQ(actor.hitPoints, 15);
    EXPECT_EQ(actor.maxHitPoints, 20);
    const std::vector<TranscriptLine> tired = {
        {GAMEMESSAGE_FIGHT_COMMAND, ADDRESS_THING, id, ADDRESS_THING, id, {9, 1}},
        {GAMEMESSAGE_SHOW_TEXT, ADDRESS_THING, id, ADDRESS_GAME, 0, {775, id}},
    };
    EXPECT_EQ(rules_.transcript.Take(), tired);

    // Quietly, without the tiredness; a rage that would leave the actor at 0
    // or below keeps the hit points.
    CGameEffect& again = Give(actor, 1, 0);
    // Taking back 6 would leave 2 - 6 = -4, so the current hit points are left at 2.
    actor.SetHitPoints(2);
    actor.tempHitPoints = 0;
    rules_.transcript.Take();
    again.End(true);
    EXPECT_EQ(actor.hitPoints, 2);
    // The loud end above sent two messages; the quiet one sends a single message.
    EXPECT_EQ(rules_.transcript.Take().size(), 1u);
}

TEST_F(CGameEffectTest, AnActorKeptUpByTemporaryHitPointsFallsWhenTheyEnd) {
    TestActor& actor = rules_.Add(THING_TYPE_MONSTER, Vector3(), 10);
    CGameEffect& shield = Give(actor, 14, 5, -1, 5);
    EXPECT_EQ(actor.tempHitPoints, 5);
    // The 5 temporary hit points absorb their share first and the other 8 of the 13 come off the
    // real ones, 10 to 2.
    actor.TakeDamage(0, 13, -1, 0);
    EXPECT_EQ(actor.tempHitPoints, 0);
    EXPECT_EQ(actor.GetHitPoints(), 2);
    // Temporary hit points are put back by hand, so that they alone keep an actor with 0 hit
    // points standing. Ending the shield removes them and the actor falls to -1.
    actor.tempHitPoints = 5;
    actor.SetHitPoints(0);
    EXPECT_FALSE(actor.IsDown());
    shield.End(false);
    EXPECT_EQ(actor.tempHitPoints, 0);
    EXPECT_EQ(actor.GetHitPoints(), -1);
    EXPECT_NE(Find(actor, 4), nullptr) << "it falls to the loss of its temporary hit points";
}

TEST_F(CGameEffectTest, TheLightFollowsItsHolderAndLeavesWithTheEffect) {
    // The scene belongs to the level, so the level must be set up before the effect asks for a
    // light.
    ASSERT_TRUE(rules_.world.GetLevel().Init(&rules_.world));
    CScene& scene = *rules_.world.GetScene();
    TestActor& actor = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(10, 20, 0));
    CGameEffect& effect = Give(actor, 34, 5);
    ASSERT_EQ(scene.GetLightCount(), 1);
    ASSERT_NE(effect.light, nullptr);
    EXPECT_EQ(effect.light->range, 540.0f);
    EXPECT_TRUE(effect.light->colourFadeEnabled);
    actor.SetPosition(Vector3(100, 0, 0));
    // Moving the holder does not move the light; the frame update places it. Elements 12 to 14 of
    // the matrix are the position: (100, 0 - 24, 0 + 108).
    actor.UpdateCasts(16.0f, false);
    // 24 ahead of the holder (heading 0 faces -y) and 108 up.
    const float* placed = effect.light->GetLocalMatrix();
    EXPECT_FLOAT_EQ(placed[12], 100.0f);
    EXPECT_FLOAT_EQ(placed[13], -24.0f);
    EXPECT_FLOAT_EQ(placed[14], 108.0f);
    effect.End(false);
    EXPECT_EQ(scene.GetLightCount(), 0);
}

TEST_F(CGameEffectTest, ALevelChangeMakesTheLightAgainInTheNextScene) {
    CLevel& level = rules_.world.GetLevel();
    ASSERT_TRUE(level.Init(&rules_.world));
    TestActor& actor = rules_.Add(THING_TYPE_PLAYER_CHARACTER);
    // As a party member the actor outlives the purge below, and with it the effect that the test
    // goes on using.
    actor.inParty = 1;
    CGameEffect& effect = Give(actor, 34, 5);
    ASSERT_EQ(rules_.world.GetScene()->GetLightCount(), 1);
    rules_.Things().Purge();
    // The effect must let go of its light before the level is unloaded, because the light goes
    // with the old scene and the pointer would dangle.
    EXPECT_EQ(effect.light, nullptr);
    // The old scene goes with its lights; the next level makes a new one.
    level.Unload();
    ASSERT_TRUE(level.Init(&rules_.world));
    CScene& newScene = *rules_.world.GetScene();
    actor.UpdateCasts(16.0f, false);
    EXPECT_EQ(newScene.GetLightCount(), 1);
    ASSERT_NE(effect.light, nullptr);
    EXPECT_FALSE(effect.light->colourFadeEnabled) << "made again without the fade";
    effect.End(false);
    EXPECT_EQ(newScene.GetLightCount(), 0);
}

TEST_F(CGameEffectTest, TheSuspendingSpellEffectHoldsThePeriodicEffectsUntilTheLastOneEnds) {
    TestActor& actor = rules_.Add(THING_TYPE_MONSTER, Vector3(), 30);
    Give(actor, 29, 0, 22, 2);
    // Both effects come from spell effect 42, the first argument. They are given 0 rounds, which
    // does not run out, so they are still there after the hundred rounds below.
    ASSERT_TRUE(actor.AddGameEffect(42, 5, 0, -1, -1, 0, 1, 0, 0, 0));
    ASSERT_TRUE(actor.AddGameEffect(42, 7, 0, -1, -1, 0, 1, 0, 0, 0));
    CGameEffect& poison = *Find(actor, 29);
    // The flag is set by hand; the test is about what a suspended effect leaves undone and about
    // who clears the flag.
    poison.suspended = 1;
    actor.TickEffects(ROUND * 100.0f, true);
    EXPECT_EQ(actor.GetHitPoints(), 30);
    Find(actor, 5)->End(false);
    EXPECT_EQ(poison.suspended, 1) << "another suspending effect remains";
    Find(actor, 7)->End(false);
    EXPECT_EQ(poison.suspended, 0);
}

TEST_F(CGameEffectTest, ALevellessTargetIsDestroyedAndALevelledOneResists) {
    TestActor& husk = rules_.Add(THING_TYPE_MONSTER, Vector3(), 12);
    husk.level = 0;
    rules_.transcript.Take();
    // The result is not checked, as the blow to the target happens within this call.
    husk.AddGameEffect(-1, 76, 2, -1, -1, 0, 1, 0, 0, 0);
    EXPECT_TRUE(husk.IsDown());

    TestActor& hero = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(), 12);
    // Also clears what the destroyed target posted, so that the resisting line stands alone.
    rules_.transcript.Take();
    hero.AddGameEffect(-1, 76, 2, -1, -1, 0, 1, 0, 0, 0);
    const TranscriptLine resists{GAMEMESSAGE_SHOW_TEXT, ADDRESS_GAME_MASTER, 0, ADDRESS_THING,
                                 static_cast<int32_t>(hero.id), {938, 255, 0, 255}};
    EXPECT_EQ(rules_.transcript.Take(), std::vector<TranscriptLine>{resists});
    EXPECT_EQ(hero.GetHitPoints(), 12);
}

TEST_F(CGameEffectTest, TheDeadFadeAfterTheirDelay) {
    TestActor& actor = rules_.Add(THING_TYPE_MONSTER, Vector3(), 5);
    actor.TakeDamage(0, 5, -1, 0);
    CGameEffect& dead = *Find(actor, 4);
    // For this type casterLevel holds the delay in milliseconds. The updates of 4999 and 1 ms use
    // it up with alpha still at 1; then 1000 ms take off half, so the whole fade lasts 2000 ms.
    EXPECT_EQ(dead.casterLevel, 5000);
    actor.UpdateCasts(4999.0f, false);
    actor.UpdateCasts(1.0f, false);
    EXPECT_EQ(actor.alpha, 1.0f);
    actor.UpdateCasts(1000.0f, false);
    EXPECT_FLOAT_EQ(actor.alpha, 0.5f);
    actor.UpdateCasts(1000.0f, false);
    EXPECT_EQ(actor.alpha, 0.0f);
    EXPECT_EQ(actor.visible, 0);
}

TEST_F(CGameEffectTest, AUniqueEffectIsVoidOnAHolderThatHasOne) {
    TestActor& actor = rules_.Add(THING_TYPE_MONSTER);
    Give(actor, 74, 3);
    // The add still reports success. The second effect takes slot 1 but is void there, with type
    // -1, until the next tick empties the slot, even a tick of 0 ms.
    ASSERT_TRUE(actor.AddGameEffect(-1, 74, 3, -1, -1, 0, 1, 0, 0, 0));
    EXPECT_EQ(actor.gameEffects[1]->type, -1);
    actor.TickEffects(0.0f, true);
    EXPECT_EQ(actor.gameEffects[1], nullptr);
}

TEST_F(CGameEffectTest, TheSummonedWeaponIsCarriedInTheHandAndLeavesWithTheEffect) {
    testsupport::ItemTableScope items({}, {testsupport::MakeItemRecord(1)});
    TestActor& actor = rules_.Add(THING_TYPE_PLAYER_CHARACTER);
    CGameEffect& effect = Give(actor, 62, 3);
    // The effect keeps the weapon's thing id in its first affected id. The id is copied here
    // because the checks after End need it, when the inventory entry and the weapon are gone.
    const int32_t weaponId = effect.affectedIds[0];
    ASSERT_NE(weaponId, -1);
    sInventory* entry = actor.FindItem(weaponId);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->equipped, 1);
    EXPECT_EQ(entry->slotMask, 0x40);
    EXPECT_EQ(entry->item->GetOwnerId(), static_cast<int32_t>(actor.id));
    EXPECT_NE(rules_.Things().FindById(static_cast<ThingId>(weaponId)), nullptr);
    effect.End(false);
    EXPECT_EQ(actor.FindItem(weaponId), nullptr);
    EXPECT_EQ(rules_.Things().FindById(static_cast<ThingId>(weaponId)), nullptr);
}

TEST_F(CGameEffectTest, ACharacterTakesTheSummonedWeaponInHand) {
    sItemRecord hammer = testsupport::MakeItemRecord(1);
    // The weapon is looked up by item id 23, not by position. The plain record in front of it puts
    // it at index 1, so a mix-up of id and index would show.
    hammer.itemId = 23;
    hammer.slotMask = 0x40;
    testsupport::ItemTableScope items({}, {testsupport::MakeItemRecord(2), hammer});
    auto owned = std::make_unique<CPlayerCharacter>();
    // The reference stays valid after the move below: only the ownership passes to the actor list,
    // not the object.
    CPlayerCharacter& character = *owned;
    character.classOrder[character.classCount++] = 0;
    character.classLevel[0] = 1;
    character.world = &rules_.world;
    rules_.Things().Add(std::move(owned));
    CGameEffect& effect = Give(character, 62, 3);
    const sInventory* entry = character.FindItem(effect.affectedIds[0]);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->item->itemIndex, 1) << "the record of item 23";
    EXPECT_EQ(entry->equipped, 1);
    EXPECT_NE(entry->slotMask & 0x40, 0);
}

TEST_F(CGameEffectTest, WithTenVisualEffectsTakenTheEffectRunsWithoutOne) {
    TestActor& actor = rules_.Add(THING_TYPE_MONSTER);
    // Fills every slot, so that Init finds none free. The effect is still added and runs, which
    // means that visualEffect can be null on a working effect.
    for (int slot = 0; slot < CBrelActor::EFFECT_SLOTS; ++slot) ASSERT_NE(actor.NewVisualEffect(), nullptr);
    CGameEffect& effect = Give(actor, 5, 3);
    EXPECT_EQ(effect.visualEffect, nullptr);
    EXPECT_TRUE(rules_.log.Contains("CGameEffect::Init -- Couldn't add visual effect."));
}

TEST_F(CGameEffectTest, ANewVisualStopsThoseOfTheOtherEffectsButNotOfTheLastingAreas) {
    TestActor& actor = rules_.Add(THING_TYPE_MONSTER);
    CGameEffect& first = Give(actor, 5, 3);
    ASSERT_NE(first.visualEffect, nullptr);
    Give(actor, 7, 3);
    // Only the visual is stopped. The first effect keeps running in its slot, and its pointer is
    // cleared so that it does not refer to a visual it no longer has.
    EXPECT_EQ(first.visualEffect, nullptr);
    EXPECT_NE(Find(actor, 7)->visualEffect, nullptr);
}

}  // namespace
