/*
 * Plays single actions of a combat session against scripted dice and checks the messages, dice and
 * turn state they leave. ActionTest puts a hero between a near and a far enemy and sends requests
 * either to ResolveAction or through the game master's HandleAction; TurningTest sets a cleric
 * among undead. The dice script has to list faces in the order the rules throw them, so a changed
 * order of rolls shows up as a wrong result or as leftover dice. Tests that run several cases
 * reset posted messages and the session's counters by hand before each one.
 */
#include "gamemaster/CCombatSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "rules/CEncounter.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CMonster.h"
#include "rules/MonsterTables.h"
#include "rules/cItem.h"
#include "rules/sEffectType.h"
#include "tests/gamemaster/AttackFixture.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/ScriptedDice.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"

namespace {

using gmtest::AttackFixture;
using gmtest::Fighter;
using testsupport::ScriptedDice;

// Scripts hold converted values, so a wished face goes through here exactly once, either in a
// table of cases or when it is added to the dice.
constexpr int32_t Face(int32_t face) { return ScriptedDice::Face(face); }

// A sword (item 0) and a bow (item 1) with increments of 10 feet whose
// arrows fly a unit a millisecond.
std::vector<sItemRecord> Weapons() {
    sItemRecord sword = testsupport::MakeItemRecord(ITEM_KIND_MELEE);
    sword.reach = 5;
    sword.damageDieSides = 8;
    sword.damageDiceCount = 1;
    sword.criticalThreat = 20;
    sword.criticalMultiplier = 2;
    sItemRecord bow = testsupport::MakeItemRecord(ITEM_KIND_LAUNCHER);
    bow.reach = 10;
    bow.damageDieSides = 6;
    bow.damageDiceCount = 1;
    bow.criticalThreat = 20;
    bow.criticalMultiplier = 3;
    bow.missileSpeed = 1.0f;
    return {sword, bow};
}

// At 12 units to the foot the foe stands 5 feet from the hero, just within the sword's reach, and
// the far monster over 33 feet away, out of reach but within bowshot. The hero has the turn.
class ActionTest : public AttackFixture {
protected:
    ActionTest() {
        hero = AddFighter(THING_TYPE_PLAYER_CHARACTER, Vector3(0.0f, 0.0f, 0.0f));
        // Two monsters that stand and guard themselves: armour class 14,
        // so that an attack roll decides.
        foe = AddFighter(THING_TYPE_MONSTER, Vector3(60.0f, 0.0f, 0.0f), 30);
        far = AddFighter(THING_TYPE_MONSTER, Vector3(0.0f, 400.0f, 0.0f), 30);
        foe->armourClass = 14;
        far->armourClass = 14;
        hero->attackBonus = 3;
        StartFight({hero, foe, far}, {hero}, {foe, far});
        // StartFight leaves initiative alone, so falling values that match the order are filled in
        // here; the delay test counts down from the last one.
        Combat().initiative[0] = 20;
        Combat().initiative[1] = 15;
        Combat().initiative[2] = 10;
    }

    // The foe as a fellow character who changed sides: it strikes with its
    // weapon as a character does (a monster strikes with its natural
    // attacks).
    void TurnFoeIntoAChangedCharacter() {
        // The session's enemy rows were written by StartFight and stay as they are, so hero and
        // foe still count as enemies after the change of type.
        foe->thingType = THING_TYPE_PLAYER_CHARACTER;
        GiveEffect(*foe, EffectTypeOfCategory(EFFECT_CATEGORY_CHANGED_SIDES));
    }

    void Arm(Fighter& fighter, uint16_t itemIndex) {
        // The inventory entry gets a bare pointer, so items_ keeps the equipment alive; holding it
        // by unique_ptr keeps its address fixed when the vector grows.
        items_.push_back(std::make_unique<CEquipment>());
        items_.back()->itemIndex = itemIndex;
        fighter.AppendInventoryEntry(items_.back().get())->equipped = 1;
    }

    testsupport::ItemTableScope tables_{{}, Weapons()};
    std::vector<std::unique_ptr<CEquipment>> items_;
    Fighter* hero = nullptr;
    Fighter* foe = nullptr;
    Fighter* far = nullptr;
};

TEST_F(ActionTest, DelayAndRefocusAreRefusedAsTheySay) {
    Combat().actionsUsed = 1;
    Combat().ResolveAction(Id(foe), 5, 0);
    EXPECT_EQ(Texts(), std::vector<int32_t>{259});
    posted_.clear();
    // With the action count back at 0, effect 77 is the one thing left that can refuse kind 6.
    Combat().actionsUsed = 0;
    GiveEffect(*hero, 77);
    Combat().ResolveAction(Id(foe), 6, 0);
    EXPECT_EQ(Texts(), std::vector<int32_t>{813});
    EXPECT_EQ(Combat().ids[0], Id(hero));
}

TEST_F(ActionTest, DelayMovesTheCombatantBehindTheLast) {
    ScriptedDice dice;
    Combat().ResolveAction(Id(foe), 5, 0);
    EXPECT_EQ(Combat().ids[0], Id(foe));
    EXPECT_EQ(Combat().ids[1], Id(far));
    EXPECT_EQ(Combat().ids[2], Id(hero));
    // One less than the 10 of the last combatant, which keeps the initiative values falling along
    // the new order.
    EXPECT_EQ(Combat().initiative[2], 9);
    EXPECT_EQ(Combat().GetCurrentCombatant(), Id(foe));
    // The delaying hero was told its turn ended.
    const std::vector<sGameMessage> status = To(Id(hero), GAMEMESSAGE_ACTOR_STATUS);
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status[0].p1, 0);
}

TEST_F(ActionTest, ASureTouchHitsForNoDamage) {
    // A bonus of 3 plus a die of 20 stays far below 60, so the touch can land only because its
    // roll counts as a natural 20, even with a face of 2.
    foe->armourClass = 60;
    // Any roll is a natural 20, the confirmation fails, a d3 is thrown.
    ScriptedDice dice{Face(2), Face(1), Face(3)};
    Combat().ResolveAction(Id(foe), 7, 0);
    const std::vector<sGameMessage> touches = To(Id(foe), GAMEMESSAGE_FIGHT_COMMAND, FIGHT_TAKE_DAMAGE);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].p2, 1);
    // The d3 is thrown but its 3 does not become damage: p3 stays 0.
    EXPECT_EQ(touches[0].p3, 0);
    EXPECT_EQ(touches[0].p4, Id(hero));
    EXPECT_EQ(Combat().lastTargetId, Id(foe));
    EXPECT_EQ(Combat().actionsUsed, 1);
    EXPECT_EQ(To(Id(hero), GAMEMESSAGE_FIGHT_COMMAND, 7).size(), 1u);
    EXPECT_EQ(dice.Remaining(), 0);
    // Out of reach: text 279 about nobody.
    posted_.clear();
    // One of the two actions is still left, so the refusal comes from the distance and not from a
    // spent budget.
    Combat().ResolveAction(Id(far), 7, 0);
    const sGameMessage* refusal = Text(279);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->p2, 0);
}

TEST_F(ActionTest, RangeIncrementsLowerTheBonus) {
    Arm(*hero, 1);
    // A face of 5 cannot reach 100, so each shot misses; the report still carries the bonus, and
    // the miss is sent as a FIGHT_TAKE_DAMAGE message too.
    far->armourClass = 100;
    struct Case {
        float distance;
        int32_t bonus;
    };
    // The hero's bonus of 3, less 2 for each range increment beyond the
    // first.
    for (const Case& c : {Case{100.0f, 3}, Case{130.0f, 1}, Case{250.0f, -1}}) {
        posted_.clear();
        far->SetPosition(Vector3(0.0f, c.distance, 0.0f));
        ScriptedDice dice{Face(5)};
        // Each shot starts as the first of the turn, with index at 0 as well, so the 5 taken off
        // for later attacks stays out of the reported bonus.
        Combat().attacksThisTurn = 0;
        int32_t index = 0;
        ASSERT_TRUE(Combat().ResolveRangedAttack(*hero, *far, &index, nullptr)) << c.distance;
        const sGameMessage* report = Text(879);
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->p5, c.bonus) << c.distance;
        const std::vector<sGameMessage> misses = To(Id(far), GAMEMESSAGE_FIGHT_COMMAND, FIGHT_TAKE_DAMAGE);
        ASSERT_EQ(misses.size(), 1u);
        // The arrow covers one unit a millisecond and 500 are added: at 130 units the message is
        // due after 630.
        EXPECT_EQ(misses[0].delay, static_cast<uint32_t>(c.distance) + 500u);
    }
    // Beyond ten increments: no shot.
    far->SetPosition(Vector3(0.0f, 1300.0f, 0.0f));
    int32_t index = 0;
    EXPECT_FALSE(Combat().ResolveRangedAttack(*hero, *far, &index, nullptr));
}

TEST_F(ActionTest, ADeflectionShowsItsD20AndTurnsTheShotAside) {
    Arm(*hero, 1);
    // Only a shot that hits can be deflected, and 15 + 3 hits an armour class of 1 with ease.
    far->armourClass = 1;
    // An unarmed fighter of level 2 with empty hands deflects the arrow.
    far->classLevels[7] = 2;
    struct Case {
        int32_t face;
        bool deflected;
    };
    for (const Case& c : {Case{3, true}, Case{1, false}}) {
        SCOPED_TRACE(c.face);
        posted_.clear();
        // Slot 2 belongs to the far fighter. The flag is cleared so that nothing the first shot
        // leaves there decides the second case.
        Combat().flags[2] &= static_cast<uint16_t>(~COMBATANT_RANGED);
        far->savingThrow = c.deflected ? 25 : 0;
        // The hit roll, then this face for every later die.
        ScriptedDice dice{Face(15)};
        // The number of dice thrown after the hit roll does not matter here, so there are plenty
        // with the same face and the leftover is not checked.
        for (int n = 0; n < 12; ++n) dice.Add(Face(c.face));
        Combat().attacksThisTurn = 0;
        int32_t index = 0;
        ASSERT_TRUE(Combat().ResolveRangedAttack(*hero, *far, &index, nullptr));
        const sGameMessage* shown = Text(884);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->p2, Id(far));
        // With the saving throw of 25 added, the first case would show 28 instead of 3.
        EXPECT_EQ(shown->p3, c.face) << "the d20 alone, without the saving throw";
        EXPECT_EQ(To(Id(far), GAMEMESSAGE_FIGHT_COMMAND, 19).size(), c.deflected ? 1u : 0u);
        EXPECT_EQ(Text(980) != nullptr, !c.deflected);
    }
}

TEST_F(ActionTest, APendingFollowUpIsSpentByARangedRequestWithNoActionLeft) {
    Arm(*hero, 1);
    Combat().flags[0] |= COMBATANT_FOLLOW_UP;
    // Equal to the budget of 2 set by StartFight, so no action remains.
    Combat().actionsUsed = 2;
    ScriptedDice dice;
    Combat().ResolveAction(Id(far), 2, 0);
    EXPECT_EQ(Combat().flags[0] & COMBATANT_FOLLOW_UP, 0);
    // The attack is booked although no die is drawn: the request uses up the follow-up without a
    // shot, and the status message with p1 0 ends the hero's turn.
    EXPECT_EQ(Combat().attacksThisTurn, 1u);
    EXPECT_EQ(dice.Drawn(), 0);
    const std::vector<sGameMessage> status = To(Id(hero), GAMEMESSAGE_ACTOR_STATUS);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].p1, 0);
}

TEST_F(ActionTest, FellowCharactersMayNotAttackEachOther) {
    foe->thingType = THING_TYPE_PLAYER_CHARACTER;
    Arm(*hero, 0);
    ScriptedDice dice;
    Combat().ResolveAction(Id(foe), 0, 0);
    EXPECT_EQ(Texts(), std::vector<int32_t>{291});
    EXPECT_EQ(dice.Drawn(), 0);
    // A fellow who changed sides may be struck.
    posted_.clear();
    GiveEffect(*foe, EffectTypeOfCategory(EFFECT_CATEGORY_CHANGED_SIDES));
    Combat().ResolveAction(Id(foe), 0, 0);
    EXPECT_TRUE(Text(291) == nullptr);
    // The script is empty, so the outcome of the blow is left open; that dice were drawn at all
    // shows the attack was let through.
    EXPECT_GT(dice.Drawn(), 0);
}

TEST_F(ActionTest, CastingInAThreatenedAreaRisksTheSpell) {
    TurnFoeIntoAChangedCharacter();
    Arm(*foe, 0);
    // Skill 5 is what the concentration check adds to its d20. Against 10 + 7 damage + spell level
    // 3 = 20, a die of 10 just holds and 9 gives 19. The feat adds 4, so 6 + 10 + 4 holds and 5 +
    // 10 + 4 fails.
    hero->skillValues[5] = 10;
    struct Case {
        const char* name;
        uint32_t feats;
        int32_t check;
        bool lost;
        int32_t text;
    };
    // A level-3 spell, hit for 7: the check needs 20, 16 with the feat.
    const Case cases[] = {
        {"check 20 keeps it", 0, 10, false, 297},
        {"check 19 loses it", 0, 9, true, 299},
        {"the feat's +4 keeps 16", 0x400, 6, false, 297},
        {"the feat's +4 is not enough for 15", 0x400, 5, true, 299},
    };
    for (const Case& c : cases) {
        posted_.clear();
        // The session books the attacks of opportunity already made. Both tables are wiped so that
        // the foe is free to strike again in each case.
        Combat().opportunityCount.fill(0);
        for (auto& row : Combat().opportunityTargets) row.fill(-1);
        hero->feats = c.feats;
        // The foe's attack: roll 15 hits, the sword shows 7; then the
        // concentration check's d20.
        ScriptedDice dice{Face(15), Face(7), Face(c.check)};
        EXPECT_EQ(Combat().ProvokeCastingAttacks(4, 3), c.lost) << c.name;
        EXPECT_NE(Text(c.text), nullptr) << c.name;
        // Text 319 is expected exactly in the cases where the feat's bonus takes part.
        EXPECT_EQ(Text(319) != nullptr, c.feats != 0) << c.name;
        const std::vector<sGameMessage> swings = To(Id(foe), GAMEMESSAGE_FIGHT_COMMAND, 0);
        ASSERT_EQ(swings.size(), 1u) << c.name;
        EXPECT_EQ(swings[0].p2, Id(hero));
    }
}

TEST_F(ActionTest, ActingBesideAFoeDrawsItsAttackAndACastMayBeLostToIt) {
    TurnFoeIntoAChangedCharacter();
    Arm(*foe, 0);
    hero->skillValues[10] = 1;
    {
        // A failed use of skill 10 still counts and draws the foe's blow
        // (15 hits, the sword shows 7).
        ScriptedDice dice{Face(10), Face(15), Face(7)};
        EXPECT_TRUE(master_.HandleAction(Id(hero), 1, 10, 0, 0, 0, 0));
        EXPECT_EQ(dice.Remaining(), 0);
        EXPECT_EQ(To(Id(foe), GAMEMESSAGE_FIGHT_COMMAND, 0).size(), 1u);
    }
    posted_.clear();
    Combat().opportunityCount.fill(0);
    for (auto& row : Combat().opportunityTargets) row.fill(-1);
    hero->classLevels[4] = 1;
    hero->abilityScores[4] = 12;
    hero->skillValues[5] = 10;
    {
        // Divine spell 10 at the foe: hit for 7, concentration 5 + 10
        // against 10 + 7 + 1 fails and the spell goes nowhere.
        ScriptedDice dice{Face(15), Face(7), Face(5)};
        EXPECT_TRUE(master_.HandleAction(Id(hero), 5, 10, 4, Id(foe), 0, 0));
        EXPECT_EQ(dice.Remaining(), 0);
        const std::vector<sGameMessage> told = To(Id(hero), GAMEMESSAGE_ACTION);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ((std::vector<int32_t>{told[0].p1, told[0].p2, told[0].p3, told[0].p4, told[0].p5, told[0].p7,
                                        told[0].p8, told[0].p9}),
                  (std::vector<int32_t>{5, 10, 4, Id(foe), -1, 1, 0, 0}));
        // The lost cast must leave nothing open: no caster is pending, and the target count stands
        // at its limit, so the cast waits for no further target.
        EXPECT_EQ(master_.pendingCaster, -1);
        EXPECT_EQ(master_.pendingTargetCount, master_.pendingTargetLimit);
    }
}

TEST_F(ActionTest, ATrapCastingOutOfTurnDrawsNoAttackOnTheCombatant) {
    Arm(*foe, 0);
    auto owned = std::make_unique<cItem>();
    // Taken before the move into the world's registry, after which owned is empty.
    cItem* trap = owned.get();
    trap->thingType = THING_TYPE_INTERACTIVE_ITEM;
    trap->world = &world_;
    trap->SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    trap->SetMaxHitPoints(10);
    trap->SetHitPoints(10);
    ASSERT_TRUE(world_.GetActorList().Add(std::move(owned)));
    ScriptedDice dice;
    // The trap has no place in the initiative order and casts while the hero holds the turn beside
    // the foe. The cast must not be put down to the hero, so no die falls and the foe does not
    // swing.
    EXPECT_FALSE(master_.HandleAction(Id(trap), 5, 10, 4, Id(hero), 0, 0));
    EXPECT_EQ(dice.Drawn(), 0);
    EXPECT_TRUE(To(Id(foe), GAMEMESSAGE_FIGHT_COMMAND, 0).empty());
    const std::vector<sGameMessage> told = To(Id(trap), GAMEMESSAGE_ACTION);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].p7, 0) << "the spell goes off";
}

TEST_F(ActionTest, FailingSpellsAndDistractionTakeTheCast) {
    hero->classLevels[4] = 1;
    hero->abilityScores[4] = 12;
    GiveEffect(*hero, 59);
    struct Case {
        const char* name;
        int32_t pendingSpell;
        std::vector<int32_t> faces;
        int32_t text;
    };
    // Under effect 59 a d5 of 1 loses the spell, unless divine spell 24 is
    // being cast; the far target then stops the cast for its range.
    const Case cases[] = {
        {"a d5 of 1", 0, {Face(1)}, 996},
        {"a d5 of 2", 0, {Face(2)}, 279},
        {"divine spell 24 pending", 24, {}, 279},
    };
    for (const Case& c : cases) {
        posted_.clear();
        master_.pendingSpell = c.pendingSpell;
        ScriptedDice dice;
        for (int32_t face : c.faces) dice.Add(face);
        EXPECT_FALSE(master_.HandleAction(Id(hero), 5, 10, 4, Id(far), 0, 0)) << c.name;
        EXPECT_EQ(Texts(), std::vector<int32_t>{c.text}) << c.name;
        // Together the two checks fix the exact number of dice: none left over and none thrown
        // beyond the script. For pending spell 24 the script is empty, so they show that the d5
        // was skipped.
        EXPECT_EQ(dice.Remaining(), 0) << c.name;
        EXPECT_EQ(dice.Overruns(), 0) << c.name;
    }
    // Effect 59 has to go, or its d5 would take the die meant for the concentration check below.
    for (auto& effect : hero->gameEffects) effect.reset();
    master_.pendingSpell = 0;
    // Under effect 68 a concentration check below 15 loses the cast and
    // spends an action; the foe, down, strikes nobody.
    GiveEffect(*hero, 68);
    foe->hitPoints = 0;
    for (int32_t face : {14, 15}) {
        posted_.clear();
        Combat().actionsUsed = 0;
        ScriptedDice dice{Face(face)};
        const bool lost = face == 14;
        EXPECT_EQ(master_.HandleAction(Id(hero), 5, 10, 4, Id(foe), 0, 0), !lost) << face;
        EXPECT_EQ(dice.Overruns(), 0) << face;
        // This text is addressed to the hero itself and not to the game, so Texts would not find
        // it.
        const std::vector<sGameMessage> floating = To(Id(hero), GAMEMESSAGE_SHOW_TEXT);
        ASSERT_EQ(floating.size(), lost ? 1u : 0u) << face;
        if (lost) {
            EXPECT_EQ((std::vector<int32_t>{floating[0].p1, floating[0].p2, floating[0].p3, floating[0].p4}),
                      (std::vector<int32_t>{280, 0, 150, 255}));
        }
        EXPECT_EQ(Combat().actionsUsed, lost ? 1 : 0) << face;
        const std::vector<sGameMessage> told = To(Id(hero), GAMEMESSAGE_ACTION);
        ASSERT_EQ(told.size(), 1u) << face;
        // The hero is told of an action in both cases, with p1 8 in place of the cast's own 5 when
        // the spell is lost.
        EXPECT_EQ(told[0].p1, lost ? 8 : 5) << face;
    }
}

TEST_F(ActionTest, UnseenOrFlatFootedThreatsTakeNoAttack) {
    Arm(*foe, 0);
    ScriptedDice dice;
    GiveEffect(*hero, 37);
    EXPECT_FALSE(Combat().ProvokeCastingAttacks(4, 1));
    EXPECT_TRUE(To(Id(foe), GAMEMESSAGE_FIGHT_COMMAND, 0).empty());
    // The hero can be seen again, so in the second half being flat-footed is the only thing that
    // holds the foe back.
    for (auto& effect : hero->gameEffects) effect.reset();
    // Round 0 and the foe's turn to come, not aware: flat-footed.
    Combat().round = 0;
    Combat().flags[1] = 0;
    EXPECT_FALSE(Combat().ProvokeCastingAttacks(4, 1));
    EXPECT_EQ(dice.Drawn(), 0);
}

TEST_F(ActionTest, UnknownKindsAreDroppedWithAWarning) {
    ScriptedDice dice;
    for (int32_t kind : {-1, 15, 200}) {
        // Cleared for each kind, so a warning from an earlier pass cannot satisfy the check.
        log_.Clear();
        Combat().ResolveAction(Id(foe), kind, 0);
        EXPECT_TRUE(log_.Contains("WARNING:")) << kind;
    }
    EXPECT_TRUE(posted_.empty());
}

TEST_F(ActionTest, LeavingCombatNeedsAFleeingCombatantAndNoAbleEnemyNear) {
    ScriptedDice dice;
    // Without the fleeing flag the request is dropped silently; with it, an able enemy nearby
    // earns text 952. Only the third request goes through.
    Combat().ResolveAction(Id(foe), 3, 0);
    EXPECT_TRUE(posted_.empty());
    Combat().flags[0] |= COMBATANT_FLEEING;
    Combat().ResolveAction(Id(foe), 3, 0);
    EXPECT_EQ(Texts(), std::vector<int32_t>{952});
    EXPECT_EQ(Combat().ids[0], Id(hero));
    // The near foe is down; the other stands 700 units away.
    foe->hitPoints = 0;
    far->SetPosition(Vector3(0.0f, 700.0f, 0.0f));
    Combat().ResolveAction(Id(foe), 3, 0);
    // The slot is emptied to -1 in place; the combatants behind it do not move up.
    EXPECT_EQ(Combat().ids[0], -1);
}

// Records 0, 1 and 2 are undead of 3, 5 and 4 hit dice at 100, 200 and 300 units. Record 3 has 1
// hit die, stands nearest at 50 units and carries a quality bit that keeps it from being turned.
// undead_ is indexed by record, not by place in the group.
class TurningTest : public AttackFixture {
protected:
    TurningTest() {
        sMonsterRecord undead;
        undead.typeMaskLow = 1u << 26;
        std::vector<sMonsterRecord> records;
        for (uint8_t hitDice : {3, 5, 4}) {
            undead.hitDice = hitDice;
            records.push_back(undead);
        }
        undead.hitDice = 1;
        undead.qualityMask = 1u << 8;
        records.push_back(undead);
        InstallMonsterTables(records, {{}, {}, {}, {}}, {});
        cleric = AddFighter(THING_TYPE_PLAYER_CHARACTER, Vector3(0.0f, 0.0f, 0.0f));
        cleric->classLevels[4] = 6;
        // Farthest first in the group: the turning takes the nearest first.
        for (uint16_t record : {2, 1, 0, 3}) {
            auto monster = std::make_unique<CMonster>();
            monster->thingType = THING_TYPE_MONSTER;
            monster->recordIndex = record;
            monster->world = &world_;
            const float distance = record == 3 ? 50.0f : 100.0f * static_cast<float>(record + 1);
            monster->SetPosition(Vector3(distance, 0.0f, 0.0f));
            monster->maxHitPoints = 12;
            monster->hitPoints = 12;
            undead_[record] = monster.get();
            world_.GetActorList().Add(std::move(monster));
            group_.memberIds[group_.memberCount++] = Id(undead_[record]);
        }
        // The undead get no combatant slots; the session knows them through the encounter group
        // set below.
        StartFight({cleric}, {cleric}, {});
        Combat().encounters[0] = &group_;
        Combat().encounterCount = 1;
    }
    // Undoes the constructor's InstallMonsterTables, so these records do not reach the next test.
    ~TurningTest() override { ReleaseMonsterTables(); }

    Fighter* cleric = nullptr;
    CMonster* undead_[4] = {};
    CEncounter group_;
};

TEST_F(TurningTest, BudgetAndLevelBoundaries) {
    // Check 10: highest hit dice 6; budget 1 + 1 + 6 = 8. The nearest (3 hit
    // dice, level 6 = 2 x 3) is destroyed, leaving 5; the next (5) equals
    // the budget and is passed over; the last (4) is turned.
    ScriptedDice dice{Face(10), Face(1), Face(1)};
    EXPECT_TRUE(Combat().TurnUndead(*cleric));
    const std::vector<sGameMessage> destroyed = To(Id(undead_[0]), GAMEMESSAGE_FIGHT_COMMAND, FIGHT_TAKE_DAMAGE);
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0].p3, 12);
    EXPECT_EQ(destroyed[0].p5, 1);
    EXPECT_EQ(destroyed[0].p6, 241);
    EXPECT_EQ(destroyed[0].delay, 500u);
    // A monster needs fewer hit dice than the budget left, and 5 is not below 5. The search goes
    // on past it to the one of 4, which is turned but not destroyed because level 6 is less than 2
    // x 4.
    EXPECT_TRUE(To(Id(undead_[1]), GAMEMESSAGE_FIGHT_COMMAND).empty());
    const std::vector<sGameMessage> turned = To(Id(undead_[2]), GAMEMESSAGE_FIGHT_COMMAND, 8);
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned[0].senderId, Id(cleric));
    // The refusing undead is met first yet costs no budget. Had its 1 hit die been taken off, 8 -
    // 1 - 3 = 4 would be left and the last monster, of 4, would be passed over.
    const std::vector<sGameMessage> refused = To(Id(undead_[3]), GAMEMESSAGE_SHOW_TEXT, 816);
    EXPECT_EQ(refused.size(), 1u);
    ASSERT_NE(Text(899), nullptr);
    EXPECT_EQ(Text(899)->p3, 6);
    ASSERT_NE(Text(900), nullptr);
    EXPECT_EQ(Text(900)->p3, 8);
    EXPECT_EQ(Text(901), nullptr);
    EXPECT_EQ(Combat().actionsUsed, 1);
}

TEST_F(TurningTest, NothingTurnedIsSaid) {
    // Check 0 (-4): highest hit dice 2; nothing of 3 or more is turned.
    cleric->abilityScores[5] = 1;
    ScriptedDice dice{Face(5), Face(1), Face(1)};
    Combat().TurnUndead(*cleric);
    EXPECT_NE(Text(901), nullptr);
}

}  // namespace
