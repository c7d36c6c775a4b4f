/*
 * Checks how monsters and party members come to notice one another and what follows: links,
 * conversations, fights and blockers that give way. A notice check runs two contests of hiding
 * against watching, and winning the first eases the second. Encounter events sent to the game
 * master run such checks both ways and record the outcome in partyLinks and encounterLinks, which
 * Engage later turns into talk or combat. partyLinks is indexed by party and holds an encounter
 * slot, encounterLinks the reverse; -1 means no link, -2 an encounter that has talked, -3 one to
 * fight without talk. Links last between calls, so tests reset them by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CEncounter.h"
#include "rules/CObstructionItem.h"
#include "things/cActorList.h"
#include "tests/gamemaster/GameMasterFixture.h"
#include "tests/support/ScriptedDice.h"
#include "ui/cInterfaceManager.h"
#include "world/markers/MarkerMapLayout.h"

namespace {

namespace layout = marker_map_layout;
using testsupport::ScriptedDice;
using testsupport::TestRulesActor;

// Both are positions in skillValues. The first contest of a notice check uses LISTEN, the final
// one SPOT.
constexpr int32_t SPOT = 3;
constexpr int32_t LISTEN = 2;

// A die of 20 showing the face.
int32_t D20(int32_t face) { return ScriptedDice::Face(face); }

// A monster of one encounter facing a party member; every skill and
// ability modifier 0, both of size 4 (no hiding modifier), close together.
class AwarenessTest : public gmtest::GameMasterFixture {
protected:
    AwarenessTest() {
        monster_ = AddMonster({0, 0, 0});
        hero_ = AddCharacter({0, -60, 0});
        monster_->sizeCategory = 4;
        hero_->sizeCategory = 4;
        // Heading 0 faces -y: the hero stands in front.
        monster_->facing = 0.0f;
        // The first encounter added takes slot 0, which the tests use as an index into
        // encounterLinks and as a value in partyLinks. One added later by a test gets slot 1.
        AddEncounter("ORCS", {monster_});
    }

    // Fills the next free slot of the master, which then owns the encounter; the returned
    // reference is good for as long as the slot keeps it. Members are entered by id, and the
    // record's member count is set to match the list beforehand.
    CEncounter& AddEncounter(const std::string& name, std::initializer_list<TestRulesActor*> members) {
        auto encounter = std::make_unique<CEncounter>();
        encounter->record.SetName(name);
        encounter->record.SetMemberCount(static_cast<uint32_t>(members.size()));
        for (TestRulesActor* member : members) encounter->AddMember(Id(member));
        CEncounter& added = *encounter;
        master_.encounters[master_.encounterCount++] = std::move(encounter);
        return added;
    }

    // The monster's final contest against the hero after a first contest
    // it loses (20 against 1): whether it notices with these two rolls.
    bool MonsterNotices(int32_t hideRoll, int32_t watchRoll) {
        // Dice are drawn as hider, watcher, hider, watcher. The checks on Remaining and Overruns
        // demand exactly four draws, for with any other number a roll could land in the wrong
        // contest.
        ScriptedDice dice({D20(20), D20(1), D20(hideRoll), D20(watchRoll)});
        const bool noticed = master_.NoticeCheck(Id(monster_), Id(hero_));
        EXPECT_EQ(dice.Remaining(), 0);
        EXPECT_EQ(dice.Overruns(), 0);
        return noticed;
    }

    // The hero is noticed exactly while hiding + roll does not beat
    // notice + roll, i.e. at notice - hiding = threshold.
    void ExpectThreshold(int32_t threshold) {
        // Chooses rolls that stay on the die. For threshold 6 the watcher rolls 1 and reaches 7: a
        // hiding roll of 7 ties and is noticed, 8 gets away. For -9 the watcher rolls 10 and
        // reaches 1, so the hiding rolls are 1 and 2. This works from -19 to 18; past either end a
        // face outside 1 to 20 would be needed.
        const int32_t watchRoll = threshold >= 0 ? 1 : 1 - threshold;
        EXPECT_TRUE(MonsterNotices(threshold + watchRoll, watchRoll));
        EXPECT_FALSE(MonsterNotices(threshold + watchRoll + 1, watchRoll));
    }

    TestRulesActor* monster_ = nullptr;
    TestRulesActor* hero_ = nullptr;
};

TEST_F(AwarenessTest, FacingAndSizeChangeHowHardTheHeroIsToNotice) {
    // The monster spots with 6 against the hero's hiding by size; a hero
    // beside it is 5 harder to notice, one behind it 15.
    struct Case {
        const char* what;
        Vector3 heroAt;
        int32_t size;
        int32_t threshold;
    };
    monster_->skillValues[SPOT] = 6;
    // The threshold is the monster's 6 less whatever helps the hero: 6 - 5 = 1 at a side, 6 - 15 =
    // -9 behind. Size 4 is neutral; size 3 hides 4 better and gives 2, size 5 hides 4 worse and
    // gives 10, size 8 hides 12 worse and gives 18.
    for (const Case& c : {Case{"in front", {0, -60, 0}, 4, 6}, Case{"at one side", {60, 0, 0}, 4, 1},
                          Case{"at the other side", {-60, 0, 0}, 4, 1}, Case{"behind", {0, 60, 0}, 4, -9},
                          Case{"tiny", {0, -60, 0}, 0, -2}, Case{"small", {0, -60, 0}, 3, 2},
                          Case{"large", {0, -60, 0}, 5, 10}, Case{"huge", {0, -60, 0}, 6, 14},
                          Case{"colossal", {0, -60, 0}, 8, 18}}) {
        SCOPED_TRACE(c.what);
        hero_->SetPosition(c.heroAt);
        hero_->sizeCategory = c.size;
        ExpectThreshold(c.threshold);
    }
}

TEST_F(AwarenessTest, AHeardHeroIsSpottedMoreEasilyAndARunningOneMoreStill) {
    // Listening wins the first contest by 5: the margin counts as 3, so
    // spotting gains 2 x 3 + 4.
    monster_->skillValues[LISTEN] = 5;
    // Listening reaches 10 + 5 = 15 against 10. The gain of 10 then lifts the spotting roll from
    // 10 to 20, which ties the hider's 20, and a tie is noticed.
    ScriptedDice heard({D20(10), D20(10), D20(20), D20(10)});
    EXPECT_TRUE(master_.NoticeCheck(Id(monster_), Id(hero_)));
    // Here 4 + 5 = 9 falls short of 10, so there is no gain and 10 against 20 fails. The newest
    // ScriptedDice serves the rolls although the older one is still alive.
    ScriptedDice notHeard({D20(10), D20(4), D20(20), D20(10)});
    EXPECT_FALSE(master_.NoticeCheck(Id(monster_), Id(hero_)));
    monster_->skillValues[LISTEN] = 0;
    hero_->SetState(STATE_RUN, true);
    // With listening back at 0, the hero's running alone has to make up the 10 points between the
    // last two rolls.
    ScriptedDice running({D20(20), D20(1), D20(20), D20(10)});
    EXPECT_TRUE(master_.NoticeCheck(Id(monster_), Id(hero_)));
}

TEST_F(AwarenessTest, ANoticedHeroLinksThePartyToTheEncounterAndBothAreAlerted) {
    // Rolls of 1 and 1 with nothing to add are a tie, which goes to the watcher.
    EXPECT_TRUE(MonsterNotices(1, 1));
    EXPECT_EQ(master_.partyLinks[0], 0);
    EXPECT_EQ(master_.encounterLinks[0], -1);
    EXPECT_EQ(monster_->noticed, 1);
    EXPECT_EQ(hero_->noticed, 1);
    EXPECT_EQ(monster_->alerted, 1);
    EXPECT_EQ(hero_->alerted, 1);
    EXPECT_EQ(monster_->opponentTypeMask, ~uint64_t{0});
    EXPECT_EQ(hero_->opponentTypeMask, ~uint64_t{0});
    // The hero noticing the monster links the encounter to the party.
    master_.partyLinks[0] = -1;
    // The monster stands toward +y, so the hero is turned round to face it. With the monster
    // behind, the 15 points against the watcher would lose the tie of 1 against 1 below. The
    // party's link was cleared first to show that the hero's own notice leaves it alone.
    hero_->facing = 180.0f;
    ScriptedDice dice({D20(20), D20(1), D20(1), D20(1)});
    EXPECT_TRUE(master_.NoticeCheck(Id(hero_), Id(monster_)));
    EXPECT_EQ(master_.encounterLinks[0], 0);
    EXPECT_EQ(master_.partyLinks[0], -1);
}

TEST_F(AwarenessTest, ThingsOutsideThePartyAndTheEncountersNoticeNothing) {
    TestRulesActor* stranger = AddMonster({0, -30, 0});
    // These rolls favour the watcher in both contests, so the false results come from the missing
    // encounter and the unknown id, not from the dice.
    ScriptedDice dice({D20(1), D20(20), D20(1), D20(20)});
    EXPECT_FALSE(master_.NoticeCheck(Id(stranger), Id(hero_)));
    EXPECT_EQ(dice.Drawn(), 0);
    EXPECT_FALSE(master_.NoticeCheck(Id(monster_), 12345));
    EXPECT_EQ(master_.partyLinks[0], -1);
}

TEST_F(AwarenessTest, TheReverseOfAnEventInTheSameCallIsDropped) {
    // Each notice check draws four dice; an event runs two checks.
    struct Case {
        const char* what;
        bool secondReversed;
        bool sameCall;
        int draws;
    };
    for (const Case& c : {Case{"reverse in one call", true, true, 8}, Case{"same pair twice", false, true, 16},
                          Case{"reverse in the next call", true, false, 16}}) {
        SCOPED_TRACE(c.what);
        ScriptedDice dice;
        for (int k = 0; k < 16; ++k) dice.Add(D20(20));
        const int32_t monster = Id(monster_);
        const int32_t hero = Id(hero_);
        // Posted straight to the queue, because both events must be waiting when HandleMessage
        // runs to fall into one call. A dropped second event leaves 2 x 4 = 8 dice drawn, a
        // handled one makes 16. Repeating the pair in the same direction is not dropped, and a
        // reverse that comes in the next call is handled too.
        queue_.queue.PostMessage(ADDRESS_THING, monster, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_ENCOUNTER_EVENT, hero, 0,
                                 0, 0, 0, 0, 0, false, 0, 0, 0, 0, -1);
        if (!c.sameCall) master_.HandleMessage();
        const int32_t sender = c.secondReversed ? hero : monster;
        queue_.queue.PostMessage(ADDRESS_THING, sender, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_ENCOUNTER_EVENT,
                                 c.secondReversed ? monster : hero, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, -1);
        master_.HandleMessage();
        EXPECT_EQ(dice.Drawn(), c.draws);
    }
}

TEST_F(AwarenessTest, AHostileContactNeitherNoticesStillLinksAndAMissedOneDoesNot) {
    // Every contest goes to the hider.
    for (int32_t hostile : {0, 1}) {
        SCOPED_TRACE(hostile);
        master_.partyLinks.fill(-1);
        master_.encounterLinks.fill(-1);
        ScriptedDice dice({D20(20), D20(1), D20(20), D20(1), D20(20), D20(1), D20(20), D20(1)});
        // The second word is the hostile flag. With 1 both sides are linked although all the
        // contests are lost; with 0 both links stay at -1.
        Send(ADDRESS_THING, Id(monster_), GAMEMESSAGE_ENCOUNTER_EVENT, {Id(hero_), hostile});
        EXPECT_EQ(master_.encounterLinks[0], hostile == 1 ? 0 : -1);
        EXPECT_EQ(master_.partyLinks[0], hostile == 1 ? 0 : -1);
    }
}

TEST_F(AwarenessTest, AnAttackOrderOnAnEncounterThatTalkedFightsAMonsterButNotACreature) {
    TestRulesActor* creature = testsupport::AddTestActor(world_, THING_TYPE_CREATURE, {0, -120, 0});
    AddEncounter("MERCHANT", {creature});
    struct Case {
        const char* what;
        TestRulesActor* target;
        int32_t slot;
        bool ordered;
        int32_t encounterLink;
        int32_t partyLink;
    };
    // A player's order comes from ADDRESS_GAME and names its target in the first word. It turns
    // the -2 of a monster's encounter into -3 and links the party to it. A creature's encounter
    // stays at -2, and so does the monster's when the event is the monster's own report.
    for (const Case& c : {Case{"monster, player order", monster_, 0, true, -3, 0},
                          Case{"creature, player order", creature, 1, true, -2, -1},
                          Case{"monster, its own report", monster_, 0, false, -2, -1}}) {
        SCOPED_TRACE(c.what);
        // The first row ends with -3 and a party link of 0, which would spoil the rows after it.
        master_.encounterLinks.fill(-2);
        master_.partyLinks[0] = -1;
        // Neither notices the other.
        ScriptedDice dice({D20(20), D20(1), D20(20), D20(1), D20(20), D20(1), D20(20), D20(1)});
        if (c.ordered) {
            Send(ADDRESS_GAME, Id(hero_), GAMEMESSAGE_ENCOUNTER_EVENT, {Id(c.target), 1, 1});
        } else {
            Send(ADDRESS_THING, Id(c.target), GAMEMESSAGE_ENCOUNTER_EVENT, {Id(hero_), 1});
        }
        EXPECT_EQ(master_.encounterLinks[static_cast<size_t>(c.slot)], c.encounterLink);
        EXPECT_EQ(master_.partyLinks[0], c.partyLink);
    }
}

TEST_F(AwarenessTest, AnEncounterToFightWithoutTalkCatchesTheEncounterUnawares) {
    // The link -3 names no party slot: the fight starts with the
    // encounter surprised, and its talking member stays silent.
    master_.encounters[0]->record.SetText(sEncounterRecord::MemberOffset(0) + layout::MEMBER_DIALOGUE,
                                          layout::NAME_LENGTH, "GRUNT");
    master_.encounterLinks[0] = -3;
    master_.partyLinks[0] = 0;
    ScriptedDice dice;
    for (int k = 0; k < 8; ++k) dice.Add(D20(10));
    master_.Engage();
    ASSERT_TRUE(master_.IsCombatRunning());
    EXPECT_EQ(master_.combat.round, -1);
    // Both positions are checked for a negative value before use: cast to size_t, one would index
    // far outside flags.
    const int32_t monsterAt = master_.combat.IndexOf(Id(monster_));
    const int32_t heroAt = master_.combat.IndexOf(Id(hero_));
    ASSERT_GE(monsterAt, 0);
    ASSERT_GE(heroAt, 0);
    // In round -1 the waiting flag marks the surprised side, here the monster and not the hero.
    EXPECT_NE(master_.combat.flags[static_cast<size_t>(monsterAt)] & COMBATANT_WAITING, 0);
    EXPECT_EQ(master_.combat.flags[static_cast<size_t>(heroAt)] & COMBATANT_WAITING, 0);
    EXPECT_EQ(master_.encounterLinks[0], -1);
    // No talk took place: a conversation would have left a 2 or an 8 in this flag.
    EXPECT_EQ(master_.GetGameFlag("ORCS", 2), -1);
}

// Takes the interface's place and keeps shown text together with its position as "text@x,y", so
// that one string comparison covers both.
class RecordingInterface : public cInterfaceManager {
public:
    int32_t ShowMessage(const char* text, int32_t x, int32_t y, float, float, float, float, bool, bool) override {
        lines.push_back(std::string(text) + "@" + std::to_string(x) + "," + std::to_string(y));
        return -1;
    }
    std::vector<std::string> lines;
};

TEST_F(AwarenessTest, AnEncounterThatTalksByItselfLeavesEightAndOneTheHeroReachedTwo) {
    RecordingInterface ui;
    // The manager is set to a local object and must be set back to nullptr before that object goes
    // out of scope. Use EXPECT in between: a failing ASSERT would return early and skip the reset.
    SetInterfaceManager(&ui);
    master_.encounters[0]->record.SetText(sEncounterRecord::MemberOffset(0) + layout::MEMBER_DIALOGUE,
                                          layout::NAME_LENGTH, "GRUNT");
    master_.encounterLinks[0] = 0;
    // This talk starts from the encounter's own link, so the flag becomes 8 and the link -2.
    master_.Engage();
    EXPECT_EQ(master_.GetGameFlag("ORCS", 2), 8);
    EXPECT_EQ(master_.encounterLinks[0], -2);
    EXPECT_FALSE(master_.IsCombatRunning());
    // The party's link to it is passed over now that it has talked.
    master_.partyLinks[0] = 0;
    // The -2 on the encounter's side holds the party's link back: it is neither followed nor
    // cleared, and no text is shown.
    master_.Engage();
    EXPECT_EQ(master_.partyLinks[0], 0);

    // Putting back the flag and the encounter's link lets the waiting party link be followed. This
    // time the flag becomes 2 and the party's link is used up. Of the three Engage calls two tried
    // to talk, hence two lines.
    master_.SetGameFlag("ORCS", 2, 0);
    master_.encounterLinks[0] = -1;
    master_.Engage();
    EXPECT_EQ(master_.GetGameFlag("ORCS", 2), 2);
    EXPECT_EQ(master_.encounterLinks[0], -2);
    EXPECT_EQ(master_.partyLinks[0], -1);
    // No conversation of that name is loaded: both tries name it.
    EXPECT_EQ(ui.lines, (std::vector<std::string>(
                            2, "ERROR: (CGameMaster::InitiateDialogue) : Unable to find dialogue GRUNT.@250,500")));
    SetInterfaceManager(nullptr);
}

TEST_F(AwarenessTest, DuringAFightNoConversationStartsButTheLinkStillBecomesTalked) {
    RecordingInterface ui;
    SetInterfaceManager(&ui);
    master_.encounters[0]->record.SetU8(sEncounterRecord::MemberOffset(0) + layout::MEMBER_NAMED, 1);
    // Setting the state by hand is enough to hold the talk back; no combat is started here. The
    // link still goes from 0 to -2, so the encounter counts as having talked.
    game_.state.combatState = COMBAT_STATE_COMBAT;
    master_.encounterLinks[0] = 0;
    master_.Engage();
    EXPECT_EQ(master_.encounterLinks[0], -2);
    EXPECT_TRUE(ui.lines.empty());
    SetInterfaceManager(nullptr);
}

TEST_F(AwarenessTest, APartyLinkToAnEncounterThatIsGoneIsClearedAndTheNextOneFights) {
    TestRulesActor* second = AddCharacter({0, -90, 0});
    master_.parties[1] = std::make_unique<CParty>();
    master_.parties[1]->AddPartyMember(Id(second));
    // No encounter stands in slot 7. Engage clears this link and goes on to the next party in the
    // same call, where the link to slot 0 starts the fight.
    master_.partyLinks[0] = 7;
    master_.partyLinks[1] = 0;
    // The byte 0xFF, read as signed, is an engagement of -1.
    master_.encounters[0]->record.SetU8(layout::ENCOUNTER_CODE, 0xFF);
    ScriptedDice dice;
    for (int k = 0; k < 8; ++k) dice.Add(D20(10));
    master_.Engage();
    EXPECT_EQ(master_.partyLinks[0], -1);
    EXPECT_EQ(master_.partyLinks[1], -1);
    ASSERT_TRUE(master_.IsCombatRunning());
    // Engagement -1 counts as 0: the party is surprised.
    EXPECT_EQ(master_.combat.round, -1);
    const int32_t heroAt = master_.combat.IndexOf(Id(hero_));
    ASSERT_GE(heroAt, 0);
    EXPECT_NE(master_.combat.flags[static_cast<size_t>(heroAt)] & COMBATANT_WAITING, 0);
}

TEST_F(AwarenessTest, InAFightAMonsterThatMeetsThePartyBringsItsEncounterIn) {
    TestRulesActor* latecomer = AddMonster({0, 200, 0});
    AddEncounter("WOLVES", {latecomer});
    ScriptedDice dice;
    for (int k = 0; k < 8; ++k) dice.Add(D20(10));
    // Combat starts with the first encounter alone, so the latecomer is outside the fight until
    // its event arrives.
    master_.combat.StartCombat(&master_.parties, master_.partyCount, master_.encounters[0].get(), -1, &world_);
    ASSERT_TRUE(master_.IsCombatRunning());
    Send(ADDRESS_THING, Id(latecomer), GAMEMESSAGE_ENCOUNTER_EVENT, {Id(hero_), 1});
    EXPECT_GE(master_.combat.IndexOf(Id(latecomer)), 0);
    // A combatant's report only alerts it.
    monster_->noticed = 0;
    // The monster's noticed was put back to 0, so the 1 checked below comes from this event. Its
    // encounter is already fighting, and no party link is made.
    Send(ADDRESS_THING, Id(monster_), GAMEMESSAGE_ENCOUNTER_EVENT, {Id(hero_), 1});
    EXPECT_EQ(monster_->noticed, 1);
    EXPECT_EQ(master_.partyLinks[0], -1);
}

TEST_F(AwarenessTest, ABlockerGivesWayToACharacterWhoseCheckReachesFifteenAndThirtyFiveRunning) {
    constexpr int32_t BLOCKER_SKILL = 7;
    struct Case {
        const char* what;
        bool running;
        int32_t roll;
        bool passed;
    };
    hero_->skillValues[BLOCKER_SKILL] = 10;
    // The roll is added to a skill of 10: 5 makes 15 and passes, 4 makes 14 and fails. Running
    // raises the mark so far that even the highest roll, 20 + 10 = 30, fails.
    for (const Case& c : {Case{"walking, 15", false, 5, true}, Case{"walking, 14", false, 4, false},
                          Case{"running, 30", true, 20, false}}) {
        SCOPED_TRACE(c.what);
        auto made = std::make_unique<CObstructionItem>();
        // The raw pointer is taken before the list becomes the owner. Blockers of earlier rows
        // stay in the list, so the event below is sent with this one's id.
        CObstructionItem* blocker = made.get();
        blocker->world = &world_;
        blocker->SetPosition({0, -40, 0});
        ASSERT_TRUE(world_.GetActorList().Add(std::move(made)));
        blocker->SetState(static_cast<uint8_t>(1));
        hero_->SetState(STATE_RUN, c.running);
        ScriptedDice dice({D20(c.roll)});
        Send(ADDRESS_THING, Id(blocker), GAMEMESSAGE_ENCOUNTER_EVENT, {Id(hero_)});
        // A passed check clears blocking and marks the blocker as noticed; a failed one leaves it
        // in the way and unmarked.
        EXPECT_EQ(blocker->blocking, c.passed ? 0 : 1);
        EXPECT_EQ(blocker->noticed, c.passed ? 1 : 0);
        const std::vector<sGameMessage> toHero = Take(ADDRESS_THING, Id(hero_));
        // The count is asserted first, since after a failed check there is no toHero[0] to read.
        ASSERT_EQ(toHero.size(), c.passed ? 1u : 0u);
        if (c.passed) {
            EXPECT_EQ(toHero[0].code, GAMEMESSAGE_ACTION);
            EXPECT_EQ(toHero[0].senderId, Id(blocker));
            EXPECT_EQ(toHero[0].p1, 1);
            EXPECT_EQ(toHero[0].p2, BLOCKER_SKILL);
        }
        std::vector<int32_t> texts;
        for (const sGameMessage& message : Take(ADDRESS_GAME, 0)) texts.push_back(message.p1);
        // Text 883 shows the roll whether it passes or fails; 300 follows on a pass.
        EXPECT_EQ(texts, c.passed ? (std::vector<int32_t>{883, 300}) : (std::vector<int32_t>{883}));
    }
}

}  // namespace
