/*
 * Covers the life of a fight: who is whose enemy, the order of turns, joining, leaving and the
 * end. Most tests go through Start, which feeds scripted initiative rolls to StartCombat, and then
 * drive the session with status messages and Update calls. The session lives inside the game
 * master, so its state is read directly, while its effects on others are read by taking the
 * messages posted to an address. Taking them also empties the list, so tests often take once just
 * to drop the messages of the start. The last fixture adds what follows a won or lost fight:
 * treasure, flags, and the removal of the encounter.
 */
#include "gamemaster/CCombatSession.h"

#include <gtest/gtest.h>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/math/ColorValue.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/sCombatTurnMirror.h"
#include "rules/CEncounter.h"
#include "rules/CGameEffect.h"
#include "rules/TreasureTables.h"
#include "rules/sEffectType.h"
#include "tests/gamemaster/GameMasterFixture.h"
#include "tests/support/MessageLog.h"
#include "tests/support/ScriptedDice.h"
#include "things/cActorList.h"
#include "world/markers/MarkerMapLayout.h"

namespace {

// The id finds a combatant's slot, and the whole enemy row of that slot is searched: 101 has 202
// in its first entry, 202 has 101 only in its fifth. Ids that take no part, such as 404 or -1, are
// nobody's enemy on either side of the question.
TEST(CCombatSessionTest, EnemiesAreReadFromTheFirstCombatantsRow) {
    CCombatSession session;
    session.combatantCount = 3;
    session.ids = {};
    session.ids[0] = 101;
    session.ids[1] = 202;
    session.ids[2] = 303;
    session.enemies[0][0] = 202;
    session.enemies[1][4] = 101;
    struct Case {
        int32_t a;
        int32_t b;
        bool enemies;
    };
    for (const Case& c : {Case{101, 202, true}, Case{202, 101, true}, Case{101, 303, false}, Case{303, 101, false},
                          Case{404, 202, false}, Case{-1, 202, false}, Case{202, -1, false}}) {
        EXPECT_EQ(session.AreEnemies(c.a, c.b), c.enemies) << c.a << " " << c.b;
    }
    // The free entries of a row (-1) never make -1 an enemy, and a combatant
    // beyond the count is no combatant.
    session.combatantCount = 1;
    // 202 is still stored in slot 1 with its row intact, but with a count of 1 that slot is not
    // searched.
    EXPECT_FALSE(session.AreEnemies(202, 101));
}

TEST(CCombatSessionTest, CurrentCombatantOnlyOnceATurnWasGiven) {
    CGameMaster master;
    EXPECT_FALSE(master.IsCombatRunning());
    EXPECT_EQ(master.GetCurrentCombatant(), -1);
    CCombatSession& session = master.combat;
    session.active = 1;
    session.combatantCount = 2;
    session.ids[0] = 11;
    session.ids[1] = 22;
    // An index past the end, here 3 with two combatants, stands for a fight in which no turn has
    // been given yet. It must read as -1 and not as an entry of the id table.
    session.current = session.combatantCount + 1;
    EXPECT_TRUE(master.IsCombatRunning());
    EXPECT_EQ(master.GetCurrentCombatant(), -1);
    session.current = 1;
    EXPECT_EQ(master.GetCurrentCombatant(), 22);
}

}  // namespace

namespace {

using gmtest::GameMasterFixture;
using testsupport::MessageLog;
using testsupport::ScriptedDice;
using testsupport::TestRulesActor;
namespace layout = marker_map_layout;

// Builds encounters around actors that already exist in the level and starts the fight with the
// game master's own parties and session. Derived tests reach that session through Session().
class CombatTest : public GameMasterFixture {
protected:
    // Encounters made once the game master's list is full.
    std::vector<std::unique_ptr<CEncounter>> beyondList_;
    // An encounter of the level held in the game master's next slot (past
    // the tenth, by the test).
    CEncounter* MakeEncounter(const std::string& name, const std::vector<TestRulesActor*>& members,
                              uint16_t radiusFeet = 20) {
        auto encounter = std::make_unique<CEncounter>();
        // Numbers start at 3, so an encounter's number never equals its index in the list and the
        // two cannot be mistaken for each other.
        encounter->encounterNumber = static_cast<int32_t>(master_.encounterCount) + 3;
        encounter->record.SetName(name);
        encounter->record.SetU16(layout::ENCOUNTER_RADIUS, radiusFeet);
        encounter->record.SetI32(layout::ENCOUNTER_REINFORCEMENT, -1);
        encounter->record.SetU8(layout::ENCOUNTER_ALLIED_FACTIONS, 0xFF);
        encounter->record.SetU8(layout::ENCOUNTER_ALLIED_FACTIONS + 1, 0xFF);
        encounter->record.SetMemberCount(static_cast<uint32_t>(members.size()));
        encounter->world = &world_;
        for (TestRulesActor* member : members) encounter->AddMember(Id(member));
        // Taken before the move below, which leaves the unique_ptr empty.
        CEncounter* made = encounter.get();
        if (master_.encounterCount < CGameMaster::MAX_ENCOUNTERS) {
            master_.encounters[master_.encounterCount++] = std::move(encounter);
        } else {
            // Keeps the encounter alive for the test when the game master has no slot left; the
            // session is handed a raw pointer and does not own it.
            beyondList_.push_back(std::move(encounter));
        }
        return made;
    }
    // The draws are the initiative rolls: first the encounter's members in order, then the party.
    // A surprise of -1 means none, 0 a surprised party and -2 a surprised encounter. The script
    // ends with this call, so it covers the start of the fight and nothing after it.
    void Start(CEncounter* encounter, int32_t surprise, std::initializer_list<int32_t> draws) {
        ScriptedDice dice(draws);
        master_.combat.StartCombat(&master_.parties, 1, encounter, surprise, &world_);
    }
    CCombatSession& Session() { return master_.combat; }
    // The id table has a fixed size; entries from the combatant count on do not belong to the
    // fight.
    std::vector<int32_t> Order() const {
        return std::vector<int32_t>(master_.combat.ids.begin(),
                                    master_.combat.ids.begin() + master_.combat.combatantCount);
    }
    // Every fight command sub-code of the posted lines, in order.
    static std::vector<int32_t> SubCodes(const std::vector<sGameMessage>& messages) {
        std::vector<int32_t> codes;
        for (const sGameMessage& m : messages) {
            if (m.code == GAMEMESSAGE_FIGHT_COMMAND) codes.push_back(m.p1);
        }
        return codes;
    }
};

TEST_F(CombatTest, SortingKeepsFullTiesAndBreaksTiesByTheModifier) {
    CCombatSession& session = Session();
    session.combatantCount = 4;
    // Combatant 2 leads with 15. The three rolls of 12 are split by the modifier, which puts 3
    // first; 1 and 4 agree in both numbers and keep their old order.
    const int32_t ids[] = {1, 2, 3, 4};
    const int16_t rolls[] = {12, 15, 12, 12};
    const int16_t modifiers[] = {1, 0, 3, 1};
    for (int k = 0; k < 4; ++k) {
        session.ids[k] = ids[k];
        session.initiative[k] = rolls[k];
        session.initiativeModifier[k] = modifiers[k];
        // Marks the row with its owner's id, so a row left behind by the sort would show up below.
        session.enemies[k][0] = 100 + ids[k];
    }
    session.SortByInitiative();
    EXPECT_EQ(Order(), (std::vector<int32_t>{2, 3, 1, 4}));
    // Each combatant's enemy row moved with it.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(session.enemies[k][0], 100 + session.ids[k]);
}

TEST_F(CombatTest, ActionsAreSpentByBudgetAndTheFreeStep) {
    struct Case {
        int32_t budget;
        int32_t used;
        float moved;
        bool spent;
    };
    // With one of two actions used, the turn is spent at 60 units moved but still open at 60.5.
    // With no action used, the distance does not matter: a budget of 1 stays open even after 200
    // units.
    for (const Case& c : {Case{2, 0, 0.0f, false}, Case{2, 1, 60.0f, true}, Case{2, 1, 60.5f, false},
                          Case{1, 0, 0.0f, false}, Case{1, 0, 200.0f, false}, Case{2, 2, 0.0f, true},
                          Case{3, 0, 0.0f, false}, Case{1, 1, 0.0f, true}}) {
        Session().actionBudget = c.budget;
        Session().actionsUsed = c.used;
        Session().distanceMoved = c.moved;
        EXPECT_EQ(Session().IsActionSpent(), c.spent) << c.budget << " " << c.used << " " << c.moved;
        // The free function asks the same session and has to agree with it outside network games.
        EXPECT_EQ(IsCurrentTurnActionSpent(), c.spent);
    }
}

TEST_F(CombatTest, TheNetworkMirrorAnswersTheTurnQueriesInNetworkGames) {
    sCombatTurnMirror mirror;
    SetCombatTurnMirror(&mirror);
    Session().actionsUsed = 0;
    Session().actionBudget = 2;
    Session().attacksThisTurn = 1;
    // Other numbers than the session's, so the answers below show which of the two was asked.
    mirror.actionsUsed = 1;
    mirror.actionBudget = 2;
    mirror.attacksThisTurn = 3;
    mirror.distanceMoved = 61;
    EXPECT_EQ(GetCombatActionsUsed(), 0);
    EXPECT_EQ(GetCombatAttacksThisTurn(), 1);
    EXPECT_FALSE(IsCurrentTurnActionSpent());
    // From here on the mirror answers; until now it was installed but ignored.
    game_.state.networkGame = 1;
    EXPECT_EQ(GetCombatActionsUsed(), 1);
    EXPECT_EQ(GetCombatActionBudget(), 2);
    EXPECT_EQ(GetCombatAttacksThisTurn(), 3);
    // One of two actions used and 61 units moved: just over the free step, so the turn is still
    // open. At 60 it is spent.
    EXPECT_FALSE(IsCurrentTurnActionSpent());
    mirror.distanceMoved = 60;
    EXPECT_TRUE(IsCurrentTurnActionSpent());
    // The mirror is a local variable, and the pointer to it must not outlive this test.
    SetCombatTurnMirror(nullptr);
}

TEST_F(CombatTest, TheTurnLimitFollowsTheCombatSpeed) {
    // Limits are in milliseconds: five steps of speed, from 4 to 9, take 25 of the 30 seconds
    // away. Speed 0 yields -1, which is no duration.
    for (const auto& [speed, limit] : {std::pair{0.0f, -1.0f}, std::pair{4.0f, 30000.0f}, std::pair{9.0f, 5000.0f}}) {
        game_.state.combatSpeed = speed;
        EXPECT_EQ(GetCombatTurnTimeLimit(), limit);
    }
}

TEST_F(CombatTest, AFightStartsWithMusicStripAndTheFirstTurn) {
    TestRulesActor* hero = AddCharacter({0, 0, 0});
    hero->characterLevel = 5;
    hero->initiativeBonus = 2;
    TestRulesActor* orc = AddMonster({100, 0, 0});
    orc->characterLevel = 7;
    CEncounter* encounter = MakeEncounter("ORCS", {orc});
    // Created before the start, so it sees the queue's messages from the first one on.
    MessageLog transcript(queue_.queue);
    // Hero rolls 5 + 2, the orc 14.
    Start(encounter, -1, {ScriptedDice::Face(14), ScriptedDice::Face(5)});
    EXPECT_EQ(Session().active, 1);
    // The bonus counts: 5 + 2 = 7 stays below the orc's 14, so the orc is first in the order and
    // has the first turn.
    EXPECT_EQ(Order(), (std::vector<int32_t>{Id(orc), Id(hero)}));
    EXPECT_STREQ(game_.state.combatEncounterName, "ORCS");
    EXPECT_EQ(Session().round, 0);
    EXPECT_EQ(Session().GetCurrentCombatant(), Id(orc));
    EXPECT_EQ(Session().actionBudget, 2);
    EXPECT_TRUE(Session().AreEnemies(Id(orc), Id(hero)));
    EXPECT_TRUE(Session().AreEnemies(Id(hero), Id(orc)));
    const std::vector<sGameMessage> game = Take(ADDRESS_GAME, 0);
    ASSERT_FALSE(game.empty());
    // Music track 7 - 5 first; the strip; then the first turn's reports.
    EXPECT_EQ(game[0].p1, FIGHT_COMBAT_STARTS);
    EXPECT_EQ(game[0].p2, 2);
    const std::vector<sGameMessage> orcMessages = Take(ADDRESS_THING, Id(orc));
    ASSERT_FALSE(orcMessages.empty());
    EXPECT_EQ(orcMessages.back().code, GAMEMESSAGE_ACTOR_STATUS);
    // A status with p1 1 gives the actor its turn. It must be the last message, after the reports
    // of the start.
    EXPECT_EQ(orcMessages.back().p1, 1);
}

// The orc counts the charmed member among its enemies. Taking over that list whole would make the
// member its own enemy, so it has to be left out.
TEST_F(CombatTest, ACharmedMemberTakesUpItsCharmersEnemiesWhenMoreJoinButNeverItself) {
    TestRulesActor* hero = AddCharacter({0, 0, 0});
    TestRulesActor* charmed = AddCharacter({30, 0, 0});
    TestRulesActor* orc = AddMonster({100, 0, 0});
    Start(MakeEncounter("ORCS", {orc}), -1, {ScriptedDice::Face(14), ScriptedDice::Face(5), ScriptedDice::Face(3)});
    ASSERT_EQ(Session().active, 1);
    // The orc's spell turned the second member to its side (an effect of
    // the side-change category); then a goblin joins the fight.
    constexpr int32_t CHARM = 51;
    // Guards the constant: the test means nothing unless effect 51 belongs to the side-change
    // category.
    ASSERT_EQ(GetEffectType(CHARM)->category, EFFECT_CATEGORY_CHANGED_SIDES);
    ASSERT_TRUE(charmed->AddGameEffect(-1, CHARM, 60000, Id(orc), -1, 0, 3, 0, 0, 0));
    TestRulesActor* goblin = AddMonster({120, 0, 0});
    // The join is what makes the session look at sides again here; the goblin serves merely as the
    // occasion.
    ASSERT_TRUE(Session().JoinCombat(MakeEncounter("GOBLIN", {goblin})));
    // The charmed member now fights its friend, as its charmer does.
    EXPECT_TRUE(Session().AreEnemies(Id(charmed), Id(hero)));
    for (TestRulesActor* actor : {hero, charmed, orc, goblin}) {
        EXPECT_FALSE(Session().AreEnemies(Id(actor), Id(actor))) << Id(actor);
    }
}

TEST_F(CombatTest, ASideChangeInAFightTurnsTheCharmedAgainstItsFriendsAndBackWhenItEnds) {
    TestRulesActor* hero = AddCharacter({0, 0, 0});
    TestRulesActor* charmed = AddCharacter({30, 0, 0});
    TestRulesActor* orc = AddMonster({100, 0, 0});
    TestRulesActor* goblin = AddMonster({120, 0, 0});
    TestRulesActor* wolf = AddMonster({140, 0, 0});
    CEncounter* pack = MakeEncounter("ORCS", {orc, goblin, wolf});
    // The orc and the goblin stand together; the wolf keeps a faction of its
    // own.
    const uint8_t factions[] = {0, 0, 1};
    for (uint32_t m = 0; m < 3; ++m) {
        pack->record.SetU8(sEncounterRecord::MemberOffset(m) + layout::MEMBER_FACTION, factions[m]);
    }
    Start(pack, -1,
          {ScriptedDice::Face(14), ScriptedDice::Face(5), ScriptedDice::Face(3), ScriptedDice::Face(9),
           ScriptedDice::Face(7)});
    ASSERT_EQ(Session().active, 1);
    // The game object's part of the start.
    game_.state.combatState = COMBAT_STATE_COMBAT;
    ASSERT_TRUE(Session().AreEnemies(Id(charmed), Id(orc)));
    ASSERT_FALSE(Session().AreEnemies(Id(charmed), Id(hero)));

    // The orc's charm.
    constexpr int32_t CHARM = 51;
    ASSERT_EQ(GetEffectType(CHARM)->category, EFFECT_CATEGORY_CHANGED_SIDES);
    ASSERT_TRUE(charmed->AddGameEffect(-1, CHARM, 60000, Id(orc), -1, 0, 3, 0, 0, 0));
    // The question has a direction: a's row is searched for b. Both directions are therefore
    // listed, and they can differ, as they do for the charmed member and the orc once the charm is
    // over.
    struct Pair {
        const char* what;
        TestRulesActor* a;
        TestRulesActor* b;
        bool whileCharmed;
        bool afterwards;
    };
    const Pair pairs[] = {
        {"the charmed sees its friend as an enemy", charmed, hero, true, false},
        {"its friend sees it as one", hero, charmed, true, false},
        {"the charmed is no foe of its charmer", charmed, orc, false, true},
        {"nor the charmer of it", orc, charmed, false, false},
        {"the charmer's faction spares it", goblin, charmed, false, false},
        {"and it spares them", charmed, goblin, false, true},
        {"another faction stays its enemy", charmed, wolf, true, true},
        {"the rest of the party still fights the orc", hero, orc, true, true},
    };
    // AddGameEffect alone has changed the sides; no encounter joined in between.
    for (const Pair& p : pairs) EXPECT_EQ(Session().AreEnemies(Id(p.a), Id(p.b)), p.whileCharmed) << p.what;

    // The charm ends: the party takes its member back, and the member holds
    // the charmer's faction for enemies again.
    CGameEffect* charm = nullptr;
    // AddGameEffect picks the slot itself, so the charm is found by its type.
    for (std::unique_ptr<CGameEffect>& effect : charmed->gameEffects) {
        if (effect && effect->type == CHARM) charm = effect.get();
    }
    ASSERT_NE(charm, nullptr);
    // Ending the effect restores the rows at once; the expectations follow without an update or a
    // new turn.
    charm->End(false);
    for (const Pair& p : pairs) EXPECT_EQ(Session().AreEnemies(Id(p.a), Id(p.b)), p.afterwards) << p.what;
}

TEST_F(CombatTest, TheMusicTrackComesFromLevelsOrTheirSums) {
    struct Case {
        std::vector<int32_t> members;
        std::vector<int32_t> party;
        int32_t track;
    };
    // In the first case the levels decide: 7 - 5 = 2. In the second the party is ahead both in its
    // highest level and in its sum, 20 to 12, and the track stops at 0 instead of going negative.
    // In the third the highest levels are equal, and the encounter's sum of 10 against 5 brings it
    // to 2.
    for (const Case& c : {Case{{7}, {5}, 2}, Case{{5, 4, 3}, {7, 6, 7}, 0}, Case{{5, 5}, {5}, 2}}) {
        std::vector<TestRulesActor*> members;
        for (int32_t level : c.members) {
            members.push_back(AddMonster({100, 0, 0}));
            members.back()->characterLevel = level;
        }
        // A new party, so the characters of the case before do not add their levels.
        master_.parties[0] = std::make_unique<CParty>();
        for (int32_t level : c.party) AddCharacter({0, 0, 0})->characterLevel = level;
        // Six draws are enough for the largest case, three members and three characters. The order
        // of turns is of no interest here.
        Start(MakeEncounter("TRACK", members), -1, {0, 0, 0, 0, 0, 0});
        const std::vector<sGameMessage> game = Take(ADDRESS_GAME, 0);
        ASSERT_FALSE(game.empty());
        EXPECT_EQ(game[0].p2, c.track);
        // Ends the fight so that the next case can start its own in the same session.
        master_.combat.Reset();
    }
}

TEST_F(CombatTest, ASurprisedPartyWaitsThroughTheSurpriseRound) {
    TestRulesActor* hero = AddCharacter({0, 0, 0});
    TestRulesActor* orc = AddMonster({100, 0, 0});
    CEncounter* encounter = MakeEncounter("ORCS", {orc});
    // The hero rolls higher but is surprised.
    Start(encounter, 0, {ScriptedDice::Face(5), ScriptedDice::Face(18)});
    // Round -1 is the surprise round; ordinary rounds count from 0.
    EXPECT_EQ(Session().round, -1);
    // Surprise does not change the order. The hero keeps first place by its 18 and is passed over
    // when turns are given out.
    EXPECT_EQ(Order(), (std::vector<int32_t>{Id(hero), Id(orc)}));
    EXPECT_EQ(Session().flags[0] & COMBATANT_WAITING, COMBATANT_WAITING);
    EXPECT_EQ(Session().flags[1], COMBATANT_AWARE);
    EXPECT_TRUE(Session().IsFlatFooted(Id(hero)));
    EXPECT_EQ(Session().GetCurrentCombatant(), Id(orc));
    // The surprise round grants one action instead of two.
    EXPECT_EQ(Session().actionBudget, 1);
    // The surprised hero only had its round ticked.
    const std::vector<sGameMessage> heroMessages = Take(ADDRESS_THING, Id(hero));
    std::vector<int32_t> codes;
    // Packs code and p1 into one number, so the whole sequence can be compared in a single check.
    for (const sGameMessage& m : heroMessages) codes.push_back(m.code * 100 + m.p1);
    EXPECT_EQ(codes, (std::vector<int32_t>{GAMEMESSAGE_FIGHT_COMMAND * 100 + FIGHT_COMBAT_MODE,
                                           GAMEMESSAGE_FIGHT_COMMAND * 100 + FIGHT_ROUND_TICK}));
    // The orc ends its turn: round 0, the hero acts first with two actions.
    Send(ADDRESS_THING, Id(orc), GAMEMESSAGE_ACTOR_STATUS, {0});
    EXPECT_EQ(Session().round, 0);
    EXPECT_EQ(Session().GetCurrentCombatant(), Id(hero));
    EXPECT_EQ(Session().actionBudget, 2);
    // The hero is no longer flat-footed because its turn has come; the orc acted in the surprise
    // round.
    EXPECT_FALSE(Session().IsFlatFooted(Id(hero)));
    EXPECT_FALSE(Session().IsFlatFooted(Id(orc)));
}

TEST_F(CombatTest, ASurprisedEncounterWaitsToo) {
    AddCharacter({0, 0, 0});
    TestRulesActor* orc = AddMonster({100, 0, 0});
    Start(MakeEncounter("ORCS", {orc}), -2, {ScriptedDice::Face(18), ScriptedDice::Face(5)});
    // The orc rolls first and gets 18, so it holds slot 0. Its flags are just the waiting one,
    // without awareness, and the hero gets the turn with its 5.
    EXPECT_EQ(Session().round, -1);
    EXPECT_EQ(Session().flags[0], COMBATANT_WAITING);
    EXPECT_NE(Session().GetCurrentCombatant(), Id(orc));
}

TEST_F(CombatTest, MonstersInARowShareAStripSlot) {
    TestRulesActor* hero = AddCharacter({0, 0, 0});
    TestRulesActor* a = AddMonster({100, 0, 0});
    TestRulesActor* b = AddMonster({100, 10, 0});
    TestRulesActor* c = AddMonster({100, 20, 0});
    // Order: a, b, hero, c.
    Start(MakeEncounter("ORCS", {a, b, c}),
          -1, {ScriptedDice::Face(18), ScriptedDice::Face(17), ScriptedDice::Face(2), ScriptedDice::Face(16)});
    ASSERT_EQ(Order(), (std::vector<int32_t>{Id(a), Id(b), Id(hero), Id(c)}));
    // Monsters next to each other in the order share a slot: a and b have 0, the hero 1. c comes
    // after the hero and needs a slot of its own, 2.
    EXPECT_EQ(std::vector<int8_t>(Session().stripSlot.begin(), Session().stripSlot.begin() + 4),
              (std::vector<int8_t>{0, 0, 1, 2}));
    // Drops the messages of the start, so the five counted below come from the rebuild alone.
    Take(ADDRESS_GAME, 0);
    // Swaps just the ids, which gives a, b, c, hero: three monsters in a row and two slots in all.
    std::swap(Session().ids[2], Session().ids[3]);
    Session().RebuildInitiativeStrip(false);
    EXPECT_EQ(std::vector<int8_t>(Session().stripSlot.begin(), Session().stripSlot.begin() + 4),
              (std::vector<int8_t>{0, 0, 0, 1}));
    const std::vector<sGameMessage> strip = Take(ADDRESS_GAME, 0);
    // Four messages for the combatants in order, then a closing one. The hero is now fourth, so
    // its tint is in strip[3]; the closing message has p3 -1 and the number of slots, 2, in p4.
    ASSERT_EQ(strip.size(), 5u);
    EXPECT_EQ(strip[3].p5, static_cast<int32_t>(ColorToARGB(hero->tint)));
    EXPECT_EQ(strip[4].p3, -1);
    EXPECT_EQ(strip[4].p4, 2);
}

TEST_F(CombatTest, CombatantsOutsideTheAreaWidenIt) {
    TestRulesActor* hero = AddCharacter({-300, 0, 0});
    TestRulesActor* orc = AddMonster({300, 0, 0});
    Start(MakeEncounter("ORCS", {orc}, 20), -1, {0, 0});
    // Both fighters stand 300 units from the middle, outside the encounter's 20 feet. The radius
    // grows to 35 feet, and the centre lies halfway between them.
    EXPECT_EQ(Session().radiusFeet, 35);
    EXPECT_EQ(Session().centre.x, 0.0f);
    static_cast<void>(hero);
    // The duel keeps its own radius and centre.
    Session().Reset();
    // The encounter's name is what exempts it from widening. The fighters stand as before, yet the
    // radius stays 20 and the centre keeps the record's x of 50.
    CEncounter* duel = MakeEncounter("DW03014", {orc}, 20);
    duel->record.SetF32(layout::ENCOUNTER_X, 50.0f);
    Start(duel, -1, {0, 0});
    EXPECT_EQ(Session().radiusFeet, 20);
    EXPECT_EQ(Session().centre.x, 50.0f);
}

TEST_F(CombatTest, JoiningIsRefusedWhenTheFightIsFull) {
    AddCharacter({0, 0, 0});
    TestRulesActor* orc = AddMonster({100, 0, 0});
    Start(MakeEncounter("ORCS", {orc}), -1, {0, 0});
    // The first encounter came with the start, so nine more make ten, the most a fight can hold.
    for (int group = 1; group < 10; ++group) {
        ASSERT_TRUE(Session().AddEncounter(MakeEncounter("MORE", {AddMonster({100, 0, 0})}), false));
    }
    const uint32_t before = Session().combatantCount;
    // Refused by the number of encounters, not of combatants: there are just eleven of those.
    EXPECT_FALSE(Session().AddEncounter(MakeEncounter("ELEVENTH", {AddMonster({100, 0, 0})}), false));
    EXPECT_EQ(Session().encounterCount, 10);
    // A refusal must leave no member of the refused group behind.
    EXPECT_EQ(Session().combatantCount, before);
}

TEST_F(CombatTest, JoiningIsRefusedPastThirtyCombatantsAndCreaturesStayOut) {
    AddCharacter({0, 0, 0});
    std::vector<TestRulesActor*> first;
    for (int i = 0; i < 12; ++i) first.push_back(AddMonster({100, 0, 0}));
    Start(MakeEncounter("ORCS", first), -1, {});
    std::vector<TestRulesActor*> second;
    for (int i = 0; i < 12; ++i) second.push_back(AddMonster({100, 0, 0}));
    ASSERT_TRUE(Session().AddEncounter(MakeEncounter("MORE", second), false));
    // 1 + 12 + 12. Six more would make 31, one above the limit of 30.
    EXPECT_EQ(Session().combatantCount, 25u);
    std::vector<TestRulesActor*> third;
    for (int i = 0; i < 6; ++i) third.push_back(AddMonster({100, 0, 0}));
    EXPECT_FALSE(Session().AddEncounter(MakeEncounter("TOOMANY", third), false));
    // The group is refused as a whole, even though five of its six members would still fit.
    EXPECT_EQ(Session().combatantCount, 25u);
    // A creature member is left out; the members after it still join.
    TestRulesActor* creature = testsupport::AddTestActor(world_, THING_TYPE_CREATURE, {100, 0, 0});
    TestRulesActor* last = AddMonster({100, 0, 0});
    ASSERT_TRUE(Session().JoinCombat(MakeEncounter("MIXED", {AddMonster({100, 0, 0}), creature, last})));
    // Two of the three members join, 25 + 2. The creature leaves no gap, so the last monster sits
    // directly in slot 26.
    EXPECT_EQ(Session().combatantCount, 27u);
    EXPECT_EQ(Session().ids[26], Id(last));
    // Newcomers wait at first, like the surprised side of a fight.
    EXPECT_EQ(Session().flags[26] & COMBATANT_WAITING, COMBATANT_WAITING);
}

TEST_F(CombatTest, ACombatantThatFadedOutIsRemovedOnTheNextFrame) {
    TestRulesActor* hero = AddCharacter({0, 0, 0});
    TestRulesActor* fallen = AddMonster({100, 0, 0});
    TestRulesActor* orc = AddMonster({100, 0, 0});
    // Order: the fallen monster, the hero, the orc.
    Start(MakeEncounter("ORCS", {fallen, orc}), -1,
          {ScriptedDice::Face(18), ScriptedDice::Face(2), ScriptedDice::Face(10)});
    ASSERT_EQ(Session().GetCurrentCombatant(), Id(fallen));
    fallen->hitPoints = -5;
    // The turn passes to the hero, but the fallen monster keeps its slot until it has faded out.
    Send(ADDRESS_THING, Id(fallen), GAMEMESSAGE_ACTOR_STATUS, {0});
    ASSERT_EQ(Session().GetCurrentCombatant(), Id(hero));
    // This flag, not the hit points, is what lets the next update remove the combatant.
    fallen->fadedOut = 1;
    Session().Update(16.0f);
    EXPECT_EQ(Session().IndexOf(Id(fallen)), -1);
    // The removed actor leaves the level's actor list and goes into the holding list.
    EXPECT_EQ(holding_.GetCount(), 1);
    EXPECT_EQ(world_.GetActorList().FindById(static_cast<ThingId>(Id(fallen))), nullptr);
    const std::vector<sGameMessage> game = Take(ADDRESS_GAME, 0);
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(game.back().p1, FIGHT_COMBATANT_REMOVED);
    EXPECT_EQ(game.back().p2, Id(fallen));
    // Removing slot 0 moves the hero from slot 1 to 0. The current index has to move along, or the
    // turn would jump to the orc.
    EXPECT_EQ(Session().GetCurrentCombatant(), Id(hero));
}

TEST_F(CombatTest, TheTurnIsTakenAfterTheLimitAndItsGrace) {
    game_.state.combatSpeed = 9.0f;  // 5 s
    TestRulesActor* hero = AddCharacter({0, 0, 0});
    TestRulesActor* orc = AddMonster({100, 0, 0});
    Start(MakeEncounter("ORCS", {orc}), -1, {ScriptedDice::Face(18), ScriptedDice::Face(2)});
    // Drops the messages that opened the orc's turn, so the single notice below is the one about
    // the limit.
    Take(ADDRESS_THING, Id(orc));
    // One millisecond past the limit of 5000: the actor is told to finish, but still holds the
    // turn.
    Session().Update(5001.0f);
    std::vector<sGameMessage> notices = Take(ADDRESS_THING, Id(orc));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].code, GAMEMESSAGE_ACTOR_STATUS);
    EXPECT_EQ(notices[0].p1, 0);
    EXPECT_EQ(Session().GetCurrentCombatant(), Id(orc));
    // The orc has not answered the notice, so after this further time the session passes the turn
    // on itself.
    Session().Update(10000.0f);
    EXPECT_EQ(Session().GetCurrentCombatant(), Id(hero));
}

}  // namespace

namespace {

using gmtest::GameMasterFixture;
using testsupport::ScriptedDice;
using testsupport::TestRulesActor;
namespace layout = marker_map_layout;

class EndCombatTest : public CombatTest {
protected:
    // The treasure table is shared by the whole program; without the release its entry would still
    // be there in the next test.
    void TearDown() override { ReleaseTreasureTable(); }
};

TEST_F(EndCombatTest, AWonFightDropsTreasureSetsTheFlagAndRemovesTheEncounter) {
    sTreasureRecord treasure;
    // The label is how the encounter's treasure number, set to 31 below, finds this record.
    treasure.label = 31;
    InstallTreasureTable({treasure});
    TestRulesActor* hero = AddCharacter({0, 0, 0});
    // Fractions and a negative coordinate are chosen to show how the drop point is made whole:
    // 120.6 gives 120 and -40.2 gives -40, so values are cut toward zero, not rounded.
    TestRulesActor* orc = AddMonster({120.6f, -40.2f, 8.0f});
    CEncounter* encounter = MakeEncounter("ORCS", {orc});
    encounter->record.SetU16(layout::ENCOUNTER_TREASURE, 31);
    Start(encounter, -1, {ScriptedDice::Face(2), ScriptedDice::Face(18)});
    ASSERT_EQ(Session().GetCurrentCombatant(), Id(hero));
    Take(ADDRESS_GAME, 0);
    // Zero hit points already count as beaten, and with no other member left this ends the fight
    // on the next update.
    orc->hitPoints = 0;
    Session().Update(16.0f);
    EXPECT_EQ(Session().active, 0);
    // The flag is found under the name in lower case, although the encounter is called ORCS. Value
    // 2 stands for a won fight.
    EXPECT_EQ(master_.GetGameFlag("orcs", 2), 2);
    const std::vector<sGameMessage> game = Take(ADDRESS_GAME, 0);
    ASSERT_EQ(game.size(), 2u);
    EXPECT_EQ(game[0].code, GAMEMESSAGE_TREASURE);
    EXPECT_EQ(game[0].senderId, 1);
    EXPECT_EQ(std::vector<int32_t>({game[0].p1, game[0].p2, game[0].p3, game[0].p4, game[0].p5}),
              std::vector<int32_t>({31, -1, 120, -40, 8}));
    EXPECT_EQ(game[1].p1, FIGHT_COMBAT_ENDED);
    // p2 is 0 for a fight the party survived; a wipe-out sends 1.
    EXPECT_EQ(game[1].p2, 0);
    EXPECT_EQ(game[1].p3, 0);
    EXPECT_EQ(game_.state.combatState, COMBAT_STATE_NONE);
    // The beaten encounter leaves the game master's list 7 s later.
    EXPECT_TRUE(Take(ADDRESS_GAME_MASTER, 0).empty());
    Advance(7000);
    // The removal request names the encounter by its number, not by its place in the list.
    const std::vector<sGameMessage> removal = Take(ADDRESS_GAME_MASTER, 0);
    ASSERT_EQ(removal.size(), 1u);
    EXPECT_EQ(removal[0].code, GAMEMESSAGE_SPAWN_ENCOUNTER);
    EXPECT_EQ(std::vector<int32_t>({removal[0].p1, removal[0].p2, removal[0].p3}),
              std::vector<int32_t>({encounter->encounterNumber, 0, 1}));
}

TEST_F(EndCombatTest, ANetworkGameSetsTheFlagOnEveryMachine) {
    game_.state.networkGame = 1;
    services_.server = true;
    AddCharacter({0, 0, 0});
    TestRulesActor* orc = AddMonster({100, 0, 0});
    CEncounter* encounter = MakeEncounter("ORCS", {orc});
    Start(encounter, -1, {0, 0});
    Take(ADDRESS_GAME, 0);
    game_.state.combatState = COMBAT_STATE_COMBAT;
    orc->hitPoints = 0;
    Session().Update(16.0f);
    // The server does not set its own flag directly. It stays at -1, and the change goes out as a
    // message instead.
    EXPECT_EQ(master_.GetGameFlag("ORCS", 2), -1);
    const std::vector<sGameMessage> game = Take(ADDRESS_GAME, 0);
    bool flagged = false;
    for (const sGameMessage& m : game) {
        // The message carries the encounter's number, the flag index 2 and the value 2, the same
        // value a local game stores.
        flagged = flagged || (m.p1 == FIGHT_ENCOUNTER_FLAG && m.p2 == encounter->encounterNumber && m.p3 == 2 &&
                              m.p4 == 2);
    }
    EXPECT_TRUE(flagged);
    // The game object ends the combat state when it takes the end message.
    EXPECT_EQ(game_.state.combatState, COMBAT_STATE_COMBAT);
}

TEST_F(EndCombatTest, AFallenPartyIsWipedOutUnlessAMemberIsHeldOut) {
    // Two runs that differ in one point: whether the second character has left the fight before
    // the first one falls.
    for (bool held : {false, true}) {
        SCOPED_TRACE(held);
        // A new party, so the fallen hero of the first run is not counted in the second.
        master_.parties[0] = std::make_unique<CParty>();
        TestRulesActor* hero = AddCharacter({0, 0, 0});
        TestRulesActor* friendOut = AddCharacter({0, 0, 0});
        TestRulesActor* orc = AddMonster({100, 0, 0});
        Start(MakeEncounter("ORCS", {orc}), -1, {ScriptedDice::Face(18), 0, 0});
        Take(ADDRESS_GAME, 0);
        // Done while the friend is still healthy; it goes to the holding list and is no longer
        // among the combatants when the hero drops.
        if (held) Session().RemoveCombatant(Session().IndexOf(Id(friendOut)));
        hero->hitPoints = -3;
        if (!held) friendOut->hitPoints = -3;
        game_.state.combatState = COMBAT_STATE_COMBAT;
        Session().Update(16.0f);
        EXPECT_EQ(Session().active, 0);
        if (!held) {
            // The session is over at once, but after a wipe-out the game stays in transition, and
            // the end message comes within the second that follows.
            EXPECT_EQ(game_.state.combatState, COMBAT_STATE_TRANSITION);
            Advance(1000);
            const std::vector<sGameMessage> game = Take(ADDRESS_GAME, 0);
            ASSERT_FALSE(game.empty());
            EXPECT_EQ(game.back().p1, FIGHT_COMBAT_ENDED);
            // p2 1 marks the wipe-out.
            EXPECT_EQ(game.back().p2, 1);
        } else {
            // The held member comes back; the fight counts as lost, not as
            // a wipe-out.
            EXPECT_NE(world_.GetActorList().FindById(static_cast<ThingId>(Id(friendOut))), nullptr);
            EXPECT_EQ(game_.state.combatState, COMBAT_STATE_NONE);
            // Value 1 is a lost fight, against 2 for a won one.
            EXPECT_EQ(master_.GetGameFlag("ORCS", 2), 1);
        }
        // Empties the list shared by both runs, so no actor stays held from one to the next.
        holding_.Clear();
    }
}

}  // namespace
