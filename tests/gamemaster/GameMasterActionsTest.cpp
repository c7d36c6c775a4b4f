/*
 * Plays single actions through the game master and checks what it approves, refuses and counts.
 * Act sends the words of an action for an actor; the first word picks the kind, such as 1 for a
 * skill, 2 for equipping or 7 for using an item. An approval appears as message 50 to the actor,
 * sometimes delayed or with words filled in, and a refusal mostly as text numbers. The result of
 * Act tells whether the action counts, which is separate from approval: a locked door refuses and
 * returns true, while equipping is approved and returns false. Scripted dice fix the rolls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CConsumerItem.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CTransporterItem.h"
#include "rules/cItem.h"
#include "tests/gamemaster/ActionRefereeFixture.h"
#include "tests/support/ScriptedDice.h"
#include "tests/support/TestRulesActor.h"
#include "things/cActorList.h"

namespace {

using gmtest::ActionRefereeTest;
using testsupport::ScriptedDice;
using testsupport::TestRulesActor;

// Indexes classLevels, whereas the three skills below index skillValues and also serve as the
// second word of a skill action.
constexpr int32_t TRAP_FINDER = 5;
constexpr int32_t SEARCH = 7;
constexpr int32_t OPEN_LOCK = 8;
constexpr int32_t DISARM = 9;
// Trap row 2: difficulty 15, aimed at the actor, power 13; texts 787/788.
constexpr int32_t TRAP_AT_ACTOR = 2;
// A positive lock value names the key record that opens the lock; a negative one gives the
// difficulty of picking it or marks a special lock.
constexpr int32_t KEY_RECORD = 5;

// Lock values are kept as unsigned 16-bit words, so a negative one is stored as its two's
// complement: -20 becomes 65516.
uint16_t LockWord(int32_t value) { return static_cast<uint16_t>(static_cast<int16_t>(value)); }


TEST_F(ActionRefereeTest, OpeningALockOfTwentyGivesOneHundredAndDisarmingFifteenGivesOneHundredFifty) {
    TestRulesActor* thief = Character();
    thief->skillValues[OPEN_LOCK] = 10;
    thief->skillValues[DISARM] = 5;
    cItem* chest = Place();
    chest->trapMarker = 1;
    // The field trapId holds the lock, here one of difficulty 20, and trapMarker set to 1 says
    // that there is one. The trap is separate and is set through SetTrapIndex.
    chest->trapId = LockWord(-20);
    {
        // A face of 10 plus 10 ranks gives 20, which just meets the lock. The block ends this
        // script before the next one is made.
        ScriptedDice dice({ScriptedDice::Face(10)});
        EXPECT_TRUE(Act(thief, {1, OPEN_LOCK, 4, Id(chest)}));
    }
    EXPECT_TRUE(Posted(ToThing(50, Id(thief), {1, OPEN_LOCK, 4, Id(chest)})));
    EXPECT_TRUE(Posted(ToThing(54, Id(thief), {100}, 1000)));
    // Picking the lock removes it: marker and value are both reset, and the same chest can then
    // take a trap for the second half of the test.
    EXPECT_EQ(chest->trapMarker, 0);
    EXPECT_EQ(chest->trapId, cItem::NO_TRAP_ID);
    EXPECT_EQ(Texts(), (std::vector<int32_t>{883, 265}));

    ASSERT_TRUE(chest->SetTrapIndex(TRAP_AT_ACTOR));
    chest->trapNoticed = 1;
    {
        // A face of 10 plus 5 ranks gives 15, just enough for the trap's difficulty of 15.
        ScriptedDice dice({ScriptedDice::Face(10)});
        EXPECT_TRUE(Act(thief, {1, DISARM, 4, Id(chest)}));
    }
    EXPECT_EQ(chest->trapSpent, 1);
    EXPECT_TRUE(Posted(ToThing(54, Id(thief), {150}, 1000)));
    EXPECT_TRUE(Posted("57 14:0 -> 6:0 [787 " + std::to_string(Id(thief)) + " 0 10000 0 0 0 0 0] +0 net"));
}

TEST_F(ActionRefereeTest, AFailedDisarmIsRememberedAndTheNextTryCannotSucceed) {
    TestRulesActor* thief = Character();
    thief->skillValues[DISARM] = 5;
    cItem* chest = Place();
    ASSERT_TRUE(chest->SetTrapIndex(TRAP_AT_ACTOR));
    chest->trapNoticed = 1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // The first try, 9 + 5 = 14, misses 15 by one. The second would reach 25, but by then the
        // thief is recorded as a spotter of this trap, and that makes the try fail whatever the
        // die shows.
        ScriptedDice dice({ScriptedDice::Face(attempt == 0 ? 9 : 20)});
        EXPECT_TRUE(Act(thief, {1, DISARM, 4, Id(chest)})) << "a failed check still counts";
        EXPECT_EQ(Texts(), (std::vector<int32_t>{883, 273}));
        EXPECT_TRUE(chest->IsTrapSpotter(Id(thief)));
        // A failed skill check leaves the trap armed; it does not set it off.
        EXPECT_EQ(chest->trapSpent, 0);
    }
}

TEST_F(ActionRefereeTest, SkillRefusalsBeforeTheCheck) {
    TestRulesActor* thief = Character();
    thief->skillValues[OPEN_LOCK] = 10;
    cItem* keyLock = Place();
    keyLock->trapMarker = 1;
    keyLock->trapId = KEY_RECORD;
    cItem* plain = Place();
    // At 12 units to the foot, 9 feet are 108 units, so 200 is out of reach.
    cItem* far = Place(Vector3(200, 0, 0));
    far->trapMarker = 1;
    far->trapId = LockWord(-20);
    struct Case {
        const char* what;
        std::vector<int32_t> words;
        std::vector<int32_t> texts;
    };
    const std::vector<Case> cases = {
        {"a key lock", {1, OPEN_LOCK, 4, Id(keyLock)}, {732}},
        {"no lock", {1, OPEN_LOCK, 4, Id(plain)}, {269}},
        {"no trap to disarm", {1, DISARM, 4, Id(plain)}, {270}},
        {"beyond 9 feet", {1, OPEN_LOCK, 4, Id(far)}, {279}},
        {"no such skill", {1, 13, 4, Id(plain)}, {}},
        {"a negative skill", {1, -1, 4, Id(plain)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The empty script and the draw count of 0 prove that these refusals come before the roll.
        ScriptedDice dice({});
        EXPECT_FALSE(Act(thief, {c.words[0], c.words[1], c.words[2], c.words[3]}));
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(dice.Drawn(), 0);
    }
    // A skill number out of range gets no text for the player, only this warning in the log.
    EXPECT_TRUE(world_.log.Contains("WARNING: action message names skill 13"));
    EXPECT_TRUE(world_.log.Contains("WARNING: action message names skill -1"));
    EXPECT_EQ(far->trapMarker, 1);
}

TEST_F(ActionRefereeTest, AKeyCarriedByThePartyOpensTheLockAndIsGivenUp) {
    TestRulesActor* hero = Character();
    TestRulesActor* bearer = Character();
    auto owned = std::make_unique<CEquipment>();
    // The raw pointer is taken before the move, because the unique_ptr is empty once the actor
    // list owns the key.
    CEquipment* key = owned.get();
    key->itemIndex = 0;
    ASSERT_TRUE(world_.world.GetActorList().Add(std::move(owned)));
    ASSERT_NE(bearer->AppendInventoryEntry(key), nullptr);
    cItem* door = Place();
    door->trapMarker = 1;
    door->trapId = KEY_RECORD;
    ASSERT_TRUE(door->SetTrapIndex(TRAP_AT_ACTOR));

    EXPECT_TRUE(Act(hero, {7, 1, Id(door)}));
    // The key is given up by its bearer, so this message goes to the bearer, while the approved
    // use goes to the hero at the door.
    EXPECT_TRUE(Posted(ToThing(4, Id(bearer), {5, Id(key)})));
    EXPECT_TRUE(Posted(ToThing(50, Id(hero), {7, 1, Id(door)})));
    EXPECT_EQ(Texts(), (std::vector<int32_t>{282}));
    EXPECT_EQ(door->trapId, cItem::NO_TRAP_ID);
    EXPECT_EQ(door->GetTrap(), nullptr) << "the trap goes with the lock";
}

TEST_F(ActionRefereeTest, ALockedUseIsRefusedWithTheLocksTextAndItsTrapStillFires) {
    struct Case {
        const char* what;
        int32_t lock;
        const char* tag;
        bool trapFinder;
        int32_t text;
    };
    // The values -4000 and -5000 are not treated as difficulties but have texts of their own, the
    // second even for a trap finder. The altar has an ordinary lock of 20 and is told apart by its
    // tag.
    const Case cases[] = {
        {"a missing key", KEY_RECORD, "", false, 1052},
        {"special lock A", -4000, "", false, 1009},
        {"special lock B", -5000, "", true, 777},
        {"the altar", -20, "VyrsaAlt", false, 1051},
        {"a trap finder who fails", -30, "", true, 266},
        {"anyone else", -30, "", false, 1052},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hero and door are new in each case, since a recorded spotter or a spent trap would
        // otherwise carry over into the next one.
        TestRulesActor* hero = Character();
        hero->classLevels[TRAP_FINDER] = c.trapFinder ? 1 : 0;
        cItem* door = Place();
        door->trapMarker = 1;
        door->trapId = LockWord(c.lock);
        std::snprintf(door->uniqueTag, sizeof door->uniqueTag, "%s", c.tag);
        ASSERT_TRUE(door->SetTrapIndex(TRAP_AT_ACTOR));
        // A trap finder's search does not find the trap (d20 1 + 0 ranks).
        ScriptedDice dice({0, 0, 0});
        EXPECT_TRUE(Act(hero, {7, 1, Id(door)}));
        std::vector<int32_t> texts = Texts();
        // Text 883 also appears with the skill checks in the tests above. Dropping it lets one
        // list of expected texts serve actors with and without the trap finder's class.
        texts.erase(std::remove(texts.begin(), texts.end(), 883), texts.end());
        // A key lock puts 732 in front, so a missing key reads 732, 1052, 267, while the other
        // locks start with their own text.
        if (c.lock > 0) {
            EXPECT_EQ(texts, (std::vector<int32_t>{732, c.text, 267}));
        } else {
            EXPECT_EQ(texts, (std::vector<int32_t>{c.text, 267}));
        }
        // The message goes to the door, not the hero: the door does the casting, and the hero is
        // its target in the fourth word.
        EXPECT_TRUE(Posted("50 14:0 -> 2:" + std::to_string(Id(door)) + " [6 13 4 " + std::to_string(Id(hero)) +
                           " -1 0 0 0 0] +0 net"))
            << "the trap casts power 13 at the actor";
        EXPECT_FALSE(Posted(ToThing(50, Id(hero), {7, 1, Id(door)}, 3000)));
        EXPECT_EQ(door->trapSpent, 1);
    }
}

TEST_F(ActionRefereeTest, ATrapFinderWhoFailedBeforeSetsTheTrapOffButTheUseGoesOn) {
    TestRulesActor* thief = Character();
    thief->classLevels[TRAP_FINDER] = 1;
    thief->skillValues[SEARCH] = 20;
    cItem* chest = Place();
    ASSERT_TRUE(chest->SetTrapIndex(TRAP_AT_ACTOR));
    // With the thief on record for this trap, it goes off and the use is approved with a delay of
    // 3000. A first failure, as in the next test, stops the use instead and leaves the trap
    // unspent.
    chest->AddTrapSpotter(Id(thief));
    ScriptedDice dice({ScriptedDice::Face(10)});
    EXPECT_TRUE(Act(thief, {7, 1, Id(chest)}));
    EXPECT_EQ(chest->trapSpent, 1);
    EXPECT_EQ(chest->trapNoticed, 1);
    EXPECT_TRUE(Posted(ToThing(50, Id(thief), {7, 1, Id(chest)}, 3000))) << "the use waits for the trap";
}

TEST_F(ActionRefereeTest, ATrapFinderDisarmsOnTheWayInOrFailsAndStops) {
    struct Case {
        int32_t disarmFace;
        bool disarmed;
    };
    for (const Case& c : {Case{20, true}, Case{1, false}}) {
        SCOPED_TRACE(c.disarmFace);
        TestRulesActor* thief = Character();
        thief->classLevels[TRAP_FINDER] = 1;
        thief->skillValues[SEARCH] = 20;
        thief->skillValues[DISARM] = 1;
        cItem* chest = Place();
        ASSERT_TRUE(chest->SetTrapIndex(TRAP_AT_ACTOR));
        // Faces must follow the order of the rolls: first the search, 10 + 20 = 30, then the
        // disarm check against 15, where 20 + 1 = 21 passes and 1 + 1 = 2 fails.
        ScriptedDice dice({ScriptedDice::Face(10), ScriptedDice::Face(c.disarmFace)});
        EXPECT_TRUE(Act(thief, {7, 1, Id(chest)}));
        EXPECT_EQ(chest->trapSpent, c.disarmed ? 1 : 0);
        EXPECT_EQ(chest->trapNoticed, 1);
        EXPECT_EQ(chest->IsTrapSpotter(Id(thief)), !c.disarmed);
        EXPECT_EQ(Posted(ToThing(50, Id(thief), {7, 1, Id(chest)})), c.disarmed);
        EXPECT_EQ(Posted(ToThing(54, Id(thief), {150}, 1000)), c.disarmed);
    }
}

TEST_F(ActionRefereeTest, TransportersWaitForTheEndOfAFightAndConsumersForTheirItem) {
    TestRulesActor* hero = Character();
    StartFightWithTurnOf(hero);
    CTransporterItem* portal = Place<CTransporterItem>();
    portal->interactiveType = INTERACTIVE_ITEM_TRANSPORTER;
    // The transporter is refused during the fight, yet the result is true, so the refused try
    // still counts.
    EXPECT_TRUE(Act(hero, {7, 1, Id(portal)}));
    EXPECT_EQ(Texts(), (std::vector<int32_t>{429}));
    EXPECT_FALSE(Posted(ToThing(50, Id(hero), {7, 1, Id(portal)})));
    // Ends the fight directly, so that the altar is judged only by the item the hero lacks.
    world_.master.combat.active = 0;

    CConsumerItem* altar = Place<CConsumerItem>();
    altar->interactiveType = INTERACTIVE_ITEM_CONSUMER;
    altar->requiredItemId = KEY_RECORD;
    EXPECT_TRUE(Act(hero, {7, 1, Id(altar)}));
    EXPECT_EQ(Texts(), (std::vector<int32_t>{751}));
}

TEST_F(ActionRefereeTest, OnlyTheCurrentCombatantActsInAFightAndItemsNeverSpendActions) {
    TestRulesActor* hero = Character();
    TestRulesActor* other = Character();
    cItem* lever = Place();
    StartFightWithTurnOf(hero);
    // An actor out of turn gets false, with nothing posted to anyone; the log warning is the only
    // trace.
    EXPECT_FALSE(Act(other, {7, 9, Id(lever)}));
    EXPECT_TRUE(transcript_.Lines().empty());
    EXPECT_TRUE(world_.log.Contains("WARNING: received action message from actor other than current combatant."));
    EXPECT_TRUE(Act(hero, {7, 9, Id(lever), 1, 2, 3}));
    EXPECT_TRUE(Posted(ToThing(50, Id(hero), {7, 9, Id(lever), 1, 2, 3})));
    EXPECT_FALSE(Act(lever, {7, 9, Id(lever)})) << "an item acts out of turn and spends nothing";
    // False does not mean refused here: the lever's action is approved although the turn is the
    // hero's.
    EXPECT_TRUE(Posted(ToThing(50, Id(lever), {7, 9, Id(lever)})));
}

TEST_F(ActionRefereeTest, SelfHealingIsLostToArmourWhenTheD100RollsBelowTheSpellFailure) {
    auto owned = std::make_unique<CPlayerCharacter>();
    CPlayerCharacter* monk = owned.get();
    monk->thingType = THING_TYPE_PLAYER_CHARACTER;
    monk->world = &world_.world;
    monk->classOrder[monk->classCount++] = 7;
    monk->classLevel[7] = 7;  // 14 uses of the healing feature a day
    monk->maxHitPoints = 20;
    // Having 12 of 20 hit points leaves 8 missing, the amount that the approval carries.
    monk->hitPoints = 12;
    ASSERT_TRUE(world_.world.GetActorList().Add(std::move(owned)));
    for (uint16_t row : {1, 2}) {
        auto worn = std::make_unique<CEquipment>();
        worn->itemIndex = row;
        ASSERT_TRUE(world_.world.GetActorList().Add(std::move(worn)));
    }
    // The walk relies on things of one type being neighbours in the actor list: it starts at the
    // first equipment item and stops at another type or the end.
    for (cRenderedThing* thing = world_.world.GetActorList().GetFirstOfType(THING_TYPE_EQUIPMENT);
         thing != nullptr && thing->thingType == THING_TYPE_EQUIPMENT; thing = thing->next) {
        sInventory* entry = monk->AppendInventoryEntry(dynamic_cast<CEquipment*>(thing));
        ASSERT_NE(entry, nullptr);
        entry->equipped = 1;
    }
    struct Case {
        int32_t face;
        bool lost;
    };
    // Spell failure 20 + 10 = 30: a d100 of 29 loses it, 30 heals 8.
    for (const Case& c : {Case{29, true}, Case{30, false}}) {
        SCOPED_TRACE(c.face);
        ScriptedDice dice({ScriptedDice::Face(c.face)});
        EXPECT_TRUE(Act(monk, {1, 12, 2}));
        EXPECT_EQ(Texts(), c.lost ? std::vector<int32_t>{343} : std::vector<int32_t>{});
        // Three words go in and six come out: the approval adds the monk as the target and 8 as
        // the points healed.
        EXPECT_EQ(Posted(ToThing(50, Id(monk), {1, 12, 2, Id(monk), 8, Id(monk)})), !c.lost);
    }
    // At full hit points there is nothing to heal, so the action is refused with 361 and does not
    // count, unlike the try lost to armour.
    monk->hitPoints = 20;
    EXPECT_FALSE(Act(monk, {1, 12, 2}));
    EXPECT_EQ(Texts(), std::vector<int32_t>{361});
}

TEST_F(ActionRefereeTest, EquippingIsApprovedWithTheSlotAndNeverCounts) {
    TestRulesActor* hero = Character();
    // The id 4711 belongs to no item made in this test, and the approval still repeats it, with
    // slot 0 added.
    EXPECT_FALSE(Act(hero, {2, 4711}));
    EXPECT_EQ(transcript_.Lines(), (std::vector<std::string>{ToThing(50, Id(hero), {2, 4711, 0})}));
}

TEST_F(ActionRefereeTest, APushOutsideAFightGoesToThePointAsAsked) {
    TestRulesActor* hero = Character();
    cItem* crate = Place();
    EXPECT_TRUE(Act(hero, {7, 8, Id(crate), 100, 200, 0}));
    // Comparing the whole transcript also rules out extra lines, such as a text. The point 100,
    // 200, 0 comes back unchanged.
    EXPECT_EQ(transcript_.Lines(), (std::vector<std::string>{ToThing(50, Id(hero), {7, 8, Id(crate), 100, 200, 0})}));
}

}  // namespace
