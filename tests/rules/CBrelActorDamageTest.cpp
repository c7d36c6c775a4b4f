/*
 * Checks how actors lose and regain hit points, fall, and take on or refuse timed effects. The
 * tests put actors into the fixture's RulesWorld, call damage, effect, ability and spell methods
 * on them directly, and then compare the actors' fields, the messages in the transcript and the
 * captured log lines. Taking the transcript also empties it, so a test that compares messages
 * first takes and drops what its setup posted. Monster tables, named characters and thing
 * relations are installed from outside the actors, so the tests that replace them put them back or
 * release them at the end.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NamedCharacterRecord.h"
#include "effects/CVisualEffect.h"
#include "rules/CBrelActor.h"
#include "rules/CGameEffect.h"
#include "rules/CMonster.h"
#include "rules/MonsterTables.h"
#include "rules/SpellTables.h"
#include "rules/sSpellCast.h"
#include "tests/rules/RulesTestWorld.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "things/cThingRelations.h"

namespace {

using rulestest::RulesWorld;
using rulestest::TestActor;
using testsupport::TranscriptLine;

// Slots may be empty, so each is tested before its type is read. The first match in slot order is
// returned; it stays owned by its slot and must not be used once that effect has ended.
CGameEffect* Find(CBrelActor& actor, int32_t type) {
    for (std::unique_ptr<CGameEffect>& effect : actor.gameEffects) {
        if (effect && effect->type == type) return effect.get();
    }
    return nullptr;
}

bool Holds(CBrelActor& actor, int32_t type) {
    const CGameEffect* effect = Find(actor, type);
    return effect != nullptr;
}

// The sum adds 0 or 1 per slot: an empty slot stops at the null test, and an effect whose type is
// -1 is not counted either.
int CountEffects(const CBrelActor& actor) {
    int count = 0;
    for (const std::unique_ptr<CGameEffect>& effect : actor.gameEffects) count += effect && effect->type != -1;
    return count;
}

class CBrelActorDamageTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so actors, log and transcript never carry
    // over from one test to the next.
    RulesWorld rules_;
};

// The game object's floating texts, recorded.
class RecordedTexts : public cThingRelations {
public:
    // The initializer runs before the body, so previous_ holds the relations that were installed
    // before this object. The destructor puts them back, which limits the recording to the scope
    // of the local variable in the test.
    RecordedTexts() : previous_(GetThingRelations()) { SetThingRelations(this); }
    ~RecordedTexts() override { SetThingRelations(previous_); }
    bool AreEnemies(int32_t, int32_t) const override { return false; }
    // Stored as a pair of text number and actor id, so a test can compare number, receiver and
    // order of the texts in one go.
    void ShowFloatingText(int32_t textNumber, int32_t actorId) override { shown.push_back({textNumber, actorId}); }

    std::vector<std::array<int32_t, 2>> shown;

private:
    cThingRelations* previous_;
};

// Eight points against five bring the caster down with three casts under way. The search has to
// pass over the released one and stop at the next, so cast 1 ends and cast 2 goes on.
TEST_F(CBrelActorDamageTest, AFallBreaksTheFirstCastStillOnItsWay) {
    RecordedTexts texts;
    TestActor& caster = rules_.Add(THING_TYPE_MONSTER, Vector3(), 5);
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(caster.StartSpellCast(1, CASTER_KIND_ARCANE, 1, -1, Vector3(40, 0, 0), -1, 0));
    }
    // Set by hand so that slot 0 is no longer eligible. Without it the broken cast would simply be
    // the one in the first slot, and the test could not show that released casts are skipped.
    caster.spellCasts[0]->state = sSpellCast::STATE_RELEASED;
    caster.TakeDamage(0, 8, -1, 0);
    EXPECT_FALSE(caster.spellCasts[0]->IsOver()) << "already released";
    EXPECT_TRUE(caster.spellCasts[1]->IsOver());
    EXPECT_FALSE(caster.spellCasts[2]->IsOver()) << "only one";
    const int32_t id = static_cast<int32_t>(caster.id);
    // Comparing the whole list also shows that text 299 appeared once, for the single broken cast.
    EXPECT_EQ(texts.shown, (std::vector<std::array<int32_t, 2>>{{299, id}}));
}

// Kind 1 is the non-lethal damage: it is added to subdualDamage and leaves both the temporary and
// the real hit points alone. Kinds 0 and 2 use up the temporary points first and take the rest
// from the hit points.
TEST_F(CBrelActorDamageTest, TemporaryHitPointsAbsorbFirstAndNonLethalDamageOnlyCounts) {
    struct Case {
        const char* what;
        int32_t kind;
        int32_t amount;
        int32_t temp;
        int32_t hitPoints;
        int32_t expectedTemp;
        int32_t expectedHitPoints;
        int32_t subdual;
        const char* logged;
    };
    // In the first row 5 points meet 3 temporary ones, so 2 are left and 10 falls to 8. The logged
    // remainder includes temporary points: in the second row 8 - 5 leaves 3, and 10 + 3 is logged
    // as 13. The non-lethal row logs 13 for the same reason, although nothing was lost.
    const Case cases[] = {
        {"absorbed in part", 0, 5, 3, 10, 0, 8, 0, "taking damage 2 and remaining hitpoints 8"},
        {"absorbed whole", 0, 5, 8, 10, 3, 10, 0, "taking damage 0 and remaining hitpoints 13"},
        {"unseen damage", 2, 4, 0, 10, 0, 6, 0, "taking damage 4 and remaining hitpoints 6"},
        {"non-lethal", 1, 5, 3, 10, 3, 10, 5, "taking damage 5 and remaining hitpoints 13"},
        {"no damage", 0, 0, 0, 10, 0, 10, 0, "taking damage 0 and remaining hitpoints 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestActor& actor = rules_.Add(THING_TYPE_MONSTER, Vector3(), 10);
        actor.name = "ogre";
        actor.tempHitPoints = c.temp;
        actor.SetHitPoints(c.hitPoints);
        // The cases share one log, and the actors share one name, so the lines of earlier cases
        // have to go before the expected text is looked for.
        rules_.log.Clear();
        // The result is true even when the temporary points absorb everything or the amount is 0;
        // it does not tell whether hit points were lost.
        EXPECT_TRUE(actor.TakeDamage(c.kind, c.amount, -1, 0));
        EXPECT_EQ(actor.tempHitPoints, c.expectedTemp);
        EXPECT_EQ(actor.hitPoints, c.expectedHitPoints);
        EXPECT_EQ(actor.subdualDamage, c.subdual);
        EXPECT_TRUE(rules_.log.Contains(std::string("player ogre ") + c.logged)) << rules_.log.Lines().size();
    }
}

// The two kinds of unharmed target differ in the result: an actor that is already down returns
// true and stays as it is, while one with figure type 33 returns false.
TEST_F(CBrelActorDamageTest, TheDownTakeNothingAndTheUntouchableTakeNoDamageAtAll) {
    TestActor& down = rules_.Add(THING_TYPE_MONSTER, Vector3(), 10);
    down.SetHitPoints(0);
    EXPECT_TRUE(down.TakeDamage(0, 6, -1, 0));
    EXPECT_EQ(down.hitPoints, 0);
    // Neither SetHitPoints(0) nor the blow that followed started an effect, so a fall is not
    // handled a second time for an actor already down.
    EXPECT_EQ(CountEffects(down), 0);

    TestActor& ghost = rules_.Add(THING_TYPE_CREATURE, Vector3(), 10);
    // The villager below has the same thing type without this figure type and gets true, so it is
    // the figure type that makes the call return false.
    ghost.figureTypeId = 33;
    EXPECT_FALSE(ghost.TakeDamage(0, 6, -1, 0));
    // Creatures keep their hit points.
    TestActor& villager = rules_.Add(THING_TYPE_CREATURE, Vector3(), 10);
    EXPECT_TRUE(villager.TakeDamage(0, 6, -1, 0));
    EXPECT_EQ(villager.hitPoints, 10);
}

// Both hits are small enough to leave the actor standing at 14 of 20. The second attacker stands
// in another direction, so an unchanged facing of 90 shows that the actor did not turn to it.
TEST_F(CBrelActorDamageTest, TheFirstAttackerIsRememberedAndFaced) {
    TestActor& actor = rules_.Add(THING_TYPE_MONSTER, Vector3(0, 0, 0), 20);
    TestActor& attacker = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(100, 0, 0));
    TestActor& second = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 100, 0));
    actor.TakeDamage(0, 3, static_cast<int32_t>(attacker.id), 0);
    EXPECT_EQ(actor.firstAttackerId, static_cast<int32_t>(attacker.id));
    EXPECT_FLOAT_EQ(actor.facing, 90.0f);
    EXPECT_TRUE(actor.IsInState(STATE_HIT));
    actor.TakeDamage(0, 3, static_cast<int32_t>(second.id), 0);
    EXPECT_EQ(actor.firstAttackerId, static_cast<int32_t>(attacker.id));
    EXPECT_FLOAT_EQ(actor.facing, 90.0f);
}

// Effect type 0 stands for dying and type 4 for dead. A player character that reaches 0 gets the
// first, a monster the second, and the character also leaves the group while the leader is the
// selected thing.
TEST_F(CBrelActorDamageTest, ACharacterBroughtDownIsDyingAndAMonsterIsDead) {
    TestActor& leader = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(), 10);
    TestActor& hero = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(), 10);
    const int32_t heroId = static_cast<int32_t>(hero.id);
    cGroup& group = rules_.world.GetGroup();
    group.SetLeader(static_cast<int32_t>(leader.id));
    group.AddFollower(heroId, Vector3(0, 50, 0));
    rules_.master.GetParty().AddPartyMember(static_cast<int32_t>(leader.id));
    rules_.master.GetParty().AddPartyMember(heroId);
    // Switched on by hand, so that the 0 expected after the fall is a real change.
    hero.pulseOn = 1;
    rules_.transcript.Take();

    // Exactly 10 of 10 points: reaching 0 is enough for the fall, it need not go below.
    hero.TakeDamage(0, 10, -1, 0);
    EXPECT_EQ(hero.GetHitPoints(), 0);
    EXPECT_TRUE(Holds(hero, 0)) << "dying, not dead";
    EXPECT_FALSE(Holds(hero, 4));
    EXPECT_TRUE(hero.IsInState(STATE_DEATH));
    EXPECT_EQ(hero.pulseOn, 0);
    EXPECT_FALSE(group.IsMember(heroId));
    EXPECT_EQ(rules_.Things().GetSelectedId(), static_cast<int32_t>(leader.id));
    const TranscriptLine status{GAMEMESSAGE_ACTOR_STATUS, ADDRESS_THING, heroId, ADDRESS_GAME_MASTER, 0, {}, 0, true};
    EXPECT_EQ(rules_.transcript.Take(), std::vector<TranscriptLine>{status}) << "the leader still stands";

    // The last one down outside combat loses the party.
    leader.TakeDamage(0, 12, -1, 0);
    // Same status message as for the hero, followed by a fight command from the game master to the
    // game. It is expected now because no party member is left standing; after the hero's fall the
    // status came alone.
    const std::vector<TranscriptLine> lost = {
        {GAMEMESSAGE_ACTOR_STATUS, ADDRESS_THING, static_cast<int32_t>(leader.id), ADDRESS_GAME_MASTER, 0, {}, 0,
         true},
        {GAMEMESSAGE_FIGHT_COMMAND, ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, 0, {2, 1}, 1000, true},
    };
    EXPECT_EQ(rules_.transcript.Take(), lost);

    TestActor& orc = rules_.Add(THING_TYPE_MONSTER, Vector3(), 3);
    orc.TakeDamage(0, 5, -1, 0);
    EXPECT_TRUE(Holds(orc, 4));
    EXPECT_FALSE(Holds(orc, 0));
    ASSERT_NE(orc.visualEffects[0], nullptr);
    EXPECT_EQ(orc.visualEffects[0]->effectId, 301) << "the corpse effect";
    TestActor& undead = rules_.Add(THING_TYPE_MONSTER, Vector3(), 3);
    // Same blow and same hit points as the orc, but with bit 26 of the type mask set no corpse
    // effect is started and the first visual effect slot stays empty.
    undead.typeMask = uint64_t{1} << 26;
    undead.TakeDamage(0, 5, -1, 0);
    EXPECT_EQ(undead.visualEffects[0], nullptr);
}

// The dead flag is set at death and not at the fall. The blow takes 10 of 10 points and leaves the
// flag at 0; the dying round of -10 then ends effect 0, sets the flag of the record with the
// hero's unique id and starts the corpse effect.
TEST_F(CBrelActorDamageTest, ACharacterDiesAtMinusTenAndItsNamedRecordIsMarked) {
    std::array<NamedCharacterRecord, NAMED_CHARACTER_COUNT> characters{};
    std::strcpy(characters[2].name, "rozuvi");
    SetNamedCharacters(characters.data());
    TestActor& hero = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(), 10);
    hero.SetUniqueId("rozuvi");
    hero.TakeDamage(0, 10, -1, 0);
    EXPECT_EQ(characters[2].deadFlag, 0);
    hero.ApplyDyingRound(-10);
    EXPECT_EQ(characters[2].deadFlag, 1);
    EXPECT_FALSE(Holds(hero, 0)) << "the dying ends in death";
    ASSERT_NE(hero.visualEffects[0], nullptr);
    EXPECT_EQ(hero.visualEffects[0]->effectId, 301);
    // The registered table is an array local to this test, so it is unregistered before the array
    // goes out of scope.
    SetNamedCharacters(nullptr);
}

// Monster 152 hands on the damage left after its temporary points, and each monster 154 takes the
// full amount: 30 - 2 = 28, so 20 falls to -8 for both. The amount is neither shared out nor
// reduced by the mother's own 20 points. Monster 7 is not touched.
TEST_F(CBrelActorDamageTest, TheBroodMotherPassesItsRemainingDamageToItsBrood) {
    sMonsterRecord mother;
    mother.monsterId = 152;
    sMonsterRecord brood;
    brood.monsterId = 154;
    sMonsterRecord other;
    other.monsterId = 7;
    InstallMonsterTables({mother, brood, other}, {{}, {}, {}}, {});
    std::vector<CMonster*> monsters;
    // The numbers are indexes into the three records just installed: one mother, two of the brood
    // and one unrelated monster.
    for (uint16_t record : {0, 1, 1, 2}) {
        auto monster = std::make_unique<CMonster>();
        monster->thingType = THING_TYPE_MONSTER;
        monster->recordIndex = record;
        monster->world = &rules_.world;
        monster->SetMaxHitPoints(20);
        monster->SetHitPoints(20);
        // The plain pointer is taken before the move below hands the monster to the actor list,
        // which owns it from then on.
        monsters.push_back(monster.get());
        rules_.Things().Add(std::move(monster));
    }
    monsters[0]->tempHitPoints = 2;
    monsters[0]->TakeDamage(0, 30, -1, 0);
    EXPECT_TRUE(monsters[0]->IsDown());
    EXPECT_EQ(monsters[1]->GetHitPoints(), 20 - 28);
    EXPECT_EQ(monsters[2]->GetHitPoints(), 20 - 28);
    EXPECT_EQ(monsters[3]->GetHitPoints(), 20);
    // The monsters name their records by index, so they are removed while the tables still exist.
    rules_.Things().Clear();
    ReleaseMonsterTables();
}

TEST_F(CBrelActorDamageTest, ExclusionRefusesTheNewEffectOrEndsTheActiveOne) {
    TestActor& actor = rules_.Add(THING_TYPE_MONSTER);
    const int32_t id = static_cast<int32_t>(actor.id);
    // Type 26 (changed sides) lists 30 among its excluded types.
    ASSERT_TRUE(actor.AddGameEffect(-1, 26, 3, -1, -1, 0, 1, 0, 0, 0));
    // Types 26 and 30 are added in both orders against the same table row. With 26 active, 30 is
    // accepted and 26 ends; with 30 active, 26 is refused below, and the actor is sent a text.
    ASSERT_TRUE(actor.AddGameEffect(-1, 30, 3, -1, -1, 0, 1, 0, 0, 0));
    EXPECT_FALSE(Holds(actor, 26)) << "an active effect whose row lists the new type ends";
    EXPECT_TRUE(Holds(actor, 30));
    rules_.transcript.Take();
    EXPECT_FALSE(actor.AddGameEffect(-1, 26, 3, -1, -1, 0, 1, 0, 0, 0));
    const TranscriptLine refusal{GAMEMESSAGE_SHOW_TEXT, ADDRESS_GAME_MASTER, 0, ADDRESS_THING, id, {145, 0, 255, 0}};
    EXPECT_EQ(rules_.transcript.Take(), std::vector<TranscriptLine>{refusal}) << "the name of the excluding effect";
    EXPECT_FALSE(Holds(actor, 26));

    // A new 47 ends what lists 45 or 47; a new 45 ends what lists 45.
    ASSERT_TRUE(actor.AddGameEffect(-1, 6, 3, -1, -1, 0, 1, 0, 0, 0));
    // Two effects end with this one call: the 6 just added and the 30 left over from the first
    // half of the test.
    ASSERT_TRUE(actor.AddGameEffect(-1, 47, 3, -1, -1, 0, 1, 0, 0, 0));
    EXPECT_FALSE(Holds(actor, 6));
    EXPECT_FALSE(Holds(actor, 30));
}

// What is accepted depends on the kind of actor: a fallen monster takes type 4 and refuses 0, a
// fallen character takes 0. Type 5, an ordinary effect elsewhere in these tests, is refused by
// both.
TEST_F(CBrelActorDamageTest, TheDownAcceptOnlyTheEffectsOfTheirFall) {
    TestActor& monster = rules_.Add(THING_TYPE_MONSTER);
    monster.SetHitPoints(0);
    EXPECT_FALSE(monster.AddGameEffect(-1, 5, 3, -1, -1, 0, 1, 0, 0, 0));
    EXPECT_FALSE(monster.AddGameEffect(-1, 0, 3, -1, -1, 0, 1, 0, 0, 0));
    EXPECT_TRUE(monster.AddGameEffect(-1, 4, 3, -1, -1, 0, 1, 0, 0, 0));
    TestActor& hero = rules_.Add(THING_TYPE_PLAYER_CHARACTER);
    hero.SetHitPoints(-2);
    EXPECT_FALSE(hero.AddGameEffect(-1, 5, 3, -1, -1, 0, 1, 0, 0, 0));
    EXPECT_TRUE(hero.AddGameEffect(-1, 0, 3, -1, -1, 0, 1, 0, 0, 0));
}

TEST_F(CBrelActorDamageTest, EveryEffectDestroysAThingWithoutLevel) {
    TestActor& crate = rules_.Add(THING_TYPE_INTERACTIVE_ITEM, Vector3(), 8);
    // The level of 0 decides, not the effect: type 5 merely occupies a slot on the monsters of the
    // next test, but here it brings down a thing with 8 hit points. The call still reports
    // success.
    crate.level = 0;
    EXPECT_TRUE(crate.AddGameEffect(-1, 5, 3, -1, -1, 0, 1, 0, 0, 0));
    EXPECT_TRUE(crate.IsDown());
}

TEST_F(CBrelActorDamageTest, TenSlotsFullRefuseTheEleventhEffect) {
    TestActor& actor = rules_.Add(THING_TYPE_MONSTER);
    // The same type is added again and again on purpose. Equal effects are not merged, each takes
    // a slot of its own, so the table really is full after the loop.
    for (int slot = 0; slot < CBrelActor::EFFECT_SLOTS; ++slot) {
        ASSERT_TRUE(actor.AddGameEffect(-1, 5, 3, -1, -1, 0, 1, 0, 0, 0));
    }
    EXPECT_FALSE(actor.AddGameEffect(-1, 5, 3, -1, -1, 0, 1, 0, 0, 0));
    EXPECT_TRUE(rules_.log.Contains("WARNING: Could not apply new game effect."));
    EXPECT_FALSE(actor.AddGameEffect(-1, 84, 3, -1, -1, 0, 1, 0, 0, 0)) << "no effect type 84";
}

// Constitution moves the hit points and the maximum together. Temporary hit
// points count toward neither the loss's floor nor the maximum that falls:
// they run out later, and the maximum must neither keep them nor fall below
// one hit point per level on their account.
TEST_F(CBrelActorDamageTest, ConstitutionMovesHitPointsAndMaximumTogetherKeepingAPointPerLevel) {
    struct Case {
        const char* what;
        int32_t level;
        int32_t maximum;
        int32_t hitPoints;
        int32_t temporary;
        // Applied in order. A positive change is damage and lowers the score, a negative one
        // raises it again.
        std::vector<int8_t> changes;
        int32_t expectedMaximum;
        int32_t expectedHitPoints;
        int32_t expectedLoss;
    };
    // Constitution 14 (+2): a fall of 4 to 10 (+0) costs 2 per level, of 1
    // or 2 to 13 or 12 (+1) 1 per level.
    const Case cases[] = {
        {"level 3 at full health", 3, 30, 30, 0, {4}, 24, 24, 6},
        {"level 4, one point of damage", 4, 20, 20, 0, {1}, 16, 16, 4},
        {"the maximum keeps a point per level", 5, 12, 12, 0, {4}, 5, 5, 7},
        {"a maximum of a point per level loses nothing", 5, 5, 5, 0, {4}, 5, 5, 0},
        {"level 1 with temporary points", 1, 30, 30, 10, {4}, 28, 28, 2},
        {"temporary points do not lift the floor", 5, 5, 5, 10, {4}, 5, 5, 0},
        {"as many temporary points as the loss", 3, 12, 12, 4, {4}, 6, 6, 6},
        {"more temporary points than the maximum", 5, 12, 12, 30, {4}, 5, 5, 7},
        {"full health with temporary points", 5, 30, 30, 10, {2}, 25, 25, 5},
        {"wounded with temporary points", 5, 30, 20, 10, {2}, 25, 15, 5},
        {"a damage healed gives the maximum back", 5, 30, 20, 10, {4, -4}, 30, 10, 0},
        {"only what was taken comes back", 5, 30, 30, 0, {2, -6}, 30, 25, 0},
        {"a rise with nothing taken adds nothing", 5, 30, 30, 0, {-4}, 30, 30, 0},
    };
    // The loss is limited by the floor: at level 5 with a maximum of 12 the fall of 4 would cost
    // 10, but only 7 can go before the maximum reaches 5, and 7 is what gets remembered. With {2,
    // -6} the first step takes 5 and the second, though it lifts the score above 14, returns just
    // those 5 to the maximum; the hit points stay at 25.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestActor& actor = rules_.Add(THING_TYPE_MONSTER, Vector3(), c.maximum);
        actor.level = c.level;
        actor.baseScores[2] = 14;
        actor.SetHitPoints(c.hitPoints);
        actor.tempHitPoints = c.temporary;
        int32_t damage = 0;
        for (int8_t change : c.changes) {
            actor.ChangeAbility(2, change, false);
            // The expected ability damage is the signed sum of the changes, so a pure rise of 4
            // leaves -4 and not 0.
            damage += change;
        }
        EXPECT_EQ(actor.abilityDamage[2], damage);
        EXPECT_EQ(actor.maxHitPoints, c.expectedMaximum);
        EXPECT_EQ(actor.hitPoints, c.expectedHitPoints);
        EXPECT_EQ(actor.tempHitPoints, c.temporary) << "temporary hit points are no Constitution's business";
        EXPECT_EQ(actor.GetMaxHitPoints(true), c.expectedMaximum + c.temporary);
        EXPECT_EQ(actor.constitutionHitPointLoss, c.expectedLoss);
    }

    // The hit points that fall with Constitution bring the actor down once
    // the temporary points no longer hold it up.
    TestActor& held = rules_.Add(THING_TYPE_MONSTER, Vector3(), 30);
    held.level = 5;
    held.baseScores[2] = 14;
    held.SetHitPoints(3);
    held.tempHitPoints = 4;
    // Constitution 14 to 12 costs one point per level, 5 at level 5, so 3 becomes -2 and the 4
    // temporary points still keep the total above 0.
    held.ChangeAbility(2, 2, false);
    EXPECT_FALSE(held.IsDown()) << "-2 plus 4 temporary points";
    // From 12 to 10 another 5 points go: -7 plus 4 gives the -3 that GetHitPoints reports, since
    // it counts the temporary points in.
    held.ChangeAbility(2, 2, false);
    EXPECT_EQ(held.GetHitPoints(), -3);
    EXPECT_TRUE(held.IsDown());
    EXPECT_TRUE(Holds(held, 4)) << "dead";

    TestActor& dying = rules_.Add(THING_TYPE_MONSTER, Vector3(), 10);
    dying.ChangeAbility(2, 10, true);
    EXPECT_TRUE(dying.IsDown()) << "a Constitution of 0 kills";
}

// The damage is kept in a signed byte. Two changes of 100 make 200, which would wrap to -56 and
// act as a bonus; it stops at 127 instead. On the way down 127 - 128 is -1, and the next -128
// would give -129, so it stops at -128.
TEST_F(CBrelActorDamageTest, AbilityDamageSaturatesInsteadOfWrappingToAHigherScore) {
    TestActor& actor = rules_.Add(THING_TYPE_MONSTER, Vector3(), 10);
    actor.ChangeAbility(1, 100, false);
    actor.ChangeAbility(1, 100, false);
    EXPECT_EQ(actor.abilityDamage[1], 127);
    EXPECT_LT(actor.GetAbilityScore(1), 0);
    actor.ChangeAbility(1, -128, false);
    actor.ChangeAbility(1, -128, false);
    EXPECT_EQ(actor.abilityDamage[1], -128);

    // A spell's drain beyond a byte is the most a byte holds, not a gift.
    TestActor& drained = rules_.Add(THING_TYPE_MONSTER, Vector3(), 10);
    // The amount of 200 goes to the drain of ability 3, which is kept apart from the ability
    // damage but has the same upper limit.
    drained.ApplySpellEffect(79, 1, 200, -1, 0, 0, 0, 0, false, false);
    EXPECT_EQ(drained.abilityDrain[3], 127);
}

// The 7 hit points are put into strengthHitPointStore before the actor goes down. Action 9 ends
// the first effect of the type in its second parameter, and type 0 is the dying, so the message
// posted last stops the hero from dying of this fall.
TEST_F(CBrelActorDamageTest, StrengthAtZeroLeavesTheActorHelplessNotDying) {
    TestActor& hero = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(), 10);
    const int32_t id = static_cast<int32_t>(hero.id);
    hero.SetHitPoints(7);
    rules_.transcript.Take();
    hero.ChangeAbility(0, 10, false);
    EXPECT_EQ(hero.strengthHitPointStore, 7);
    EXPECT_TRUE(hero.IsDown());
    const std::vector<TranscriptLine> posted = rules_.transcript.Take();
    ASSERT_FALSE(posted.empty());
    // Only the last message is compared, because the fall may post others before it.
    EXPECT_EQ(posted.back(), (TranscriptLine{GAMEMESSAGE_ACTION, ADDRESS_GAME_MASTER, 0, ADDRESS_THING, id, {9, 0}}));
}

// The same amount of 9 has three outcomes. The hero goes from -4 to 9, not to 5; the orc goes from
// 15 to 24 and is cut to its maximum of 20; the monster with type bit 26 loses 9 of its 20.
TEST_F(CBrelActorDamageTest, HealingSetsACharactersHitPointsAndHealsOrHurtsOthers) {
    TestActor& hero = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(), 20);
    hero.SetHitPoints(-4);
    hero.AddGameEffect(-1, 0, 0, -1, -1, 0, 1, 0, 0, 0);
    // Spell effect 1 heals (kind 9): a character's hit points become the
    // amount.
    hero.ApplySpellEffect(1, 1, 9, -1, 0, 0, 0, 0, false, false);
    EXPECT_EQ(hero.GetHitPoints(), 9);
    EXPECT_TRUE(rules_.world.GetGroup().IsMember(static_cast<int32_t>(hero.id))) << "revived into the group";

    TestActor& orc = rules_.Add(THING_TYPE_MONSTER, Vector3(), 20);
    orc.SetHitPoints(15);
    orc.ApplySpellEffect(1, 1, 9, -1, 0, 0, 0, 0, false, false);
    EXPECT_EQ(orc.GetHitPoints(), 20) << "at most the maximum";
    TestActor& undead = rules_.Add(THING_TYPE_MONSTER, Vector3(), 20);
    undead.typeMask = uint64_t{1} << 26;
    undead.ApplySpellEffect(1, 1, 9, -1, 0, 0, 0, 0, false, false);
    EXPECT_EQ(undead.GetHitPoints(), 11);
}

TEST_F(CBrelActorDamageTest, ASpellEffectStartsItsGameEffectScaledByTheCasterLevel) {
    struct Case {
        int32_t effectIndex;
        uint8_t casterLevel;
        int32_t durationBonus;
        int32_t type;
        int32_t rounds;
        // The caster is the actor itself (the touch whose damage its caster
        // keeps starts its effect only on the caster).
        bool ownCast;
    };
    // 0: 600 rounds per level, effect 5; 7: one round per three levels up
    // to 18, effect 24; 45: 600 rounds, effect 31.
    const Case cases[] = {
        {0, 2, 0, 5, 1200, false}, {7, 20, 1, 24, 7, false}, {7, 7, 0, 24, 2, false}, {45, 9, 3, 31, 603, true}};
    // Effect 0 at level 2 lasts 2 * 600 = 1200 rounds. Effect 7 at level 20 counts 18 levels, 18 /
    // 3 = 6, plus the bonus of 1 makes 7; at level 7 the division drops the remainder and gives 2.
    // Effect 45 ignores the level: 600 + 3 = 603.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effectIndex);
        TestActor& actor = rules_.Add(THING_TYPE_MONSTER, Vector3(), 50);
        const int32_t caster = c.ownCast ? static_cast<int32_t>(actor.id) : -1;
        actor.ApplySpellEffect(c.effectIndex, c.casterLevel, 1, caster, c.durationBonus, 0, 0, 0, false, false);
        CGameEffect* effect = Find(actor, c.type);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->duration, c.rounds);
        EXPECT_EQ(effect->sourceSpellEffect, c.effectIndex);
        EXPECT_EQ(effect->casterLevel, c.casterLevel);
    }
    // The touch's target takes the damage and no effect.
    TestActor& caster = rules_.Add(THING_TYPE_MONSTER, Vector3(), 50);
    TestActor& target = rules_.Add(THING_TYPE_MONSTER, Vector3(), 50);
    target.ApplySpellEffect(45, 9, 6, static_cast<int32_t>(caster.id), 0, 0, 0, 0, false, false);
    EXPECT_EQ(Find(target, 31), nullptr);
    EXPECT_EQ(target.GetHitPoints(), 44);
}

// An effect ends when the dispel's amount reaches its caster level plus 11. The amount of 15 fails
// against level 9, which needs 20, and succeeds against level 2, which needs 13. The level 5 given
// for the dispel itself does not enter into it.
TEST_F(CBrelActorDamageTest, ADispelEndsEffectsUnlessTheirCasterIsTooStrong) {
    TestActor& actor = rules_.Add(THING_TYPE_MONSTER, Vector3(), 30);
    TestActor& caster = rules_.Add(THING_TYPE_PLAYER_CHARACTER);
    actor.AddGameEffect(-1, 5, 10, static_cast<int32_t>(caster.id), -1, 0, 9, 0, 0, 0);
    actor.AddGameEffect(-1, 7, 10, static_cast<int32_t>(caster.id), -1, 0, 2, 0, 0, 0);
    // Spell effect 97 dispels (kind 41); both rows list it as ending them.
    actor.ApplySpellEffect(97, 5, 15, static_cast<int32_t>(caster.id), 0, 0, 0, 0, false, false);
    EXPECT_TRUE(Holds(actor, 5)) << "15 is below 9 + 11";
    EXPECT_FALSE(Holds(actor, 7));
}

// The amount of 20 would show on 30 hit points if an index below or beyond the table were used
// after all. The log is cleared per index, so every one has to give its own warning.
TEST_F(CBrelActorDamageTest, SpellEffectsOutsideTheTableAreDroppedWithAWarning) {
    TestActor& actor = rules_.Add(THING_TYPE_MONSTER, Vector3(), 30);
    for (int32_t index : {-1, 128, 4000}) {
        rules_.log.Clear();
        actor.ApplySpellEffect(index, 1, 20, -1, 0, 0, 0, 0, false, false);
        EXPECT_TRUE(rules_.log.Contains("WARNING: spell effect")) << index;
    }
    EXPECT_EQ(actor.GetHitPoints(), 30);
}

// The blow of 23 leaves the hero at -3. A result of kind 10 ends the dying but leaves the hero
// lying; kind 11 then adds its last argument, -3 + 5 = 2, and the hero gets up.
TEST_F(CBrelActorDamageTest, HitPointResultsOfFirstAidAndHealing) {
    TestActor& hero = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(), 20);
    const int32_t id = static_cast<int32_t>(hero.id);
    hero.TakeDamage(0, 23, -1, 0);
    ASSERT_TRUE(Holds(hero, 0));
    // A marker: it must survive the result addressed to another id and be reset to -1 by the one
    // addressed to the hero.
    hero.pendingAction = 4;
    hero.ApplyHitPointResult(10, 2, id + 1, 0);
    EXPECT_EQ(hero.pendingAction, 4) << "a result for another thing is not taken";
    hero.ApplyHitPointResult(10, 2, id, 0);
    EXPECT_FALSE(Holds(hero, 0)) << "first aid ends the dying";
    EXPECT_TRUE(hero.IsInState(STATE_LYING));
    EXPECT_EQ(hero.pendingAction, -1);
    hero.ApplyHitPointResult(11, 4, id, 5);
    EXPECT_EQ(hero.GetHitPoints(), 2);
    EXPECT_FALSE(hero.IsInState(STATE_LYING)) << "healed back up";
}

}  // namespace
