#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "tests/gamemaster/GameMasterFixture.h"
#include "tests/support/EncounterLevel.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageLog.h"
#include "tests/support/ScriptedDice.h"
#include "world/markers/MarkerMapLayout.h"
#include "world/markers/sEncounterRecord.h"

namespace {

using gmtest::GameMasterFixture;
using testsupport::MessageLog;
using testsupport::ScriptedDice;
using testsupport::TestRulesActor;

constexpr int32_t DIVINE = 4;
// Raw draws of the generator: rand mod 2 is 0 for an interruption.
constexpr int32_t EVEN = 0;
constexpr int32_t ODD = 1;

std::string RestLine(int32_t to, int32_t need) {
    return "47 14:0 -> 2:" + std::to_string(to) + " [" + std::to_string(need) + " 1 0 0 0 0 0 0 0] +5000 net";
}

class RestTest : public GameMasterFixture {
protected:
    TestRulesActor* Member(int32_t maxHitPoints, int32_t hitPoints, int32_t level) {
        TestRulesActor* member = AddCharacter({0, 0, 0}, hitPoints);
        member->maxHitPoints = maxHitPoints;
        member->hitPoints = hitPoints;
        member->characterLevel = level;
        return member;
    }
    // A level-7 divine caster at full hit points. Left today: two of five
    // first-level spells (2 x (5 + 5)) and all three of the third level
    // (3 x (15 + 7)): spell time 86.
    TestRulesActor* Priest() {
        TestRulesActor* priest = Member(20, 20, 1);
        priest->classLevels[DIVINE] = 7;
        priest->divineSpellsCast[1] = 3;
        priest->divineSpellsCast[2] = 4;
        priest->divineSpellsCast[4] = 2;
        return priest;
    }
    std::vector<std::string> Rest() {
        MessageLog transcript(queue_.queue);
        master_.Rest();
        return transcript.Lines();
    }
};

TEST_F(RestTest, OutsideARestMarkerOrWithoutMembersOnlyTheRefusalIsShown) {
    const std::vector<std::string> refused = {"57 14:0 -> 6:0 [262 0 0 0 0 0 0 0 0] +0 net"};
    master_.restAllowed = 1;
    EXPECT_EQ(Rest(), refused) << "an empty party";
    Member(10, 10, 1);
    master_.restAllowed = 0;
    EXPECT_EQ(Rest(), refused);
}

TEST_F(RestTest, WithoutInterruptingEncountersEveryoneRestsToFull) {
    TestRulesActor* hurt = Member(30, 10, 2);
    TestRulesActor* dying = Member(40, -5, 3);
    master_.restAllowed = 1;
    EXPECT_EQ(Rest(), (std::vector<std::string>{"47 14:0 -> 6:0 [1 1 0 0 0 0 0 0 0] +0 net", RestLine(Id(dying), 0),
                                                RestLine(Id(hurt), 0),
                                                "47 14:0 -> 6:0 [0 0 0 0 0 0 0 0 0] +5000 net"}));
}

TEST_F(RestTest, TheNeedIsSharedOutAndSpellTimeCoversTheLargestFirst) {
    // need = max with temporary - 2 x level - hit points; only members at 0
    // or above are raised to 0; the dead (-10 and below) take no part.
    TestRulesActor* hurt = Member(30, 10, 2);    // 16
    TestRulesActor* whole = Member(20, 18, 1);   // 0
    TestRulesActor* dying = Member(40, -5, 3);   // 39
    Member(20, -12, 1);                          // dead
    TestRulesActor* priest = Priest();  // 0
    master_.restAllowed = 1;
    master_.restEncountersA[0] = 3;
    // Average 55 / 5 = 11: the dying keeps 28 and the hurt 5 after the spell
    // time paid 39 and 16; the 31 left covers the dying's 28 and 3 of the 5.
    ScriptedDice dice({ODD});
    EXPECT_EQ(Rest(), (std::vector<std::string>{"47 14:0 -> 6:0 [1 1 0 0 0 0 0 0 0] +0 net", RestLine(Id(dying), 0),
                                                RestLine(Id(hurt), 2), RestLine(Id(whole), 0), RestLine(Id(priest), 0),
                                                "47 14:0 -> 6:0 [0 0 0 0 0 0 0 0 0] +5000 net"}));
    EXPECT_EQ(dice.Drawn(), 1);
}

TEST_F(RestTest, SpellsCastBeyondTodaysCountLeaveNoSpellTimeDebt) {
    TestRulesActor* hurt = Member(100, 18, 1);  // 80
    TestRulesActor* drained = Member(20, 20, 1);
    drained->classLevels[DIVINE] = 1;
    drained->abilityScores[4] = 9;  // Wisdom too low: no spells a day at all
    drained->divineSpellsCast[1] = 2;
    TestRulesActor* priest = Priest();
    master_.restAllowed = 1;
    master_.restEncountersA[0] = 3;
    // Average 80 / 3 = 26: the spell time pays 80 and keeps 6 for the 54
    // left; the drained caster's spells cast beyond its count take nothing.
    ScriptedDice dice({ODD});
    EXPECT_EQ(Rest(), (std::vector<std::string>{"47 14:0 -> 6:0 [1 1 0 0 0 0 0 0 0] +0 net", RestLine(Id(hurt), 48),
                                                RestLine(Id(drained), 0), RestLine(Id(priest), 0),
                                                "47 14:0 -> 6:0 [0 0 0 0 0 0 0 0 0] +5000 net"}));
}

TEST_F(RestTest, TheRestVariantFollowsTheLevel) {
    Member(10, 10, 1);
    master_.restAllowed = 1;
    struct Case {
        int32_t level;
        int32_t variant;
    };
    master_.restVariant = 7;
    for (const Case& c : {Case{50, 7}, Case{4, 0}, Case{46, 0}, Case{41, 1}, Case{31, 0}, Case{30, 1}}) {
        SCOPED_TRACE(c.level);
        world_.SetLevelId(c.level);
        master_.Rest();
        EXPECT_EQ(master_.restVariant, c.variant);
        const std::vector<sGameMessage> toGame = Take(ADDRESS_GAME, 0);
        ASSERT_FALSE(toGame.empty());
        EXPECT_EQ(toGame[0].p2, c.variant);
    }
}

namespace layout = marker_map_layout;

constexpr uint32_t ORC = 7;

sEncounterRecord Group(const std::string& name, float x, uint8_t minimum, uint8_t maximum) {
    sEncounterRecord record;
    record.SetName(name);
    record.SetI32(layout::ENCOUNTER_REINFORCEMENT, -1);
    record.SetU8(layout::ENCOUNTER_MINIMUM, minimum);
    record.SetU8(layout::ENCOUNTER_MAXIMUM, maximum);
    record.SetMemberCount(1);
    record.SetMemberMonsterId(0, ORC);
    record.SetMemberPosition(0, Vector3(x, 0, 0));
    record.SetF32(layout::ENCOUNTER_X, x);
    return record;
}

class RestInterruptionTest : public ::testing::Test {
protected:
    testsupport::LogCapture log_;
    testsupport::EncounterLevel level_;
};

TEST_F(RestInterruptionTest, TheNearestLiveEncounterFindsTheWatcherWhileTheOthersSleep) {
    level_.AddMonsterKind(ORC, 1, "orc");
    // Group 0 is nearest but defeated; group 2 is defeated too, but stands
    // on the second list with members to come, so it still counts.
    ASSERT_TRUE(level_.Build({Group("ORCS0", 200, 0, 0), Group("ORCS1", 210, 0, 0), Group("ORCS2", 205, 1, 1)}));
    TestRulesActor* first = level_.AddCharacter("first", {0, 0, 0}, 10);
    TestRulesActor* fallen = level_.AddCharacter("fallen", {0, 0, 0}, 0);
    TestRulesActor* third = level_.AddCharacter("third", {0, 0, 0}, 10);
    ASSERT_TRUE(level_.Start());
    CGameMaster& master = level_.master;
    master.SetGameFlag("orcs0", 2, 2);
    master.SetGameFlag("ORCS2", 3, 2);
    master.restAllowed = 1;
    master.restEncountersA = {0, 1, 9, -1, -1, -1, -1, -1, -1, -1};
    master.restEncountersB = {2, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    // The drawn watcher (member 1) is down: the first member standing
    // watches instead. Group 9 has no record and ends the search.
    ScriptedDice dice({EVEN, 1});
    MessageLog transcript(level_.queue);
    master.Rest();
    const auto id = [](const cRenderedThing* thing) { return std::to_string(thing->id); };
    EXPECT_EQ(transcript.Lines(),
              (std::vector<std::string>{
                  "47 14:0 -> 6:0 [1 1 0 0 0 0 0 0 0] +0 net", "47 14:0 -> 6:0 [0 0 0 0 0 0 0 0 0] +5000 net",
                  "45 14:0 -> 14:0 [2 1 " + id(first) + " 0 0 0 0 0 0] +5200 net",
                  "51 14:0 -> 2:" + id(fallen) + " [69 1 -1 -1 1 0 0 0 1] +5200 net",
                  "51 14:0 -> 2:" + id(third) + " [69 1 -1 -1 1 0 0 0 1] +5200 net"}));
    EXPECT_TRUE(log_.Contains("WARNING: could not find encounter data in marker.cpp!"));
    EXPECT_TRUE(third->IsInState(11));
    EXPECT_TRUE(fallen->IsInState(11));
    EXPECT_FALSE(first->IsInState(11));
}

}  // namespace
