/*
 * Checks how the game master hands out experience and treasure and rolls skill checks, reading the
 * results from the message queue. A test places characters or a pile in the fixture's world, calls
 * master_ or sends it a message, then fetches what was sent to one address with Take and compares
 * the words. Take removes what it returns, so a second Take sees just what was sent since. The
 * treasure tests need two tables in place before an award: items from the fixture's constructor
 * and rows from InstallTreasure. A ScriptedDice object has to be alive when the call that rolls is
 * made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "rules/CEquipment.h"
#include "rules/CTreasure.h"
#include "rules/TreasureTables.h"
#include "tests/gamemaster/GameMasterFixture.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/ScriptedDice.h"
#include "things/cActorList.h"

namespace {

using gmtest::GameMasterFixture;
using testsupport::ScriptedDice;
using testsupport::TestRulesActor;

class AwardExperienceTest : public GameMasterFixture {};

// The favoured class is set aside and the levels left are compared: a gap of 1 is free, a gap of 2
// or more costs a fifth. In the first row class 0 drops out, 3 against 1 is 2 apart, and 99 x 4 /
// 5 = 79.2 is cut to 79. The second row's 3 against 2 keeps the full 99. In the last row two
// classes tie at 6: one is set aside, the other still stands 2 above the 4.
TEST_F(AwardExperienceTest, ClassesApartOutsideTheFavouredOneCostAFifth) {
    struct Case {
        int32_t race;
        std::vector<std::pair<int32_t, int32_t>> levels;
        int32_t expected;
    };
    // Race 1 favours class 0; race 0 favours its highest class.
    const std::vector<Case> cases = {
        {1, {{0, 5}, {1, 3}, {2, 1}}, 79},
        {1, {{0, 5}, {1, 3}, {2, 2}}, 99},
        {0, {{0, 6}, {5, 4}}, 99},
        {0, {{0, 6}, {5, 4}, {2, 1}}, 79},
        {0, {{4, 6}, {5, 6}, {2, 4}}, 79},
    };
    for (const Case& c : cases) {
        TestRulesActor* hero = AddCharacter({0, 0, 0});
        hero->race = c.race;
        for (const auto& [classId, level] : c.levels) hero->classLevels[static_cast<size_t>(classId)] = level;
        // The third argument is a delay: the award can't be taken until Advance has moved the
        // clock by the same 250.
        master_.AwardExperience(Id(hero), 99, 250);
        const std::vector<sGameMessage> sent = Take(ADDRESS_THING, Id(hero));
        ASSERT_EQ(sent.size(), 0u);  // delayed
        Advance(250);
        const std::vector<sGameMessage> award = Take(ADDRESS_THING, Id(hero));
        ASSERT_EQ(award.size(), 1u);
        EXPECT_EQ(award[0].code, GAMEMESSAGE_AWARD_EXPERIENCE);
        EXPECT_EQ(award[0].p1, c.expected);
    }
}

TEST_F(AwardExperienceTest, NoAwardForTheFallenTheCappedAndTheMissing) {
    // The second argument sets the hit points, and 0 makes a fallen member. Level 32 is the cap
    // and 31 still earns, so the other two actors pin the limit from both sides.
    TestRulesActor* fallen = AddCharacter({0, 0, 0}, 0);
    TestRulesActor* capped = AddCharacter({0, 0, 0});
    capped->characterLevel = 32;
    TestRulesActor* able = AddCharacter({0, 0, 0});
    able->characterLevel = 31;
    for (TestRulesActor* actor : {fallen, capped, able}) master_.AwardExperience(Id(actor), 100, 0);
    // None of the actors added here has this id; the call has to come back quietly.
    master_.AwardExperience(200009999, 100, 0);
    EXPECT_TRUE(Take(ADDRESS_THING, Id(fallen)).empty());
    EXPECT_TRUE(Take(ADDRESS_THING, Id(capped)).empty());
    EXPECT_EQ(Take(ADDRESS_THING, Id(able)).size(), 1u);
}

class AwardTreasureTest : public GameMasterFixture {
protected:
    static constexpr uint16_t LABEL = 40;

    AwardTreasureTest() {
        // Twelve like records cover the item numbers 3 to 9 that the tests name; item 8 alone
        // differs.
        std::vector<sItemRecord> items(12, testsupport::MakeItemRecord(1));
        items[8].modelIndex = 2;
        items[8].iconIndex = 39;  // a kind network games never hand out
        items_ = std::make_unique<testsupport::ItemTableScope>(std::vector<sItemProperty>{}, items);
    }
    // The treasure table is reached through free functions and does not belong to the fixture, so
    // without this release its rows would still be there for the next test.
    ~AwardTreasureTest() override { ReleaseTreasureTable(); }

    // An entry is an item number or TREASURE_GOLD, then the smallest and the largest count.
    // Entries are copied by position, so there must be no more of them than record.entries has
    // places; the places left over keep the record's defaults.
    void InstallTreasure(std::vector<sTreasureEntry> entries) {
        sTreasureRecord record;
        record.label = LABEL;
        for (size_t i = 0; i < entries.size(); ++i) record.entries[i] = entries[i];
        InstallTreasureTable({record});
    }
    // The actor list owns the pile after Add. The raw pointer is taken before the move, which
    // empties the unique_ptr, and is good until the pile is removed from the list. Handle 77 is
    // what the treasure messages carry in their second word.
    CTreasure* AddPile() {
        auto pile = std::make_unique<CTreasure>();
        pile->thingType = THING_TYPE_TREASURE;
        pile->treasureLabel = LABEL;
        pile->handle = 77;
        CTreasure* added = pile.get();
        EXPECT_TRUE(world_.GetActorList().Add(std::move(pile)));
        return added;
    }

    std::unique_ptr<testsupport::ItemTableScope> items_;
};

// Sharing 10 gold among three living members gives 3 each with 1 left over, which goes to the
// first in the party: 4, 3, 3. The fallen member gets nothing and is not counted in the division.
TEST_F(AwardTreasureTest, GoldIsSharedAmongTheLivingAndTheGameIsToldTheWhole) {
    InstallTreasure({{TREASURE_GOLD, 10, 10}});
    const int32_t a = Id(AddCharacter({0, 0, 0}));
    const int32_t b = Id(AddCharacter({0, 0, 0}));
    const int32_t down = Id(AddCharacter({0, 0, 0}, 0));
    const int32_t c = Id(AddCharacter({0, 0, 0}));
    const CTreasure* pile = AddPile();
    // Coordinates are cut toward zero on their way into whole message words: 10.7 arrives as 10
    // and -3.2 as -3, not -4. The last argument comes back as p8.
    EXPECT_TRUE(master_.AwardTreasure(LABEL, Id(pile), Vector3(10.7f, -3.2f, 0.0f), 77, a));
    const std::vector<int32_t> expected = {4, 3, 3};
    const int32_t members[] = {a, b, c};
    for (size_t i = 0; i < 3; ++i) {
        const std::vector<sGameMessage> share = Take(ADDRESS_THING, members[i]);
        ASSERT_EQ(share.size(), 1u);
        // A first word of -2 marks gold, where an item's number would otherwise stand.
        EXPECT_EQ(share[0].p1, -2);
        EXPECT_EQ(share[0].p2, expected[i]);
    }
    EXPECT_TRUE(Take(ADDRESS_THING, down).empty());
    const std::vector<sGameMessage> game = Take(ADDRESS_GAME, 0);
    ASSERT_EQ(game.size(), 2u);
    EXPECT_EQ(game[0].senderType, ADDRESS_GAME_MASTER);
    EXPECT_EQ(game[0].p1, -2);
    EXPECT_EQ(game[0].p2, 10);
    EXPECT_EQ(game[0].p3, Id(pile));
    EXPECT_EQ(game[0].p4, 10);
    EXPECT_EQ(game[0].p5, -3);
    EXPECT_EQ(game[0].p7, 77);
    EXPECT_EQ(game[0].p8, a);
    // The closing message comes from the pile with every word 0.
    EXPECT_EQ(game[1].senderType, ADDRESS_THING);
    EXPECT_EQ(game[1].senderId, Id(pile));
    EXPECT_EQ(game[1].p1, 0);
    EXPECT_EQ(game_.state.lastTreasure, 0);
}

// A count is the minimum plus draw % (maximum - minimum). For 2 to 5 the draws 0, 1, 2, 3 give 2,
// 3, 4 and 2 again, so 5 is not reached. When the maximum equals the minimum or lies below it, the
// minimum is given without a draw, which is why one die serves three entries. With -1 as the pile
// there is no closing message.
TEST_F(AwardTreasureTest, CountsRunFromTheMinimumBelowTheMaximum) {
    InstallTreasure({{3, 2, 5}, {4, 5, 5}, {5, 7, 2}});
    AddCharacter({0, 0, 0});
    for (int32_t draw : {0, 1, 2, 3}) {
        ScriptedDice dice({draw});
        ASSERT_TRUE(master_.AwardTreasure(LABEL, -1, Vector3(), 0, 0));
        const std::vector<sGameMessage> game = Take(ADDRESS_GAME, 0);
        ASSERT_EQ(game.size(), 3u);
        EXPECT_EQ(game[0].p2, 2 + draw % 3);
        EXPECT_EQ(game[1].p2, 5);
        EXPECT_EQ(game[2].p2, 7);
        EXPECT_EQ(dice.Drawn(), 1);
    }
}

// A true result does not mean that something was handed out: a label without a row returns true as
// well.
TEST_F(AwardTreasureTest, AnUnknownLabelOnlyLogs) {
    InstallTreasure({{3, 1, 1}});
    EXPECT_TRUE(master_.AwardTreasure(LABEL + 1, -1, Vector3(), 0, 0));
    EXPECT_TRUE(log_.Contains("CGameMaster::AwardTreasure : (ERROR) : function called with no treasure label.\n"));
    EXPECT_EQ(queue_.queue.GetCount(), 0);
}

// Items 7 and 9 have equal records, so 7 is left out by its number, whereas 8 has the kind set in
// the fixture. The party is empty here: items are announced all the same, unlike gold, which needs
// a living taker.
TEST_F(AwardTreasureTest, NetworkGamesLeaveOutTheExcludedItems) {
    game_.state.networkGame = 1;
    services_.server = true;
    InstallTreasure({{7, 1, 1}, {8, 1, 1}, {9, 1, 1}});
    const CTreasure* pile = AddPile();
    EXPECT_TRUE(master_.AwardTreasure(LABEL, Id(pile), Vector3(), 0, 0));
    const std::vector<sGameMessage> game = Take(ADDRESS_GAME, 0);
    ASSERT_EQ(game.size(), 1u);  // no closing message once something went out
    EXPECT_EQ(game[0].p1, 9);
}

// A request during combat is refused and leaves the label on the pile, so the same message works
// afterwards. The award sets treasureLabel to -1, and that mark stops the third request although
// its message still carries LABEL.
TEST_F(AwardTreasureTest, APileIsAwardedOnceOutsideCombat) {
    InstallTreasure({{3, 1, 1}});
    AddCharacter({0, 0, 0});
    CTreasure* pile = AddPile();
    master_.combat.active = 1;
    Send(ADDRESS_THING, Id(pile), GAMEMESSAGE_TREASURE, {LABEL, 77, 0});
    EXPECT_TRUE(Take(ADDRESS_GAME, 0).empty());
    master_.combat.active = 0;
    Send(ADDRESS_THING, Id(pile), GAMEMESSAGE_TREASURE, {LABEL, 77, 0});
    EXPECT_EQ(Take(ADDRESS_GAME, 0).size(), 2u);
    EXPECT_EQ(pile->treasureLabel, -1);
    Send(ADDRESS_THING, Id(pile), GAMEMESSAGE_TREASURE, {LABEL, 77, 0});
    EXPECT_TRUE(Take(ADDRESS_GAME, 0).empty());
}

TEST_F(AwardTreasureTest, APileFoundByItsHandleKeepsItsLootWhenNoOneCanTakeTheGold) {
    // Wherever the gold stands in the row, nothing is handed out while no
    // living member can take it, and the pile keeps its label.
    for (const bool goldFirst : {true, false}) {
        SCOPED_TRACE(goldFirst);
        const sTreasureEntry gold{TREASURE_GOLD, 10, 10};
        const sTreasureEntry item{3, 1, 1};
        // Both orders matter: if entries went out as they were read, an item ahead of the gold
        // would already be gone by the time the gold found no taker.
        InstallTreasure(goldFirst ? std::vector<sTreasureEntry>{gold, item} : std::vector<sTreasureEntry>{item, gold});
        CTreasure* pile = AddPile();
        AddCharacter({0, 0, 0}, 0);
        // The sender's id differs on this machine: the handle finds the pile.
        for (int opening = 0; opening < 2; ++opening) {
            // Opened twice, to show that a refusal uses nothing up.
            Send(ADDRESS_THING, 700009999, GAMEMESSAGE_TREASURE, {LABEL, 77, 0});
            EXPECT_TRUE(Take(ADDRESS_GAME, 0).empty());
            EXPECT_EQ(pile->treasureLabel, LABEL);
        }
        TestRulesActor* taker = AddCharacter({0, 0, 0});
        Send(ADDRESS_THING, Id(pile), GAMEMESSAGE_TREASURE, {LABEL, 77, 0});
        // The item, the gold and the closing message, once.
        const std::vector<sGameMessage> game = Take(ADDRESS_GAME, 0);
        ASSERT_EQ(game.size(), 3u);
        EXPECT_EQ(std::count_if(game.begin(), game.end(), [](const sGameMessage& m) { return m.p1 == 3; }), 1);
        // The taker is sent a message for the gold; the item is announced to the game address
        // instead.
        EXPECT_EQ(Take(ADDRESS_THING, Id(taker)).size(), 1u);
        EXPECT_EQ(pile->treasureLabel, -1);
        Send(ADDRESS_THING, Id(pile), GAMEMESSAGE_TREASURE, {LABEL, 77, 0});
        EXPECT_TRUE(Take(ADDRESS_GAME, 0).empty());
        // The next row starts afresh: no pile of the handle, nobody alive.
        world_.GetActorList().Remove(static_cast<ThingId>(Id(pile)), true);
        taker->hitPoints = 0;
    }
}

// Items lying in the pile are announced ahead of the table's: 4 and 6, then 9. Announcing does not
// take them out, so the second award names the same two again.
TEST_F(AwardTreasureTest, ANetworkGameAnnouncesTheItemsAPileHolds) {
    game_.state.networkGame = 1;
    services_.server = true;
    InstallTreasure({{9, 1, 1}});
    CTreasure* pile = AddPile();
    for (uint16_t index : {4, 6}) {
        auto item = std::make_unique<CEquipment>();
        item->itemIndex = index;
        // AddItem has to come first: the list takes ownership in the next step, and item is null
        // after the move.
        ASSERT_TRUE(pile->AddItem(item.get()));
        ASSERT_TRUE(world_.GetActorList().Add(std::move(item)));
    }
    EXPECT_TRUE(master_.AwardTreasure(LABEL, Id(pile), Vector3(5.0f, 6.0f, 7.0f), 77, 8));
    std::vector<std::array<int32_t, 3>> told;
    for (const sGameMessage& m : Take(ADDRESS_GAME, 0)) {
        EXPECT_EQ(m.p3, Id(pile));
        EXPECT_EQ(m.p4, 5);
        EXPECT_EQ(m.p7, 77);
        EXPECT_EQ(m.p8, 8);
        told.push_back({m.p1, m.p2, m.senderType});
    }
    const std::vector<std::array<int32_t, 3>> expected = {
        {4, 1, ADDRESS_GAME_MASTER}, {6, 1, ADDRESS_GAME_MASTER}, {9, 1, ADDRESS_GAME_MASTER}};
    EXPECT_EQ(told, expected);
    // With an unknown label the pile's items are still announced.
    EXPECT_TRUE(master_.AwardTreasure(LABEL + 1, Id(pile), Vector3(), 0, 0));
    EXPECT_EQ(Take(ADDRESS_GAME, 0).size(), 2u);
}

class SkillCheckTest : public GameMasterFixture {
protected:
    // Item 1 costs 5 and item 2 costs 3, which makes the -8 expected when both are worn.
    SkillCheckTest() {
        std::vector<sItemRecord> items(3, testsupport::MakeItemRecord(4));
        items[1].checkPenalty = -5;
        items[2].checkPenalty = -3;
        items_ = std::make_unique<testsupport::ItemTableScope>(std::vector<sItemProperty>{}, items);
    }
    // Puts an item into the actor's inventory as worn. The entry is made from a raw pointer, so
    // carried_ keeps the equipment alive while checks read it. A failing ASSERT_NE leaves this
    // helper, not the test that called it.
    void Equip(TestRulesActor& actor, int32_t index) {
        auto item = std::make_unique<CEquipment>();
        item->itemIndex = static_cast<uint16_t>(index);
        sInventory* entry = actor.AppendInventoryEntry(item.get());
        ASSERT_NE(entry, nullptr);
        entry->equipped = 1;
        carried_.push_back(std::move(item));
    }

    std::unique_ptr<testsupport::ItemTableScope> items_;
    std::vector<std::unique_ptr<CEquipment>> carried_;
};

// The 0 is a refusal and not a poor roll: the scripted 5 stays undrawn and no text is shown.
TEST_F(SkillCheckTest, AnUntrainedSkillWithoutRanksRollsNothing) {
    TestRulesActor* hero = AddCharacter({0, 0, 0});
    ScriptedDice dice({5});
    EXPECT_EQ(master_.SkillCheck(*hero, 4), 0);
    EXPECT_EQ(dice.Drawn(), 0);
    EXPECT_EQ(queue_.queue.GetCount(), 0);
}

// The two penalties are not added; the worse one is taken. At load 2, -8 outweighs -6 and the
// result is 11 + 4 + 2 - 8 = 9. At load 3, -10 outweighs -8 and it is 7.
TEST_F(SkillCheckTest, TheHeavierOfArmourAndLoadPenaltiesCounts) {
    TestRulesActor* hero = AddCharacter({0, 0, 0});
    hero->skillValues[0] = 4;
    hero->abilityScores[1] = 14;  // dexterity, the key ability: +2
    Equip(*hero, 1);
    Equip(*hero, 2);
    struct Case {
        int32_t load;
        int32_t penalty;
    };
    // Items give -8; a heavy load -6 and an overload -10.
    for (const Case& c : {Case{2, -8}, Case{3, -10}, Case{0, -8}}) {
        hero->load = c.load;
        // Face gives the draw that makes a die show 11; the treasure count test passes raw draws,
        // which start at 0.
        ScriptedDice dice({ScriptedDice::Face(11)});
        EXPECT_EQ(master_.SkillCheck(*hero, 0), 11 + 4 + 2 + c.penalty);
        const std::vector<sGameMessage> shown = Take(ADDRESS_GAME, 0);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].code, GAMEMESSAGE_SHOW_TEXT);
        // After the text number and the hero's id come the roll, a 0, the ranks, the ability
        // modifier and the penalty, so the words from the third on add up to the returned result.
        EXPECT_EQ(std::vector<int32_t>({shown[0].p1, shown[0].p2, shown[0].p3, shown[0].p4, shown[0].p5, shown[0].p6,
                                        shown[0].p7}),
                  std::vector<int32_t>({883, Id(hero), 11, 0, 4, 2, c.penalty}));
    }
    // Skill 2 has no armour check penalty.
    hero->skillValues[2] = 1;
    ScriptedDice dice({ScriptedDice::Face(3)});
    EXPECT_EQ(master_.SkillCheck(*hero, 2), 3 + 1);
}

// The feat bit alone adds nothing: 10 + 2 = 12. With a level in the paired class it is worth 2
// more, and a second text, 323, follows the usual one.
TEST_F(SkillCheckTest, SkillFocusNeedsThePairedClass) {
    TestRulesActor* hero = AddCharacter({0, 0, 0});
    hero->skillValues[3] = 2;
    hero->feats = 0x10000;
    ScriptedDice dice({ScriptedDice::Face(10), ScriptedDice::Face(10)});
    EXPECT_EQ(master_.SkillCheck(*hero, 3), 12);
    EXPECT_EQ(Take(ADDRESS_GAME, 0).size(), 1u);
    hero->classLevels[0] = 1;  // skill 3 goes with class 0
    EXPECT_EQ(master_.SkillCheck(*hero, 3), 14);
    const std::vector<sGameMessage> shown = Take(ADDRESS_GAME, 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].p1, 323);
    EXPECT_EQ(shown[1].p2, Id(hero));
}

}  // namespace
