/*
 * Runs single actions through the game master and checks which are refused, which roll dice and
 * which messages come out. A test places actors and items in the fixture's world, scripts the dice
 * and gives Act a list of words, the first of which selects the kind of action: 3 uses an item, 4
 * casts an arcane spell, 5 a divine one. It then compares the resulting transcript through Texts
 * and Posted, and some tests also read the master's pending caster and target. A cast at several
 * targets leaves a selection open in the master, so the order of Act calls within a test matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gamemaster/CGameMaster.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "rules/cItem.h"
#include "tests/gamemaster/ActionRefereeFixture.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/ScriptedDice.h"
#include "tests/support/TestRulesActor.h"
#include "things/cActorList.h"

namespace {

using gmtest::ActionRefereeTest;
using testsupport::ScriptedDice;
using testsupport::TestRulesActor;

// ARCANE and DIVINE index classLevels, and ARCANE also gives the bit in the wand's class mask (1
// << 3 = 8). They are not the first word of an action: an arcane cast starts with 4 and a divine
// one with 5, while 3 there means the use of an item.
constexpr int32_t ARCANE = 3;
constexpr int32_t DIVINE = 4;
// An index into skillValues, not a third class, although the number follows on from the two above.
constexpr int32_t CONCENTRATION = 5;
// Arcane spell 10: level 1, range 100 + 10 feet a level, aimed at one
// creature and then more. Divine spell 10: level 1, 9 feet, one creature.
constexpr int32_t MISSILES = 10;
// The same number as MISSILES. The first word of the action decides which table it is looked up
// in, so {4, 10, ...} and {5, 10, ...} are different spells.
constexpr int32_t TOUCH_SPELL = 10;
// Arcane spell 29 is of level 3; power 8 is hostile, aimed at a creature,
// with a reach of 25 + 5 feet a level.
constexpr int32_t THIRD_LEVEL_SPELL = 29;
constexpr int32_t POWER = 8;

// Item rows after the fixture's three: a scroll, an arcane wand of kind 9
// whose power sits in its second property, and a charged rod of kind 6.
constexpr uint16_t SCROLL = 3;
constexpr uint16_t WAND = 4;
constexpr uint16_t ROD = 5;
constexpr uint8_t SCROLL_CASTER_LEVEL = 5;
constexpr uint8_t WAND_CASTER_LEVEL = 5;

// A test actor that knows one arcane spell.
class Caster : public TestRulesActor {
public:
    // True for exactly one number, so assigning knownSpell replaces what the caster knows instead
    // of adding to it. With the default of -1 no spell of the tables is known.
    bool HasUniqueId(int32_t id) const override { return id == knownSpell; }
    int32_t knownSpell = -1;
};

class CastingTest : public ActionRefereeTest {
protected:
    CastingTest() {
        // Property ids are positions in the list installed at the end of this constructor:
        // scrollSpell is 0, power is 1 and bonus is 2. Reordering that list means changing the
        // propertyIds below.
        sItemProperty scrollSpell;
        scrollSpell.spellList = ITEM_SPELL_ARCANE;
        scrollSpell.spellIndex = THIRD_LEVEL_SPELL;
        scrollSpell.casterLevel = SCROLL_CASTER_LEVEL;
        sItemProperty power;
        power.spellList = ITEM_SPELL_POWER;
        power.spellIndex = POWER;
        power.casterLevel = WAND_CASTER_LEVEL;
        sItemProperty bonus;
        bonus.attackBonus = 1;
        std::vector<sItemRecord> records(3, testsupport::MakeItemRecord(4));
        records[1].spellFailure = 20;
        records[2].spellFailure = 10;
        sItemRecord scroll = testsupport::MakeItemRecord(ITEM_KIND_SCROLL);
        scroll.propertyIds[0] = 0;
        sItemRecord wand = testsupport::MakeItemRecord(ITEM_KIND_CHARGED_9);
        wand.classMask = 1u << ARCANE;
        // Slot 0 holds the plain attack bonus and slot 1 the power, so the spell is found only by
        // looking past the first property. The cast message checked later has to name slot 1.
        wand.propertyIds[0] = 2;
        wand.propertyIds[1] = 1;
        sItemRecord rod = testsupport::MakeItemRecord(ITEM_KIND_CHARGED);
        rod.propertyIds[0] = 1;
        // Rows 0 to 2 exist already, so this order is what makes the scroll row 3, the wand row 4
        // and the rod row 5, as SCROLL, WAND and ROD expect.
        records.insert(records.end(), {scroll, wand, rod});
        // Ends the fixture's item table scope before the next one is constructed. Assignment alone
        // would construct the new scope first and destroy the old one after it, so the old
        // destructor would run with the new tables already installed.
        items_.reset();
        items_ = std::make_unique<testsupport::ItemTableScope>(std::vector<sItemProperty>{scrollSpell, power, bonus},
                                                               std::move(records));
    }

    Caster* AddCaster(const Vector3& at = Vector3(0, 0, 0)) {
        auto owned = std::make_unique<Caster>();
        Caster* caster = owned.get();
        caster->thingType = THING_TYPE_PLAYER_CHARACTER;
        caster->world = &world_.world;
        caster->SetPosition(at);
        caster->maxHitPoints = 10;
        caster->hitPoints = 10;
        // The actor list takes ownership here; the raw pointer that is returned stays usable only
        // while the list keeps the actor.
        EXPECT_TRUE(world_.world.GetActorList().Add(std::move(owned)));
        return caster;
    }
    // An item of the row carried by the actor, equipped or in the pack.
    CEquipment* Carry(CBrelActor& actor, uint16_t row, bool equipped = false, uint16_t charges = 0) {
        auto owned = std::make_unique<CEquipment>();
        CEquipment* item = owned.get();
        item->itemIndex = row;
        item->charges = charges;
        EXPECT_TRUE(world_.world.GetActorList().Add(std::move(owned)));
        // The actor list owns the item, and the inventory entry is made from the plain pointer.
        // The entry begins with whatever AppendInventoryEntry sets, so the equipped flag is
        // written afterwards in both directions.
        sInventory* entry = actor.AppendInventoryEntry(item);
        // An ASSERT cannot be used in a function that returns a value, so a missing entry is
        // reported here and the next line guards against it.
        EXPECT_NE(entry, nullptr);
        if (entry != nullptr) entry->equipped = equipped ? 1 : 0;
        return item;
    }
    TestRulesActor* Creature(const Vector3& at) {
        return testsupport::AddTestActor(world_.world, THING_TYPE_CREATURE, at, 10);
    }
    // Builds one complete transcript line for a text shown over a thing, with an optional number
    // such as the face of a die. Posted compares text, so the spacing and the six trailing zeros
    // have to match the transcript's format exactly.
    std::string Panel(int32_t text, int32_t over, int32_t number = 0) const {
        return "57 14:0 -> 6:0 [" + std::to_string(text) + " " + std::to_string(over) + " " + std::to_string(number) +
               " 0 0 0 0 0 0] +0 net";
    }
};

// Follows one caster through a lost cast, a cast that goes off, and a second target in the same
// selection. At level 3 the spell reaches 100 + 3 x 10 = 130 feet, so both foes are well in range
// and only the armour roll decides.
TEST_F(CastingTest, AnArcaneCastIsLostToArmourWhenTheD100RollsBelowTheSpellFailure) {
    Caster* mage = AddCaster();
    mage->classLevels[ARCANE] = 3;
    mage->abilityScores[5] = 12;
    mage->knownSpell = MISSILES;
    Carry(*mage, 1, true);
    Carry(*mage, 2, true);
    TestRulesActor* foe = Creature(Vector3(100, 0, 0));
    TestRulesActor* second = Creature(Vector3(120, 0, 0));
    const int32_t mageId = Id(mage);
    {
        // Spell failure 20 + 10 = 30: a d100 of 29 takes the spell.
        ScriptedDice dice({ScriptedDice::Face(29)});
        EXPECT_TRUE(Act(mage, {4, MISSILES, 4, Id(foe)}));
        EXPECT_EQ(Texts(), std::vector<int32_t>{343});
        // A lost cast still returns true and is still posted, but with 1 in the seventh word and 0
        // in the last two. No selection is opened, so pendingCaster stays at -1.
        EXPECT_TRUE(Posted(ToThing(50, mageId, {4, MISSILES, 4, Id(foe), 0, 0, 1, 0, 0})));
        EXPECT_EQ(world_.master.pendingCaster, -1);
    }
    {
        // 30 does not; the missiles go to more than one creature (bit 0x10)
        // and the selection of two targets at level 3 begins.
        ScriptedDice dice({ScriptedDice::Face(30)});
        EXPECT_TRUE(Act(mage, {4, MISSILES, 4, Id(foe)}));
        EXPECT_EQ(Texts(), std::vector<int32_t>{});
        EXPECT_TRUE(Posted(ToThing(50, mageId, {4, MISSILES, 4, Id(foe), -1, 0, 0, 1, 1})));
        EXPECT_EQ(world_.master.pendingCaster, mageId);
        EXPECT_EQ(world_.master.pendingAimedTarget, Id(foe));
    }
    {
        // While the selection runs the armour is not tested again.
        ScriptedDice dice;
        EXPECT_TRUE(Act(mage, {4, MISSILES, 4, Id(second)}));
        EXPECT_EQ(dice.Drawn(), 0);
        // The last word counts the targets chosen so far: 1 for the first foe and 2 here.
        EXPECT_TRUE(Posted(ToThing(50, mageId, {4, MISSILES, 4, Id(second), -1, 0, 0, 1, 2})));
    }
}

// Each case has one thing wrong with it, and a refusal has to come before any die is drawn. Where
// a text is expected it must also be the only line in the transcript, so a refused cast posts
// nothing else.
TEST_F(CastingTest, CastsRefusedBeforeTheSpellGoesOff) {
    Caster* mage = AddCaster();
    mage->classLevels[ARCANE] = 3;
    mage->abilityScores[5] = 12;
    mage->knownSpell = MISSILES;
    TestRulesActor* foe = Creature(Vector3(100, 0, 0));
    TestRulesActor* farFoe = Creature(Vector3(5000, 0, 0));
    struct Case {
        const char* name;
        std::vector<int32_t> words;
        std::vector<int32_t> texts;
    };
    const std::vector<Case> cases = {
        {"a spell number past the table", {4, 66, 4, Id(foe)}, {}},
        {"a spell the caster does not know", {4, MISSILES + 1, 4, Id(foe)}, {}},
        {"out of range", {4, MISSILES, 4, Id(farFoe)}, {279}},
        {"a divine spell of a caster without divine spells", {5, TOUCH_SPELL, 4, Id(foe)}, {277}},
        {"a divine spell number past the table", {5, 55, 4, Id(foe)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDice dice;
        EXPECT_FALSE(Act(mage, {c.words[0], c.words[1], c.words[2], c.words[3]}));
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(transcript_.Lines().size(), c.texts.size());
        EXPECT_EQ(dice.Drawn(), 0);
    }
    mage->knownSpell = 50;  // level 6: none a day at caster level 3
    EXPECT_FALSE(Act(mage, {4, 50, 4, Id(foe)}));
    EXPECT_EQ(Texts(), std::vector<int32_t>{277});
    mage->knownSpell = MISSILES;
    // The array is indexed by spell level. Twenty casts of level 1 exceed what a level 3 caster
    // has in a day, and the refusal uses the same text 277 as a spell level with no casts at all.
    mage->arcaneSpellsCast[1] = 20;
    EXPECT_FALSE(Act(mage, {4, MISSILES, 4, Id(foe)}));
    EXPECT_EQ(Texts(), std::vector<int32_t>{277});
}

// The fallen foe is listed before the scholar, so a search that did not skip actors without hit
// points would spend the die on it. Recognition only adds a panel over the scholar: the cast
// message is the same in both cases.
TEST_F(CastingTest, TheFirstAbleFoeWithSpellcraftRecognisesASpellInAFight) {
    Caster* mage = AddCaster();
    mage->classLevels[ARCANE] = 3;
    mage->abilityScores[5] = 12;
    mage->knownSpell = MISSILES;
    TestRulesActor* fallen = Creature(Vector3(500, 0, 0));
    fallen->hitPoints = 0;
    TestRulesActor* scholar = Creature(Vector3(600, 0, 0));
    scholar->skillValues[6] = 10;
    StartFightWithTurnOf(mage);
    CCombatSession& combat = world_.master.combat;
    combat.ids[1] = Id(fallen);
    combat.ids[2] = Id(scholar);
    combat.combatantCount = 3;
    // The enemies of combatant 0, in the order in which they are tried.
    combat.enemies[0][0] = Id(fallen);
    combat.enemies[0][1] = Id(scholar);
    struct Case {
        int32_t face;
        bool recognised;
    };
    // Spellcraft 10 + d20 against 15 + spell level 1.
    for (const Case& c : {Case{5, false}, Case{6, true}}) {
        SCOPED_TRACE(c.face);
        // The cast of the previous round leaves a selection open. Without this the next Act would
        // count as its second target, and the last word would be 2 instead of 1.
        world_.master.CancelTargetSelection();
        ScriptedDice dice({ScriptedDice::Face(c.face)});
        EXPECT_TRUE(Act(mage, {4, MISSILES, 4, Id(scholar)}));
        EXPECT_EQ(dice.Drawn(), 1) << "the fallen foe does not try";
        EXPECT_EQ(Posted(Panel(330, Id(scholar))), c.recognised);
        EXPECT_TRUE(Posted(ToThing(50, Id(mage), {4, MISSILES, 4, Id(scholar), -1, 0, 0, 1, 1})));
    }
}

// The result of Act tells whether an action was spent, not whether the spell went off: the trap's
// cast is posted and still returns false. The spell reaches 9 feet, which is 108 units at 12 units
// a foot, so 500 is out of range for the priest and 50 is within it.
TEST_F(CastingTest, AnInteractiveItemCastsOutOfRangeAndNeverSpendsAnAction) {
    TestRulesActor* priest = Character();
    priest->classLevels[DIVINE] = 1;
    priest->abilityScores[4] = 12;
    TestRulesActor* farFoe = Creature(Vector3(500, 0, 0));
    EXPECT_FALSE(Act(priest, {5, TOUCH_SPELL, 4, Id(farFoe)}));
    EXPECT_EQ(Texts(), std::vector<int32_t>{279});
    cItem* trap = Place(Vector3(0, 0, 0));
    EXPECT_FALSE(Act(trap, {5, TOUCH_SPELL, 4, Id(farFoe)}));
    EXPECT_TRUE(Posted(ToThing(50, Id(trap), {5, TOUCH_SPELL, 4, Id(farFoe), -1, 0, 0, 0, 1})));
    TestRulesActor* nearFoe = Creature(Vector3(50, 0, 0));
    // The extra word 77 does not survive: the posted message has -1 in the fifth place.
    EXPECT_TRUE(Act(priest, {5, TOUCH_SPELL, 4, Id(nearFoe), 77}));
    EXPECT_TRUE(Posted(ToThing(50, Id(priest), {5, TOUCH_SPELL, 4, Id(nearFoe), -1, 0, 0, 0, 1})));
}

TEST_F(CastingTest, OngoingDamageNeedsConcentrationOfTenHalfTheDamageAndTheSpellLevel) {
    TestRulesActor* priest = Character();
    priest->classLevels[DIVINE] = 1;
    priest->abilityScores[4] = 12;
    priest->skillValues[CONCENTRATION] = 2;
    priest->ongoingDamage = 7;  // 10 + 3 + level 1: 14
    TestRulesActor* foe = Creature(Vector3(50, 0, 0));
    struct Case {
        int32_t face;
        bool lost;
    };
    // Concentration 2 + 11 = 13 fails against 14, and 2 + 12 = 14 holds. Text 883 appears either
    // way; a loss adds 822 and posts the single word 8 in place of the cast. Unlike a cast lost to
    // armour, this one returns false.
    for (const Case& c : {Case{11, true}, Case{12, false}}) {
        SCOPED_TRACE(c.face);
        ScriptedDice dice({ScriptedDice::Face(c.face)});
        EXPECT_EQ(Act(priest, {5, TOUCH_SPELL, 4, Id(foe)}), !c.lost);
        EXPECT_EQ(Texts(), c.lost ? (std::vector<int32_t>{883, 822}) : std::vector<int32_t>{883});
        EXPECT_EQ(Posted(ToThing(50, Id(priest), {8})), c.lost);
        EXPECT_EQ(Posted(ToThing(50, Id(priest), {5, TOUCH_SPELL, 4, Id(foe), -1, 0, 0, 0, 1})), !c.lost);
    }
}

// Act returns true in all four cases, so a failed reading costs the action as well. The first d20
// is compared with 2 x 3 = 6 and its face is shown in the panel with text 999; a second d20 is
// rolled only after a failure.
TEST_F(CastingTest, AScrollAboveTheReadersSpellsIsReadOnTwiceItsLevelOrMayHurt) {
    TestRulesActor* reader = Character();
    reader->classLevels[0] = 1;  // no spells of its own
    const int32_t readerId = Id(reader);
    struct Case {
        const char* name;
        std::vector<int32_t> faces;
        std::vector<int32_t> texts;
        bool read;
        bool hurt;
    };
    // Spell level 3: a d20 of 6 reads it. A failed reading hurts on a 1 or
    // when the second d20 plus the Wisdom modifier (0) stays below 5; the
    // mishap deals as many d6 as the scroll's caster level (5 x 3).
    const std::vector<Case> cases = {
        {"read", {6}, {999, 1000}, true, false},
        {"failed without mishap", {5, 5}, {999, 818, 999, 964}, false, false},
        {"a mishap on a 1", {5, 1, 3, 3, 3, 3, 3}, {999, 818, 999, 959}, false, true},
        {"a mishap below 5", {1, 4, 3, 3, 3, 3, 3}, {999, 818, 999, 959}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round carries a new scroll with one charge, so no case depends on what an earlier
        // reading left behind.
        CEquipment* scroll = Carry(*reader, SCROLL, false, 1);
        const int32_t scrollId = Id(scroll);
        ScriptedDice dice;
        for (int32_t face : c.faces) dice.Add(ScriptedDice::Face(face));
        EXPECT_TRUE(Act(reader, {3, scrollId, 2, readerId}));
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_TRUE(Posted(Panel(999, readerId, c.faces[0])));
        // All scripted faces must have been used. This pins the number of damage dice to five, as
        // a shorter roll would leave some over.
        EXPECT_EQ(dice.Remaining(), 0);
        EXPECT_EQ(Posted(ToThing(50, readerId, {3, scrollId, 2, readerId, 0, 0, 0, 1, 1})), c.read);
        EXPECT_EQ(Posted(ToThing(48, readerId, {17, 0, 15, -1, 1, 307})), c.hurt);
    }
}

// Removes one obstacle at a time, so the texts also show the order of the checks: at first the
// wand has neither a suitable user nor charges, and only the class is reported.
TEST_F(CastingTest, ItemPowersNeedTheClassChargesReachAndACarrier) {
    Caster* mage = AddCaster();
    const int32_t mageId = Id(mage);
    CEquipment* wand = Carry(*mage, WAND, false, 0);
    const int32_t wandId = Id(wand);
    TestRulesActor* foe = Creature(Vector3(100, 0, 0));     // power 8 at level 5 reaches 50 feet
    TestRulesActor* farFoe = Creature(Vector3(700, 0, 0));  // beyond 600 units
    EXPECT_FALSE(Act(mage, {3, wandId, 4, Id(foe)}));
    EXPECT_EQ(Texts(), std::vector<int32_t>{276}) << "the wand is for class 3";
    mage->classLevels[ARCANE] = 1;
    EXPECT_FALSE(Act(mage, {3, wandId, 4, Id(foe)}));
    EXPECT_EQ(Texts(), std::vector<int32_t>{302}) << "no charges";
    wand->charges = 3;
    EXPECT_FALSE(Act(mage, {3, wandId, 4, Id(farFoe)}));
    EXPECT_EQ(Texts(), std::vector<int32_t>{279});
    EXPECT_FALSE(Act(mage, {3, wandId, 8, 10, 0, 0}));
    EXPECT_TRUE(transcript_.Lines().empty()) << "power 8 takes no point";
    EXPECT_FALSE(Act(mage, {3, 4711, 4, Id(foe)}));
    EXPECT_TRUE(transcript_.Lines().empty()) << "an item the actor does not carry";

    // A hostile power outside a fight is allowed for kind 9; the words tell
    // the property slot and the end of the one-target selection.
    EXPECT_TRUE(Act(mage, {3, wandId, 4, Id(foe), 55}));
    // The whole transcript is compared, so the cast is the only line. The 55 passed in the fifth
    // place is replaced by -1, and the seventh word is property slot 1.
    EXPECT_EQ(transcript_.Lines(), (std::vector<std::string>{ToThing(50, mageId, {3, wandId, 4, Id(foe), -1, 0, 1, 1, 1})}));
    EXPECT_EQ(world_.master.pendingAimedTarget, Id(foe));

    // The rod carries the same power 8, has charges left and the foe is in reach, but an item of
    // its kind is refused outside a fight.
    CEquipment* rod = Carry(*mage, ROD, false, 2);
    EXPECT_FALSE(Act(mage, {3, Id(rod), 4, Id(foe)}));
    EXPECT_EQ(Texts(), std::vector<int32_t>{278});

    // With no hit points left the user casts nothing. The only line is a message of code 4 that
    // names the wand by its id and its row.
    mage->hitPoints = 0;
    EXPECT_FALSE(Act(mage, {3, wandId, 4, Id(foe)}));
    EXPECT_EQ(transcript_.Lines(), (std::vector<std::string>{ToThing(4, mageId, {0, wandId, WAND, 1})}));
}

// Adds monster records to the item tables of CastingTest. The records are installed through free
// functions and not held by a member, so the destructor has to release them after each test.
class MonsterAbilityTest : public CastingTest {
protected:
    MonsterAbilityTest() {
        sMonsterRecord record;
        record.hitDice = 3;
        record.powers[0] = 2;
        record.powers[1] = POWER;
        sMonsterRecord undead;
        undead.typeMaskLow = 1u << 26;
        InstallMonsterTables({record, undead}, {{}, {}}, {});
    }
    ~MonsterAbilityTest() override { ReleaseMonsterTables(); }

    // A monster of record 0 (powers 2 and 8) or 1 (an undead).
    CMonster* Monster(const Vector3& at, uint16_t record = 0) {
        auto owned = std::make_unique<CMonster>();
        CMonster* monster = owned.get();
        monster->thingType = THING_TYPE_MONSTER;
        monster->recordIndex = record;
        monster->world = &world_.world;
        monster->SetPosition(at);
        monster->maxHitPoints = 10;
        monster->hitPoints = 10;
        EXPECT_TRUE(world_.world.GetActorList().Add(std::move(owned)));
        return monster;
    }
};

// The refusals come in stages: wrong kind of actor, no fight, a power that is not in the record, a
// number past the table, and distance. Only distance is explained with a text. At 12 units a foot,
// 3000 units are 250 feet, which 25 + 5 a level would reach only at level 45.
TEST_F(MonsterAbilityTest, OnlyAMonsterUsesItsOwnPowersInAFightAndInReach) {
    CMonster* troll = Monster(Vector3(0, 0, 0));
    const int32_t trollId = Id(troll);
    TestRulesActor* hero = Character(Vector3(100, 0, 0));
    TestRulesActor* farHero = Character(Vector3(3000, 0, 0));
    EXPECT_FALSE(Act(hero, {6, POWER, 4, trollId}));
    EXPECT_TRUE(transcript_.Lines().empty()) << "a character has no monster abilities";
    EXPECT_FALSE(Act(troll, {6, POWER, 4, Id(hero)}));
    EXPECT_TRUE(transcript_.Lines().empty()) << "a hostile power outside a fight";
    StartFightWithTurnOf(troll);
    EXPECT_FALSE(Act(troll, {6, 3, 4, Id(hero)}));
    EXPECT_TRUE(transcript_.Lines().empty()) << "a power its record does not give";
    EXPECT_FALSE(Act(troll, {6, 17, 4, Id(hero)}));
    EXPECT_TRUE(transcript_.Lines().empty()) << "a power past the table";
    EXPECT_FALSE(Act(troll, {6, POWER, 4, Id(farHero)}));
    EXPECT_EQ(Texts(), std::vector<int32_t>{279});
    EXPECT_TRUE(Act(troll, {6, POWER, 4, Id(hero), 9, 9}));
    // Of the two extra words the first is replaced by -1 and the second is passed on as it came.
    EXPECT_TRUE(Posted(ToThing(50, trollId, {6, POWER, 4, Id(hero), -1, 9})));
    EXPECT_EQ(world_.master.pendingAimedTarget, Id(hero));
}

TEST_F(MonsterAbilityTest, AHealingTouchHarmsAnUndeadFoeInAFight) {
    CMonster* ghoul = Monster(Vector3(20, 0, 0), 1);
    ghoul->maxHitPoints = 30;
    ghoul->hitPoints = 30;
    ghoul->modelId = 50;
    auto ownedPaladin = std::make_unique<CPlayerCharacter>();
    CPlayerCharacter* paladin = ownedPaladin.get();
    paladin->thingType = THING_TYPE_PLAYER_CHARACTER;
    paladin->world = &world_.world;
    // Fills slot 0 of the class order with class 6 and raises the count to 1 in the same step;
    // classLevel is indexed by the class itself, not by the slot.
    paladin->classOrder[paladin->classCount++] = 6;
    paladin->classLevel[6] = 4;
    paladin->abilityScore[5] = 14;  // 4 x 2 = 8 uses of the healing touch
    paladin->maxHitPoints = 20;
    paladin->hitPoints = 20;
    ASSERT_TRUE(world_.world.GetActorList().Add(std::move(ownedPaladin)));
    StartFightWithTurnOf(paladin);
    {
        ScriptedDice dice({ScriptedDice::Face(20)});
        EXPECT_TRUE(Act(paladin, {1, 11, 4, Id(ghoul)}));
    }
    // The 8 points are level 4 times the modifier of 2 that a score of 14 gives, dealt as damage
    // to the ghoul instead of healing it.
    EXPECT_TRUE(Posted(ToThing(48, Id(ghoul), {17, 0, 8, 0, 1, 12}, 400)));
    EXPECT_TRUE(Posted(ToThing(50, Id(paladin), {1, 11, 4, Id(ghoul), 8, Id(paladin)})));
    EXPECT_FALSE(Posted(ToThing(50, Id(ghoul), {1, 11, 4, Id(ghoul), 8, Id(paladin)}))) << "no healing for it";
}

TEST_F(CastingTest, AStruckItemSetsOffItsBreakTrapAndTakesTheBlow) {
    TestRulesActor* monk = Character();
    monk->classLevels[7] = 1;  // strikes unarmed
    cItem* urn = Place(Vector3(20, 0, 0));
    ASSERT_TRUE(urn->SetTrapIndex(4));  // fires when broken, at the actor
    {
        ScriptedDice dice({ScriptedDice::Face(3), ScriptedDice::Face(3)});
        EXPECT_TRUE(Act(monk, {7, 7, Id(urn)}));
    }
    EXPECT_EQ(Texts(), std::vector<int32_t>{267});
    // The trap answers in the form of an arcane cast, spell 8 aimed at the monk, and is sent to
    // the urn itself. The blow is posted to the monk as well, so the trap does not cancel the
    // strike.
    EXPECT_TRUE(Posted(ToThing(50, Id(urn), {4, 8, 4, Id(monk), -1})));
    EXPECT_EQ(urn->trapSpent, 1);
    EXPECT_TRUE(Posted(ToThing(50, Id(monk), {7, 7, Id(urn)})));
    cItem* farUrn = Place(Vector3(2000, 0, 0));
    EXPECT_FALSE(Act(monk, {7, 7, Id(farUrn)}));
    EXPECT_TRUE(transcript_.Lines().empty()) << "out of reach";
}

}  // namespace
