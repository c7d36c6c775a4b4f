/*
 * Checks how the game master spawns, holds and removes encounter groups, and what it gathers at
 * the level start. EncounterLevel supplies the world, the master and the network state; a test
 * builds encounter records, starts the level and then calls the master directly. A group has a
 * number, its position among the records, and a slot, its position in the master's list, and the
 * two differ once some numbers are left out. Most tests read the outcome through HeldNumbers and
 * through the creatures still in the actor list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/sGameMessage.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CEncounter.h"
#include "rules/CMonster.h"
#include "tests/support/EncounterLevel.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedDice.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "world/markers/MarkerMapLayout.h"

namespace {

namespace layout = marker_map_layout;
using testsupport::ScriptedDice;

constexpr uint32_t ORC = 7;

// An encounter record of one orc at the point.
sEncounterRecord OrcRecord(const std::string& name, const Vector3& at) {
    // Fields without a setter of their own are written by offset: those of the group directly,
    // those of a member as MemberOffset of its index plus the offset within the member.
    sEncounterRecord record;
    record.SetName(name);
    record.SetI32(layout::ENCOUNTER_REINFORCEMENT, -1);
    record.SetU8(layout::ENCOUNTER_ALLIED_FACTIONS, 0xFF);
    record.SetU8(layout::ENCOUNTER_ALLIED_FACTIONS + 1, 0xFF);
    record.SetU16(layout::ENCOUNTER_RADIUS, 30);
    record.SetMemberCount(1);
    record.SetMemberMonsterId(0, ORC);
    record.SetMemberPosition(0, at);
    record.SetU16(sEncounterRecord::MemberOffset(0) + layout::MEMBER_HIT_POINTS, 6);
    record.SetU16(sEncounterRecord::MemberOffset(0) + layout::MEMBER_MAX_HIT_POINTS, 6);
    record.SetU8(sEncounterRecord::MemberOffset(0) + layout::MEMBER_FACTION, 1);
    return record;
}

// A level of the given number of one-orc encounters (numbered from 0), a
// party member at the origin, started.
class GameMasterEncountersTest : public ::testing::Test {
protected:
    // The character has to be added between Build and Start, because Start forms the party from
    // those already in the level. A failed ASSERT leaves only this helper, not the test that
    // called it.
    void SetUpLevel(int encounters) {
        level_.AddMonsterKind(ORC, 1, "orc");
        std::vector<sEncounterRecord> records;
        for (int k = 0; k < encounters; ++k) {
            records.push_back(OrcRecord("ORCS" + std::to_string(k), Vector3(200.0f + 10.0f * k, 0, 0)));
        }
        ASSERT_TRUE(level_.Build(records));
        hero_ = level_.AddCharacter("hero", {0, 0, 0}, 20);
        ASSERT_TRUE(level_.Start());
    }
    // A marker's spawn request: p3 0, the chance, the instance, no hunt.
    bool Spawn(int32_t number, int32_t chance, int32_t instance = 500) {
        sGameMessage message;
        message.senderType = ADDRESS_LEVEL;
        message.recipientType = ADDRESS_GAME_MASTER;
        message.code = GAMEMESSAGE_SPAWN_ENCOUNTER;
        message.p1 = number;
        message.p2 = 1;
        message.p4 = chance;
        message.p5 = instance;
        message.p6 = -1;
        return level_.master.SpawnEncounter(message);
    }
    // GetEncounter takes a slot, not an encounter number. Slots 0 to encounterCount - 1 are all
    // filled, so the result also shows that the remaining groups close up in order after a
    // removal.
    std::vector<int32_t> HeldNumbers() const {
        std::vector<int32_t> numbers;
        for (uint32_t slot = 0; slot < level_.master.encounterCount; ++slot) {
            numbers.push_back(level_.master.GetEncounter(static_cast<int32_t>(slot))->encounterNumber);
        }
        return numbers;
    }
    cRenderedThing* Find(int32_t id) { return level_.world.GetActorList().FindById(static_cast<ThingId>(id)); }

    testsupport::EncounterLevel level_;
    testsupport::TestRulesActor* hero_ = nullptr;
};

// A chance of 0 spawns without a roll, just as 100 does. For 30, a draw of 29 shows 30 and spawns,
// while a draw of 30 shows 31 and does not.
TEST_F(GameMasterEncountersTest, TheSpawnChanceIsRolledOnlyBetweenOneAndNinetyNine) {
    SetUpLevel(1);
    struct Case {
        int32_t chance;
        int32_t draw;  // d100 shows draw + 1
        bool spawned;
        int drawsTaken;
    };
    const Case cases[] = {
        {0, 99, true, 0}, {100, 99, true, 0}, {30, 29, true, 1}, {30, 30, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chance * 1000 + c.draw);
        ScriptedDice dice({c.draw});
        EXPECT_EQ(Spawn(0, c.chance), c.spawned);
        EXPECT_EQ(dice.Drawn(), c.drawsTaken);
        EXPECT_EQ(level_.master.encounterCount, c.spawned ? 1u : 0u);
        // Empties the list for the next case; a group still held would be returned again instead
        // of being spawned.
        level_.master.RemoveEncounter(0, 1, -1);
    }
}

TEST_F(GameMasterEncountersTest, ASecondSpawnOfANumberReturnsTheHeldGroup) {
    SetUpLevel(1);
    CEncounter* first = level_.master.AddEncounter(0, 500, -1);
    ASSERT_NE(first, nullptr);
    const int32_t orc = first->GetMemberId(0);
    // An instance of 0 leaves the stored 500 alone, while the 700 below replaces it. In neither
    // case are new creatures made: the first member keeps its id.
    EXPECT_EQ(level_.master.AddEncounter(0, 0, -1), first);
    EXPECT_EQ(first->instance, 500);
    EXPECT_EQ(level_.master.AddEncounter(0, 700, -1), first);
    EXPECT_EQ(first->instance, 700);
    EXPECT_EQ(level_.master.encounterCount, 1u);
    EXPECT_EQ(first->GetMemberId(0), orc);
}

// True from RemoveEncounter means that the request was accepted, not that the group is gone. The
// fighting group is only marked in removeAfterCombat and keeps its slot and its orc; a number that
// is not held gives false.
TEST_F(GameMasterEncountersTest, RemovalWaitsForTheEndOfAFightTheGroupTakesPartIn) {
    SetUpLevel(2);
    CEncounter* fighting = level_.master.AddEncounter(0, 500, -1);
    ASSERT_NE(level_.master.AddEncounter(1, 600, -1), nullptr);
    ASSERT_NE(fighting, nullptr);
    const int32_t orc = fighting->GetMemberId(0);
    {
        ScriptedDice dice({0, 0});
        level_.master.combat.StartCombat(&level_.master.parties, level_.master.partyCount, fighting, -1,
                                         &level_.world);
    }
    ASSERT_TRUE(level_.master.IsCombatRunning());
    EXPECT_TRUE(level_.master.RemoveEncounter(0, 1, -1));
    EXPECT_EQ(level_.master.combat.removeAfterCombat[0], 1);
    EXPECT_EQ(HeldNumbers(), (std::vector<int32_t>{0, 1}));
    EXPECT_NE(Find(orc), nullptr);
    // A group outside the fight goes at once.
    EXPECT_TRUE(level_.master.RemoveEncounter(1, 1, -1));
    EXPECT_EQ(HeldNumbers(), (std::vector<int32_t>{0}));
    EXPECT_FALSE(level_.master.RemoveEncounter(1, 1, -1));
}

// The group is created first and given up when it fails to join, so the test counts the monsters
// in the world before and after to show that none is left over.
TEST_F(GameMasterEncountersTest, AGroupThatCannotJoinTheFightTakesItsCreaturesAway) {
    SetUpLevel(2);
    CEncounter* fighting = level_.master.AddEncounter(0, 500, -1);
    ASSERT_NE(fighting, nullptr);
    {
        ScriptedDice dice({0, 0});
        level_.master.combat.StartCombat(&level_.master.parties, level_.master.partyCount, fighting, -1,
                                         &level_.world);
    }
    ASSERT_TRUE(level_.master.IsCombatRunning());
    const auto monsters = [this] {
        int count = 0;
        for (cRenderedThing* t = level_.world.GetActorList().GetFirst(); t != nullptr; t = t->next) {
            if (t->thingType == THING_TYPE_MONSTER) ++count;
        }
        return count;
    };
    ASSERT_EQ(monsters(), 1);
    // A server none of whose combatants can be seen from the new group (the
    // combatants have left the level) drops the group and its orc.
    level_.game.state.networkGame = 1;
    level_.services.server = true;
    testsupport::LogCapture log;
    SetDebugLogging(true);
    // A copy, not a reference, so the real ids can be put back once the call is done.
    const auto combatants = level_.master.combat.ids;
    // An id that belongs to nothing in the level, so no combatant is found whose view could reach
    // the new group.
    level_.master.combat.ids.fill(400009999);
    EXPECT_EQ(level_.master.AddEncounter(1, 600, -1), nullptr);
    EXPECT_TRUE(log.Contains("Server doesn't have LOS to this encounter"));
    EXPECT_EQ(monsters(), 1) << "the new group's orc went with it";
    EXPECT_EQ(HeldNumbers(), (std::vector<int32_t>{0}));
    level_.master.combat.ids = combatants;
    level_.game.state.networkGame = 0;
}

TEST_F(GameMasterEncountersTest, AClientDropsTheGroupsTheServerNoLongerHolds) {
    SetUpLevel(10);
    // These take slots 0 to 3, so slot 1 read on the next line is encounter 4.
    for (int32_t number : {2, 4, 7, 9}) ASSERT_NE(level_.master.AddEncounter(number, 100 * number, -1), nullptr);
    const int32_t orcOfFour = level_.master.GetEncounter(1)->GetMemberId(0);
    level_.game.state.networkGame = 1;
    level_.services.server = false;
    // Pairs of encounter number and instance. Their order differs from that of the slots, so
    // groups have to be matched by number.
    level_.game.state.networkEncounters[0] = {7, 700};
    level_.game.state.networkEncounters[1] = {2, 200};
    level_.game.state.networkEncounters[2] = {4, 400};
    // Only the first two pairs count.
    level_.master.SyncEncounterList(2);
    EXPECT_EQ(HeldNumbers(), (std::vector<int32_t>{2, 7}));
    EXPECT_EQ(Find(orcOfFour), nullptr);
    // A negative count acts as an empty list, so every group goes.
    level_.master.SyncEncounterList(-3);
    EXPECT_TRUE(HeldNumbers().empty());
    level_.game.state.networkGame = 0;
}

// The groups are rebuilt from creatures that are already in the level, each naming its encounter
// in encounterId. With eleven numbers for ten slots the last one is left out with a warning, and
// the level still starts.
TEST_F(GameMasterEncountersTest, LevelStartGathersAtMostTenGroupsFromTheirCreatures) {
    level_.AddMonsterKind(ORC, 1, "orc");
    std::vector<sEncounterRecord> records;
    for (int k = 0; k < 11; ++k) records.push_back(OrcRecord("ORCS" + std::to_string(k), Vector3(200, 0, 0)));
    ASSERT_TRUE(level_.Build(records));
    for (int32_t k = 0; k < 11; ++k) {
        auto monster = std::make_unique<CMonster>();
        monster->thingType = THING_TYPE_MONSTER;
        monster->encounterId = k;
        monster->world = &level_.world;
        ASSERT_TRUE(level_.world.GetActorList().Add(std::move(monster)));
    }
    level_.AddCharacter("hero", {0, 0, 0}, 20);
    testsupport::LogCapture log;
    ASSERT_TRUE(level_.Start());
    EXPECT_EQ(level_.master.encounterCount, 10u);
    EXPECT_EQ(HeldNumbers(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(log.Contains("WARNING: CGameMaster::InitLevel : no room for encounter 10 of creature"));
    EXPECT_EQ(level_.master.partyCount, 1u);
    EXPECT_EQ(level_.master.ready, 1);
}

// The record asks for two members but only one creature is present, so the group counts as
// incomplete and is dropped along with the survivor.
TEST_F(GameMasterEncountersTest, LevelStartDropsGroupsThatLostMembers) {
    level_.AddMonsterKind(ORC, 1, "orc");
    sEncounterRecord pair = OrcRecord("PAIR", Vector3(200, 0, 0));
    pair.SetMemberCount(2);
    pair.SetMemberMonsterId(1, ORC);
    ASSERT_TRUE(level_.Build({pair}));
    auto survivor = std::make_unique<CMonster>();
    survivor->thingType = THING_TYPE_MONSTER;
    survivor->encounterId = 0;
    survivor->world = &level_.world;
    CMonster* added = survivor.get();
    ASSERT_TRUE(level_.world.GetActorList().Add(std::move(survivor)));
    // Saved before Start, which destroys the creature; the pointer must not be used after that.
    const int32_t id = static_cast<int32_t>(added->id);
    ASSERT_TRUE(level_.Start());
    EXPECT_EQ(level_.master.encounterCount, 0u);
    // Monsters go with the group; a named creature would stay.
    EXPECT_EQ(Find(id), nullptr);
}

// A party that never set a formation takes the wedge at the level start:
// the followers keep no offsets from where they happened to stand.
TEST_F(GameMasterEncountersTest, LevelStartGivesAPartyWithoutAFormationTheWedge) {
    ASSERT_TRUE(level_.Build({}));
    level_.AddCharacter("leader", {0, 0, 0}, 20);
    level_.AddCharacter("second", {500, 0, 0}, 20);
    level_.AddCharacter("third", {0, 500, 0}, 20);
    const cGroup& group = level_.world.GetGroup();
    ASSERT_FALSE(group.IsFormationSet());
    ASSERT_TRUE(level_.Start());
    EXPECT_TRUE(group.IsFormationSet());
    // Three characters give two followers, because the leader is not counted among them.
    ASSERT_EQ(group.GetFollowerCount(), 2);
    for (const sGroupFollower& follower : group.GetFollowers()) {
        // The followers stood 500 units away, so an offset within 100 can only come from the
        // formation.
        EXPECT_LE(follower.offset.Length(), 100.0f) << follower.id;
    }
}

}  // namespace
