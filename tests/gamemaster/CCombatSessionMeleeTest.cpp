/*
 * Pins down how a combat session resolves one weapon attack, from the d20 to the posted damage
 * message. Dice are scripted, so a test lists the draws in the order the session must ask for
 * them: attack roll, miss chance, confirmation of a threat, damage. The fixture puts an armed
 * attacker between two monsters and starts a fight; tests then change armour, effects, feats or
 * position and call ResolveAttack or StrikeObject. Results are read from three places: the out
 * parameters, the messages recorded in posted_, and the session's turn counters. Loops over cases
 * clear those shared records by hand, since one fight serves the whole loop.
 */
#include "gamemaster/CCombatSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GameMessageCode.h"
#include "gamemaster/sAttackProfile.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/sEffectType.h"
#include "tests/gamemaster/AttackFixture.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/ScriptedDice.h"
#include "things/ThingTypes.h"

namespace {

using gmtest::AttackFixture;
using gmtest::Fighter;
using testsupport::ScriptedDice;

// Turns the number shown on a die into the raw draw the scripted dice hand out. A draw and a face
// are different values, so plain numbers must not be mixed into the lists below.
constexpr int32_t Face(int32_t face) { return ScriptedDice::Face(face); }

// A sword: d8, threat 19-20, double damage on a critical, reach 5 feet.
sItemRecord Sword() {
    sItemRecord sword = testsupport::MakeItemRecord(ITEM_KIND_MELEE);
    sword.reach = 5;
    sword.damageDieSides = 8;
    sword.damageDiceCount = 1;
    sword.criticalThreat = 19;
    sword.criticalMultiplier = 2;
    sword.damageTypes = 2;
    return sword;
}

// A sword whose record gives neither a threat range nor a multiplier.
sItemRecord UnmarkedSword() {
    // Copies the normal sword, so the two critical fields are the sole difference between the
    // weapons.
    sItemRecord sword = Sword();
    sword.criticalThreat = 0;
    sword.criticalMultiplier = 0;
    return sword;
}

// The order given to StartFight fixes the combatant slots that the tests index: attacker 0, target
// 1, other 2. Both monsters stand 60 units from the attacker, within reach of its sword, on
// opposite sides.
class MeleeTest : public AttackFixture {
protected:
    MeleeTest() {
        attacker = AddFighter(THING_TYPE_PLAYER_CHARACTER, Vector3(0.0f, 0.0f, 0.0f));
        target = AddFighter(THING_TYPE_MONSTER, Vector3(60.0f, 0.0f, 0.0f), 30);
        other = AddFighter(THING_TYPE_MONSTER, Vector3(-60.0f, 0.0f, 0.0f), 30);
        attacker->attackBonus = 5;
        target->armourClass = 15;
        Arm(*attacker);
        StartFight({attacker, target, other}, {attacker}, {target, other});
    }

    // The fixture owns the equipment and the fighter's inventory gets a raw pointer, so items_ has
    // to keep the object for as long as the fighter may use it. Item index 0 selects the normal
    // sword in tables_.
    void Arm(Fighter& fighter) {
        items_.push_back(std::make_unique<CEquipment>());
        items_.back()->itemIndex = 0;
        fighter.AppendInventoryEntry(items_.back().get())->equipped = 1;
    }

    static void SetTag(CBrelActor& actor, const char* tag) { actor.SetUniqueId(tag); }

    // The damage messages to a thing: (p2 kind, p3 amount, p4 source, delay).
    std::vector<sGameMessage> DamageTo(const Fighter* fighter) const {
        return To(Id(fighter), GAMEMESSAGE_FIGHT_COMMAND, FIGHT_TAKE_DAMAGE);
    }

    // Index 0 is the normal sword, index 1 the unmarked one. As a member it is built before the
    // constructor body runs, so the records are there when Arm and StartFight are called.
    testsupport::ItemTableScope tables_{{}, {Sword(), UnmarkedSword()}};
    std::vector<std::unique_ptr<CEquipment>> items_;
    Fighter* attacker = nullptr;
    Fighter* target = nullptr;
    Fighter* other = nullptr;
};

TEST_F(MeleeTest, AHitPostsItsDamageAndBooksTheAttack) {
    // 15 + 5 = 20 beats armour class 15, and 15 lies below the threat range of 19, so no
    // confirmation is drawn: the second draw is already the d8.
    ScriptedDice dice{Face(15), Face(6)};
    int32_t damage = -1;
    bool sneak = false;
    ASSERT_TRUE(Combat().ResolveAttack(*attacker, *target, 0, &damage, &sneak, false));
    EXPECT_EQ(damage, 6);
    EXPECT_FALSE(sneak);
    const std::vector<sGameMessage> hits = DamageTo(target);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].p2, 0);
    EXPECT_EQ(hits[0].p3, 6);
    EXPECT_EQ(hits[0].p4, Id(attacker));
    EXPECT_EQ(hits[0].delay, 400u);
    const sGameMessage* report = Text(879);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->p2, Id(attacker));
    // p5 carries the attack bonus; p3 and p6 are both 15 here, the value of the die as well as of
    // the armour class.
    EXPECT_EQ(report->p3, 15);
    EXPECT_EQ(report->p5, 5);
    EXPECT_EQ(report->p6, 15);
    EXPECT_EQ(Combat().actionsUsed, 1);
    EXPECT_EQ(Combat().attacksThisTurn, 1u);
    EXPECT_EQ(dice.Remaining(), 0);
    // The opponent masks are all ones again.
    EXPECT_EQ(attacker->opponentTypeMask, ~uint64_t{0});
    EXPECT_EQ(target->opponentTypeMask, ~uint64_t{0});
}

TEST_F(MeleeTest, AHitOnATargetUnderRetaliationHurtsTheAttackerBeforeTheBlowIsRolled) {
    constexpr int32_t RETALIATION = 75;
    GiveEffect(*target, RETALIATION);
    // The caster level is added to the retaliation die: 4 + 3 = 7 in the first case.
    target->gameEffects[0]->casterLevel = 3;
    struct Case {
        const char* what;
        std::vector<int32_t> draws;
        int32_t retaliation;
        int32_t blow;
    };
    // The retaliation's d6 comes between the attack roll and the blow's d8.
    const Case cases[] = {
        {"a hit: a d6 of 4 plus the caster level 3", {Face(15), Face(4), Face(6)}, 7, 6},
        {"a miss: nothing", {Face(2)}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        posted_.clear();
        // The cases share one fight, so the attack booked by the first must be taken back before
        // the second.
        Combat().actionsUsed = 0;
        Combat().attacksThisTurn = 0;
        ScriptedDice dice;
        for (int32_t draw : c.draws) dice.Add(draw);
        ASSERT_TRUE(Combat().ResolveAttack(*attacker, *target, 0, nullptr, nullptr, false));
        EXPECT_EQ(dice.Remaining(), 0);
        const std::vector<sGameMessage> back = DamageTo(attacker);
        // Asserted, not expected, because back[0] is read next and would be out of bounds on an
        // empty list.
        ASSERT_EQ(back.size(), c.retaliation != 0 ? 1u : 0u);
        if (c.retaliation != 0) {
            EXPECT_EQ(back[0].p2, 0);
            EXPECT_EQ(back[0].p3, c.retaliation);
            EXPECT_EQ(back[0].p4, -1) << "from no one";
            EXPECT_EQ(back[0].delay, 400u);
        }
        const std::vector<sGameMessage> blows = DamageTo(target);
        ASSERT_EQ(blows.size(), 1u) << "a hit or the miss the target reacts to";
        EXPECT_EQ(blows[0].p3, c.blow);
    }
}

TEST_F(MeleeTest, NaturalRollsAndMissChances) {
    const int32_t blinded = EffectTypeOfCategory(EFFECT_CATEGORY_BLINDED);
    struct Case {
        const char* name;
        int32_t roll;
        int32_t armourClass;
        bool blindAttacker;
        // A raw draw, not a face; it is used in the rows with a blinded attacker, where the miss
        // chance is rolled right after the d20.
        int32_t missDraw;
        bool hit;
    };
    const Case cases[] = {
        {"a natural 20 hits whatever the armour", 20, 60, false, 0, true},
        {"a natural 1 misses whatever the bonus", 1, -20, false, 0, false},
        {"a lost miss chance takes a natural 20", 20, 10, true, Face(2), false},
        {"a kept miss chance lets it hit", 20, 10, true, Face(1), true},
    };
    for (const Case& c : cases) {
        posted_.clear();
        target->armourClass = c.armourClass;
        // Clears the slot GiveEffect filled, so the blindness of one row does not carry over into
        // the next.
        attacker->gameEffects[0].reset();
        if (c.blindAttacker) GiveEffect(*attacker, blinded);
        // The bonus alone would decide otherwise: 20 + 5 = 25 is short of 60, and 1 + 5 = 6 is
        // above -20. A missed attack leaves the later draws unused, which is why the remaining
        // count is not checked.
        ScriptedDice dice{Face(c.roll)};
        if (c.blindAttacker) dice.Add(c.missDraw);
        // A confirmation roll that fails, then the damage die.
        dice.Add(Face(1));
        dice.Add(Face(3));
        Combat().attacksThisTurn = 0;
        ASSERT_TRUE(Combat().ResolveAttack(*attacker, *target, 0, nullptr, nullptr, false)) << c.name;
        const std::vector<sGameMessage> hits = DamageTo(target);
        ASSERT_EQ(hits.size(), 1u) << c.name;
        // A miss also posts a damage message, with amount 0, so the amount tells hit from miss,
        // not the message's presence.
        EXPECT_EQ(hits[0].p3 > 0, c.hit) << c.name;
        EXPECT_EQ(Text(936) != nullptr, c.blindAttacker && c.missDraw == Face(2)) << c.name;
    }
}

TEST_F(MeleeTest, AHelplessTargetIsHitSurelyForHalfItsHitPoints) {
    GiveEffect(*target, EffectTypeOfCategory(EFFECT_CATEGORY_DISABLED_FIRST));
    // Out of reach for 3 + 5, so the hit can come from the target's helplessness alone.
    target->armourClass = 40;
    // Any roll becomes a natural 20: the threat is confirmed only by a
    // second roll, which fails; the die shows 2.
    ScriptedDice dice{Face(3), Face(1), Face(2)};
    int32_t damage = 0;
    ASSERT_TRUE(Combat().ResolveAttack(*attacker, *target, 0, &damage, nullptr, false));
    // Half of the target's 30 hit points, not the 2 on the die.
    EXPECT_EQ(damage, 15);
    EXPECT_FALSE(target->lastDexterity);
    // Text 322 goes with a confirmed critical; the failed second roll must keep it back.
    EXPECT_EQ(Text(322), nullptr);
}

TEST_F(MeleeTest, ACriticalRollsTheDamageAgain) {
    attacker->feats = FEAT_WIDENED_THREAT;
    // 17 threatens with the widened sword, the confirmation hits.
    ScriptedDice dice{Face(17), Face(10), Face(3), Face(5)};
    int32_t damage = 0;
    ASSERT_TRUE(Combat().ResolveAttack(*attacker, *target, 0, &damage, nullptr, false));
    EXPECT_EQ(damage, 8);
    EXPECT_NE(Text(321), nullptr);
    EXPECT_NE(Text(322), nullptr);
}

TEST_F(MeleeTest, AWeaponWithoutCriticalNumbersThreatensOnATwentyAndAlwaysDealsItsDamage) {
    // Switches the attacker's sword to the unmarked record; the inventory entry stays as it is.
    items_[0]->itemIndex = 1;
    struct Case {
        const char* name;
        std::vector<int32_t> dice;
        int32_t damage;
        bool critical;
    };
    const Case cases[] = {
        {"a hit below 20 threatens nothing: its die is the damage", {Face(15), Face(6)}, 6, false},
        {"a confirmed natural 20 deals its die once", {Face(20), Face(10), Face(4)}, 4, true},
    };
    for (const Case& c : cases) {
        posted_.clear();
        ScriptedDice dice;
        for (const int32_t face : c.dice) dice.Add(face);
        Combat().attacksThisTurn = 0;
        int32_t damage = -1;
        ASSERT_TRUE(Combat().ResolveAttack(*attacker, *target, 0, &damage, nullptr, false)) << c.name;
        EXPECT_EQ(damage, c.damage) << c.name;
        const std::vector<sGameMessage> hits = DamageTo(target);
        ASSERT_EQ(hits.size(), 1u) << c.name;
        EXPECT_EQ(hits[0].p3, c.damage) << c.name;
        EXPECT_EQ(Text(322) != nullptr, c.critical) << c.name;
        EXPECT_EQ(dice.Remaining(), 0) << c.name;
        // Overruns count draws asked for past the script, so together with the line above this
        // proves the exact number of rolls: two without a threat, three with one.
        EXPECT_EQ(dice.Overruns(), 0) << c.name;
    }
}

TEST_F(MeleeTest, AttacksOfOpportunityAreLimitedPerRound) {
    // The target, an armed fighter, attacks out of turn: one attack a
    // round, once per foe.
    target->thingType = THING_TYPE_PLAYER_CHARACTER;
    Arm(*target);
    // Large enough for the scripted 10 to hit, whatever the defender's armour class is here.
    target->attackBonus = 50;
    ScriptedDice dice{Face(10), Face(4)};
    EXPECT_TRUE(Combat().ResolveAttack(*target, *attacker, 0, nullptr, nullptr, true));
    // Slot 1 is the target's: the count and the foes already struck are kept per attacking
    // combatant.
    EXPECT_EQ(Combat().opportunityCount[1], 1);
    EXPECT_EQ(Combat().opportunityTargets[1][0], Id(attacker));
    // The turn's counters do not move.
    EXPECT_EQ(Combat().actionsUsed, 0);
    EXPECT_EQ(Combat().attacksThisTurn, 0u);
    // Refused because the single attack of the round is used.
    EXPECT_FALSE(Combat().ResolveAttack(*target, *attacker, 0, nullptr, nullptr, true));
    // With the feat and Dexterity 16: three a round, but never twice at one
    // foe.
    target->feats = 0x2;
    target->abilityScores[1] = 16;
    // The limit is now higher, so what refuses this one is the foe already on the list; text 287
    // reports it.
    EXPECT_FALSE(Combat().ResolveAttack(*target, *attacker, 0, nullptr, nullptr, true));
    EXPECT_NE(Text(287), nullptr);
    // With Dexterity 8 (modifier -1) no attack at all.
    Combat().opportunityCount[1] = 0;
    // Count and list are both cleared, which leaves the Dexterity of 8 as the reason for the
    // refusal.
    Combat().opportunityTargets[1].fill(-1);
    target->abilityScores[1] = 8;
    EXPECT_FALSE(Combat().ResolveAttack(*target, *attacker, 0, nullptr, nullptr, true));
    // Only the one attack made rolled: its d20 and its damage.
    EXPECT_EQ(dice.Drawn(), 2);
}

TEST_F(MeleeTest, AFollowUpAttackIsGrantedByADroppedFoeAndUsedByTheNextAttack) {
    attacker->feats = 0x1000;
    target->hitPoints = 5;
    // 8 damage drops a target with 5 hit points. The second attack takes the 2; the last two draws
    // stay in reserve.
    ScriptedDice dice{Face(15), Face(8), Face(2), Face(15), Face(3)};
    ASSERT_TRUE(Combat().ResolveAttack(*attacker, *target, 0, nullptr, nullptr, false));
    EXPECT_NE(Combat().flags[0] & COMBATANT_FOLLOW_UP, 0);
    EXPECT_NE(Text(329), nullptr);
    // The granted attack does not count as one of the turn.
    EXPECT_EQ(Combat().attacksThisTurn, 0u);
    // The next attack misses and still uses it up; no further one is granted.
    ASSERT_TRUE(Combat().ResolveAttack(*attacker, *other, 0, nullptr, nullptr, false));
    EXPECT_EQ(Combat().flags[0] & COMBATANT_FOLLOW_UP, 0);
    EXPECT_NE(Combat().flags[0] & COMBATANT_FOLLOW_UP_USED, 0);
    EXPECT_EQ(Combat().attacksThisTurn, 1u);
}

TEST_F(MeleeTest, NoAttackBeyondReachOrWithoutAWeapon) {
    target->SetPosition(Vector3(200.0f, 0.0f, 0.0f));
    ScriptedDice dice;
    EXPECT_FALSE(Combat().ResolveAttack(*attacker, *target, 0, nullptr, nullptr, false));
    Fighter* unarmed = AddFighter(THING_TYPE_PLAYER_CHARACTER, Vector3(0.0f, 60.0f, 0.0f));
    EXPECT_FALSE(Combat().ResolveAttack(*unarmed, *other, 0, nullptr, nullptr, false));
    // Refusals come before the dice: nothing is rolled or posted, and the attacker's opponent mask
    // ends up all ones as after a real attack.
    EXPECT_EQ(dice.Drawn(), 0);
    EXPECT_TRUE(posted_.empty());
    EXPECT_EQ(attacker->opponentTypeMask, ~uint64_t{0});
}

TEST_F(MeleeTest, BlowsAgainstObjects) {
    // Striking an object makes no attack roll; the first draw is already the damage die.
    ScriptedDice dice{Face(5)};
    int32_t damage = -1;
    EXPECT_TRUE(Combat().StrikeObject(*attacker, *target, 0, &damage));
    EXPECT_EQ(damage, 5);
    const std::vector<sGameMessage> blows = DamageTo(target);
    ASSERT_EQ(blows.size(), 1u);
    EXPECT_EQ(blows[0].p4, -1);
    EXPECT_EQ(blows[0].delay, 400u);
    // The boulder moves only under a blunt blow: one point, whatever the
    // dice.
    SetTag(*other, "JBoulder");
    dice.Add(Face(8));
    // A blow that does nothing still counts as struck: it returns true and uses its die.
    EXPECT_TRUE(Combat().StrikeObject(*attacker, *other, 0, &damage));
    EXPECT_EQ(damage, 0);
    attacker->inventory->slotMask = 0x100;
    dice.Add(Face(8));
    // The same 8 on the die as before, but now exactly one point gets through.
    EXPECT_TRUE(Combat().StrikeObject(*attacker, *other, 0, &damage));
    EXPECT_EQ(damage, 1);
    // Out of reach, and nothing to strike with.
    target->SetPosition(Vector3(200.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Combat().StrikeObject(*attacker, *target, 0, &damage));
    Fighter* unarmed = AddFighter(THING_TYPE_PLAYER_CHARACTER, Vector3(0.0f, 60.0f, 0.0f));
    posted_.clear();
    EXPECT_FALSE(Combat().StrikeObject(*unarmed, *target, 0, &damage));
    // The missing weapon is reported although the target is out of reach as well.
    ASSERT_NE(Text(831), nullptr);
    EXPECT_EQ(Text(831)->p2, -1);
    EXPECT_EQ(dice.Remaining(), 0);
}

TEST_F(MeleeTest, ConcealmentFromEffectsAndDarknessNearby) {
    EXPECT_FALSE(Combat().IsConcealed(*target, *attacker));
    GiveEffect(*target, EffectTypeOfCategory(EFFECT_CATEGORY_INVISIBLE));
    EXPECT_TRUE(Combat().IsConcealed(*target, *attacker));
    // Effect 39 lets the viewer see the invisible, but does not help against the darkness below,
    // where it is still active.
    GiveEffect(*attacker, 39);
    EXPECT_FALSE(Combat().IsConcealed(*target, *attacker));
    // Darkness held by a thing less than 240 units away conceals.
    GiveEffect(*other, 35);
    // The target stands at 60, so 299 leaves 239 units and 300 leaves exactly 240: the limit
    // itself no longer conceals.
    other->SetPosition(Vector3(299.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Combat().IsConcealed(*target, *attacker));
    other->SetPosition(Vector3(300.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Combat().IsConcealed(*target, *attacker));
    // The holder itself is not concealed by its own darkness.
    EXPECT_FALSE(Combat().IsConcealed(*other, *attacker));
}

}  // namespace
