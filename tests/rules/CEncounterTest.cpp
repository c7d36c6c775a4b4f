/*
 * These tests build a small level out of encounter records, spawn groups from it and check what
 * stands in the world afterwards. A test registers its monster kinds, fills records entry by entry
 * and hands them to Build; Spawn then takes a record by its index and leaves the ids of the placed
 * monsters in the encounter's slots. The tests look those ids up in the world's actor list, which
 * the level, the spawned groups and the test actors share. A second fixture adds item, treasure
 * and named character tables for the loot tests, and it has to take them down again in a fixed
 * order. Two further groups of tests need no level: they check the size roll and the slot
 * bookkeeping.
 */
#include "rules/CEncounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/NamedCharacterRecord.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/ItemTables.h"
#include "rules/TreasureTables.h"
#include "tests/support/EncounterLevel.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedDice.h"
#include "things/cActorList.h"
#include "world/markers/MarkerMapLayout.h"

namespace {

namespace layout = marker_map_layout;
using testsupport::ScriptedDice;

constexpr uint32_t ORC = 7;
// Neither this id nor the next one is registered as a kind, so an entry of it stays in the record
// but yields no monster.
constexpr uint32_t UNKNOWN_MONSTER = 99;
constexpr int32_t INSTANCE = 500;

// A member entry of the monster at the point, with 6 hit points.
void AddMember(sEncounterRecord& record, uint32_t monster, const Vector3& at, const std::string& namedTag = "") {
    // The old count is the index of the new entry, so entries lie in the order of the calls: the
    // first call fills entry 0, the second entry 1. The tests rely on this when they name slots.
    const uint32_t m = record.GetMemberCount();
    const size_t offset = sEncounterRecord::MemberOffset(m);
    record.SetMemberCount(m + 1);
    record.SetMemberMonsterId(m, monster);
    record.SetMemberPosition(m, at);
    record.SetU16(offset + layout::MEMBER_HIT_POINTS, 6);
    record.SetU16(offset + layout::MEMBER_MAX_HIT_POINTS, 6);
    record.SetU8(offset + layout::MEMBER_FACTION, 1);
    // The named byte and the tag go together. Without a tag both keep what a new record holds, and
    // the entry is a plain monster.
    if (!namedTag.empty()) {
        record.SetU8(offset + layout::MEMBER_NAMED, 1);
        record.SetText(offset + layout::MEMBER_TAG, layout::NAME_LENGTH, namedTag);
    }
}

// The minimum and maximum stay as a new record has them; the spawning tests count on all entries
// being tried, not a rolled share of them.
sEncounterRecord MakeRecord(const std::string& name) {
    sEncounterRecord record;
    record.SetName(name);
    record.SetI32(layout::ENCOUNTER_REINFORCEMENT, -1);
    return record;
}

class CEncounterTest : public ::testing::Test {
protected:
    // Kinds are registered before Build in all tests that use the fixture. The orc is first, so a
    // kind added by a derived fixture or a test comes after it.
    CEncounterTest() { level_.AddMonsterKind(ORC, 1, "orc"); }
    bool Build(const std::vector<sEncounterRecord>& records) { return level_.Build(records); }
    // Looks the id up afresh on each call and gives null once the actor has left the list, which
    // is how the tests see that something was removed.
    cRenderedThing* Find(int32_t id) { return level_.world.GetActorList().FindById(static_cast<ThingId>(id)); }

    // googletest makes a new fixture for each test, so kinds, records and actors of one test do
    // not reach the next.
    testsupport::EncounterLevel level_;
};

TEST(CEncounterCountTest, MembersToPlaceFollowMinimumAndMaximum) {
    struct Case {
        const char* what;
        uint32_t entries;
        uint8_t minimum;
        uint8_t maximum;
        // Tells whether the maximum itself can be rolled. For 2 to 4 the possible counts are 2 and
        // 3 without it, and 2, 3 and 4 with it.
        bool includeMaximum;
        // The raw number the dice hand out, before it is reduced to the range. Cases that expect
        // no draw leave it unused.
        int32_t draw;
        int32_t expected;
        int drawsTaken;
    };
    // The count is the minimum plus the draw modulo the width of the range, then kept between 1
    // and the entries. For 2 to 4 without the maximum the width is 2, so a draw of 2 wraps to 0
    // and gives 2; with the maximum the width is 3 and the same draw gives 4. For 3 to 5 with two
    // entries, 3 + 2 = 5 is cut to 2. A range with no width, or a maximum below the minimum, gives
    // the minimum without rolling.
    const Case cases[] = {
        {"maximum 0 places all", 5, 2, 0, false, 0, 5, 0},
        {"2 to 4, lowest", 5, 2, 4, false, 0, 2, 1},
        {"2 to 4, highest without the maximum", 5, 2, 4, false, 1, 3, 1},
        {"2 to 4, wraps below the maximum", 5, 2, 4, false, 2, 2, 1},
        {"2 to 4 with the maximum", 5, 2, 4, true, 2, 4, 1},
        {"minimum equals maximum", 5, 3, 3, false, 0, 3, 0},
        {"a roll of 0 places one", 5, 0, 2, false, 0, 1, 1},
        {"never more than the entries", 2, 3, 5, true, 2, 2, 1},
        {"a network maximum below the minimum places the minimum", 5, 3, 1, true, 0, 3, 0},
        {"a stored count past 12 is kept to 12", 15, 0, 0, false, 0, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sEncounterRecord record;
        record.SetMemberCount(c.entries);
        record.SetU8(layout::ENCOUNTER_MINIMUM, c.minimum);
        record.SetU8(layout::ENCOUNTER_MAXIMUM, c.maximum);
        // The dice are not passed to the call below: they supply its rolls just by existing, so
        // they must be made first.
        ScriptedDice dice({c.draw});
        EXPECT_EQ(CEncounter::ChooseMonsterCount(record, c.includeMaximum), c.expected);
        // Counting the draws catches a roll made where the result is already fixed; such a roll
        // would shift the numbers that later rolls receive.
        EXPECT_EQ(dice.Drawn(), c.drawsTaken);
    }
}

TEST(CEncounterMembersTest, TheThirteenthMemberIsRefused) {
    CEncounter encounter;
    // Fills the slots with ids 1000 to 1011, so 1011 checked below is the last id that fits.
    for (int32_t k = 0; k < CEncounter::MAX_MEMBERS; ++k) ASSERT_TRUE(encounter.AddMember(1000 + k));
    EXPECT_FALSE(encounter.AddMember(2000));
    EXPECT_EQ(encounter.memberCount, 12u);
    EXPECT_TRUE(encounter.HasMember(1011));
    EXPECT_FALSE(encounter.HasMember(2000));
    // Slot numbers run from 0 to 11. An index on either side of them gives -1, the same answer as
    // a free slot, instead of reading outside the array.
    EXPECT_EQ(encounter.GetMemberId(12), -1);
    EXPECT_EQ(encounter.GetMemberId(-1), -1);
}

TEST(CEncounterMembersTest, FreeSlotsArePassedOverWhenAsked) {
    CEncounter encounter;
    // Sets up holes by hand: ids in slots 1 and 3, the rest free. memberCount is the number of
    // used slots, not the end of the used range, so a search that stopped after two slots would
    // miss the 12 in slot 3.
    encounter.memberIds = {-1, 10, -1, 12, -1, -1, -1, -1, -1, -1, -1, -1};
    encounter.memberCount = 2;
    EXPECT_TRUE(encounter.HasMember(12));
    // -1 marks a free slot and is no id, so asking for it must not match one of the holes.
    EXPECT_FALSE(encounter.HasMember(-1));
    // A freed slot is used again.
    ASSERT_TRUE(encounter.AddMember(30));
    // The new id goes into the lowest free slot, not behind the last used one.
    EXPECT_EQ(encounter.GetMemberId(0), 30);
}

TEST_F(CEncounterTest, EachPlacedMemberTakesTheSlotOfItsEntry) {
    sEncounterRecord record = MakeRecord("ORCS");
    AddMember(record, UNKNOWN_MONSTER, {0, 0, 0});
    AddMember(record, ORC, {100, 0, 0});
    AddMember(record, ORC, {200, 0, 0});
    ASSERT_TRUE(Build({record}));
    // The capture has to exist before Spawn, since the warning is written during that call.
    testsupport::LogCapture log;
    CEncounter encounter;
    ASSERT_TRUE(encounter.Spawn(0, INSTANCE, &level_.world, true, -1));
    EXPECT_TRUE(log.Contains("WARNING: could not locate monster 99 in DB!\n"));
    // The entry that failed leaves its slot free instead of letting the later ones move up, so a
    // slot number still tells which record entry a monster came from.
    EXPECT_EQ(encounter.GetMemberId(0), -1);
    const int32_t first = encounter.GetMemberId(1);
    const int32_t second = encounter.GetMemberId(2);
    ASSERT_NE(Find(first), nullptr);
    ASSERT_NE(Find(second), nullptr);
    EXPECT_EQ(encounter.memberCount, 2u);
    // This member sits in slot 2 while the count is 2, so it is found only if the search does not
    // end at the count.
    EXPECT_TRUE(encounter.HasMember(second));
    // Despawning passes over the free slot and takes both out.
    encounter.Despawn();
    EXPECT_EQ(Find(first), nullptr);
    EXPECT_EQ(Find(second), nullptr);
}

TEST_F(CEncounterTest, ASpawnedGuardStandsAndMakesItsHomeOnItsMemberPosition) {
    sEncounterRecord record = MakeRecord("GUARDS");
    // Neither x nor y is zero, so a monster left at the origin, or a home never set, cannot pass.
    const Vector3 post(300, -40, 0);
    AddMember(record, ORC, post);
    ASSERT_TRUE(Build({record}));
    CEncounter encounter;
    ASSERT_TRUE(encounter.Spawn(0, INSTANCE, &level_.world, true, -1));
    // The cast gives null both for an id that is not in the list and for an actor that is no
    // CMonster, so one assertion covers both.
    auto* guard = dynamic_cast<CMonster*>(Find(encounter.GetMemberId(0)));
    ASSERT_NE(guard, nullptr);
    Vector3 position;
    guard->GetPosition(position);
    for (const Vector3& at : {position, guard->homePosition}) {
        EXPECT_FLOAT_EQ(at.x, post.x);
        EXPECT_FLOAT_EQ(at.y, post.y);
        EXPECT_FLOAT_EQ(at.z, post.z);
    }
}

TEST_F(CEncounterTest, AGroupThatPlacedNoMonsterIsNotSpawned) {
    sEncounterRecord record = MakeRecord("GHOSTS");
    AddMember(record, UNKNOWN_MONSTER, {0, 0, 0});
    AddMember(record, UNKNOWN_MONSTER + 1, {100, 0, 0});
    ASSERT_TRUE(Build({record}));
    testsupport::LogCapture log;
    CEncounter encounter;
    EXPECT_FALSE(encounter.Spawn(0, INSTANCE, &level_.world, true, -1));
    EXPECT_EQ(encounter.memberCount, 0u);
    EXPECT_TRUE(log.Contains("WARNING: encounter 0 placed no monster\n"));
    // Without placing, the record alone is taken.
    EXPECT_TRUE(encounter.Spawn(0, INSTANCE, &level_.world, false, -1));
    EXPECT_EQ(encounter.record.GetName(), "GHOSTS");
    // The level holds one record, so index 5 names none. That fails even when no monsters are to
    // be placed.
    EXPECT_FALSE(encounter.Spawn(5, INSTANCE, &level_.world, false, -1));
}

TEST_F(CEncounterTest, ANamedCreatureNearItsPlaceIsNotMadeTwice) {
    sEncounterRecord record = MakeRecord("GORM");
    AddMember(record, ORC, {0, 0, 0}, "gorm");
    AddMember(record, ORC, {50, 0, 0});
    ASSERT_TRUE(Build({record}));
    // The entry's place is the origin, so the distance is simply the x of the standing creature.
    // The limit lies between the two values: at 1000 he counts as near, at 1500 he does not.
    struct Case {
        float distance;
        bool madeAnew;
    };
    for (const Case c : {Case{1000.0f, false}, Case{1500.0f, true}}) {
        SCOPED_TRACE(c.distance);
        // Without this the creature of the first round, 1000 units away, would still answer to the
        // tag in the second round and the far case would find him.
        level_.world.GetActorList().Clear();
        testsupport::TestRulesActor* standing =
            testsupport::AddTestActor(level_.world, THING_TYPE_CREATURE, {c.distance, 0, 0});
        ASSERT_NE(standing, nullptr);
        standing->SetUniqueId("gorm");
        // The id is copied before Spawn because in the far case the standing creature is taken out
        // of the list, and the pointer must not be used after that.
        const int32_t standingId = static_cast<int32_t>(standing->id);
        CEncounter encounter;
        ASSERT_TRUE(encounter.Spawn(0, INSTANCE, &level_.world, true, -1));
        // In the far case the old creature goes and a new one is made, so the level still holds a
        // single bearer of the tag.
        EXPECT_EQ(Find(standingId) == nullptr, c.madeAnew);
        // The one standing near is the entry's member.
        EXPECT_EQ(encounter.GetMemberId(0) == standingId, !c.madeAnew);
        EXPECT_NE(encounter.GetMemberId(0), -1);
        EXPECT_NE(encounter.GetMemberId(1), -1);
        // Two members in both cases: a creature taken over counts just like one newly made.
        EXPECT_EQ(encounter.memberCount, 2u);
    }
}

// An encounter of nothing but a named creature who already stands by his
// place (a talk's encounter, spawned again after a load) keeps him as its
// member: the game master does not give it up.
TEST_F(CEncounterTest, AnEncounterOfANamedCreatureStandingNearIsKeptWithHimAsItsMember) {
    sEncounterRecord record = MakeRecord("HERMIT");
    AddMember(record, ORC, {0, 0, 0}, "hermit");
    ASSERT_TRUE(Build({record}));
    testsupport::TestRulesActor* standing = testsupport::AddTestActor(level_.world, THING_TYPE_CREATURE, {300, 0, 0});
    ASSERT_NE(standing, nullptr);
    standing->SetUniqueId("hermit");
    CEncounter encounter;
    ASSERT_TRUE(encounter.Spawn(0, INSTANCE, &level_.world, true, -1));
    // Nothing was made here; the count of 1 comes from the creature taken over, and it is what
    // lets Spawn succeed.
    EXPECT_EQ(encounter.memberCount, 1u);
    EXPECT_TRUE(encounter.HasMember(static_cast<int32_t>(standing->id)));
    // A party member of the tag is not taken into the group.
    level_.world.GetActorList().Clear();
    testsupport::TestRulesActor* member = testsupport::AddTestActor(level_.world, THING_TYPE_PLAYER_CHARACTER, {300, 0, 0});
    ASSERT_NE(member, nullptr);
    member->SetUniqueId("hermit");
    CEncounter second;
    // Tag and distance are as before and only the thing type differs. The party member is not
    // adopted, and no second hermit is made beside him, so the group is empty and Spawn fails.
    EXPECT_FALSE(second.Spawn(0, INSTANCE, &level_.world, true, -1));
    EXPECT_FALSE(second.HasMember(static_cast<int32_t>(member->id)));
}


// A character of the party standing at the point with the orc's figure,
// whose bones give its body (3 units wide, 18 tall).
testsupport::TestRulesActor* StandingCharacter(testsupport::EncounterLevel& level, const Vector3& at) {
    auto owned = std::make_unique<testsupport::TestRulesActor>();
    // The plain pointer is taken before ownership moves to the actor list. It stays good as long
    // as the list holds the character; if either step fails, the character is freed and null
    // returned.
    testsupport::TestRulesActor* character = owned.get();
    if (!character->Spawn("Aldo", THING_TYPE_PLAYER_CHARACTER, 1, &level.world, at)) return nullptr;
    if (!level.world.GetActorList().Add(std::move(owned))) return nullptr;
    character->Update(0.0f);
    return character;
}

// The heights decide this test. The character's body is 18 tall and starts at z 10, so it reaches
// from 10 to 28 and holds the tested point at 24. Standing at z 0 it would end at 18, the point
// would be clear, and no monster would be refused.
TEST_F(CEncounterTest, AMonsterThatWouldSpawnInsideACharacterIsNotPlacedUnlessItsKindMayOverlap) {
    // Kind 8 is a creature whose type bit 18 lets it stand where a
    // character stands.
    level_.AddMonsterKind(8, 1, "ghost").typeMaskLow = 1u << 18;
    sEncounterRecord record = MakeRecord("CROWD");
    AddMember(record, ORC, {0, 0, 0});
    // Well clear of a body 3 units wide, so this orc shows that the refusal concerns single
    // entries and not the whole group.
    AddMember(record, ORC, {200, 0, 0});
    AddMember(record, 8, {0, 0, 0}, "ghost");
    // Tagged like the ghost but of the orc kind: the pair shows that the kind's type bit decides,
    // not being a named creature.
    AddMember(record, ORC, {0, 0, 0}, "named");
    ASSERT_TRUE(Build({record}));
    // The point tested is 24 units above the spawn point: the character
    // stands a little lower so that its body holds it.
    ASSERT_NE(StandingCharacter(level_, {0, 0, 10}), nullptr);
    testsupport::LogCapture log;
    CEncounter encounter;
    ASSERT_TRUE(encounter.Spawn(0, INSTANCE, &level_.world, true, -1));
    EXPECT_TRUE(log.Contains("WARNING: monster 0 in encounter CROWD tried to spawn inside actor Aldo"));
    EXPECT_TRUE(log.Contains("WARNING: monster 3 in encounter CROWD tried to spawn inside actor Aldo"));
    EXPECT_EQ(encounter.GetMemberId(0), -1) << "a monster inside the character is deleted";
    EXPECT_NE(encounter.GetMemberId(1), -1);
    EXPECT_NE(encounter.GetMemberId(2), -1) << "a creature that may overlap stays";
    EXPECT_EQ(encounter.GetMemberId(3), -1) << "a creature of a kind that may not overlap goes";
    EXPECT_EQ(encounter.memberCount, 2u);
}

TEST_F(CEncounterTest, AMembersAwarenessSetsHowFarItNoticesButNotTheRoomItsBodyTakes) {
    sEncounterRecord record = MakeRecord("WATCH");
    AddMember(record, ORC, {0, 0, 0});
    AddMember(record, ORC, {1000, 0, 0});
    // The record stores the awareness in feet and the monster keeps it in world units, 12 to the
    // foot: 30 becomes 360. The second entry is left without one and ends at 0.
    record.SetU16(sEncounterRecord::MemberOffset(0) + layout::MEMBER_AWARENESS, 30);
    ASSERT_TRUE(Build({record}));
    CEncounter encounter;
    ASSERT_TRUE(encounter.Spawn(0, INSTANCE, &level_.world, true, -1));
    auto* watchful = dynamic_cast<CMonster*>(Find(encounter.GetMemberId(0)));
    auto* unaware = dynamic_cast<CMonster*>(Find(encounter.GetMemberId(1)));
    ASSERT_NE(watchful, nullptr);
    ASSERT_NE(unaware, nullptr);
    EXPECT_FLOAT_EQ(watchful->awarenessRadius, 30 * 12.0f);
    EXPECT_FLOAT_EQ(unaware->awarenessRadius, 0.0f);
    EXPECT_FLOAT_EQ(watchful->collisionRadius, unaware->collisionRadius) << "both keep their figure's radius";
    // A character well inside the awareness but clear of the body is not
    // pushed away.
    const Vector3 beside(200, 0, 10);
    testsupport::TestRulesActor* character = StandingCharacter(level_, beside);
    ASSERT_NE(character, nullptr);
    // Checks the setup itself: if the two bodies together reached 200 units, a push would be right
    // and the zeros below would prove nothing. The 200 units lie inside the awareness of 360, so a
    // push could come only from mistaking the one radius for the other.
    ASSERT_LT(watchful->collisionRadius + character->collisionRadius, beside.x);
    Vector3 push;
    watchful->ComputePushOut(push, *character, beside);
    EXPECT_FLOAT_EQ(push.x, 0.0f);
    EXPECT_FLOAT_EQ(push.y, 0.0f);
}

// A loaded monster's save holds no awareness: it is read again from the
// entry it was made from, told by kind, tag and nearest spawn point.
TEST_F(CEncounterTest, ALoadedMonsterTakesTheAwarenessOfTheEntryItWasMadeFrom) {
    constexpr uint32_t GOBLIN = 8;
    level_.AddMonsterKind(GOBLIN, 1, "goblin");
    sEncounterRecord record = MakeRecord("CAMP");
    AddMember(record, ORC, {0, 0, 0});
    AddMember(record, ORC, {1000, 0, 0});
    AddMember(record, GOBLIN, {0, 0, 0});
    AddMember(record, ORC, {500, 500, 0}, "chief");
    // Four different values, so the awareness a monster gets tells which entry was picked.
    const uint16_t feet[] = {10, 30, 50, 70};
    for (uint32_t m = 0; m < 4; ++m) {
        record.SetU16(sEncounterRecord::MemberOffset(m) + layout::MEMBER_AWARENESS, feet[m]);
    }
    ASSERT_TRUE(Build({record}));
    CEncounter encounter;
    ASSERT_TRUE(encounter.Spawn(0, INSTANCE, &level_.world, true, -1));
    struct Case {
        const char* what;
        // Picks the spawned monster and with it the kind and tag to match; the position is then
        // changed freely.
        int32_t slot;
        Vector3 at;
        int32_t encounterId;
        float expected;
    };
    // Kind and tag rule entries out first, and distance chooses among the rest. The orc at x 900
    // is 900 from entry 0 and 100 from entry 1, so it gets 30 * 12 = 360. The goblin stands right
    // on entry 1, an orc's, yet gets 600 from its own entry. The named orc at the origin is some
    // 707 units from its entry and still gets 840, because the tag outweighs the nearer post.
    const Case cases[] = {
        {"an orc by its post", 0, {100, 0, 0}, 0, 10 * 12.0f},
        {"an orc nearer the other orc's post", 0, {900, 0, 0}, 0, 30 * 12.0f},
        {"a goblin by an orc's post", 2, {1000, 0, 0}, 0, 50 * 12.0f},
        {"the named orc by a plain orc's post", 3, {0, 0, 0}, 0, 70 * 12.0f},
        {"a monster of no encounter", 0, {0, 0, 0}, -1, 0.0f},
        {"a monster of an encounter the level lacks", 0, {0, 0, 0}, 9, 0.0f},
    };
    for (const Case& c : cases) {
        auto* monster = dynamic_cast<CMonster*>(Find(encounter.GetMemberId(c.slot)));
        ASSERT_NE(monster, nullptr) << c.what;
        // Slot 0 serves four cases, so each case sets both position and encounter before asking,
        // and nothing left from an earlier case decides the answer.
        const int32_t encounterId = monster->encounterId;
        monster->SetPosition(c.at);
        monster->encounterId = c.encounterId;
        EXPECT_FLOAT_EQ(CEncounter::LoadedMonsterAwareness(*monster, level_.world), c.expected) << c.what;
        monster->encounterId = encounterId;
    }
}

// Spawns of bandits (kind 9, who fight with weapons) whose entries carry
// treasure label 5: item row 0 a sword for the hands, row 1 a unique ring
// (item number 900).
constexpr uint32_t BANDIT = 9;

class EncounterTreasureTest : public CEncounterTest {
protected:
    EncounterTreasureTest() {
        sMonsterRecord& bandit = level_.AddMonsterKind(BANDIT, 1, "bandit");
        bandit.naturalAttackCount = 1;
        sNaturalAttack withWeapon;
        withWeapon.kind = 2;
        // The last attack list belongs to the kind added last, so this must come before any other
        // kind is added; the orc's list lies in front of it.
        level_.monsterAttacks.back() = {withWeapon};
        sItemRecord sword = testsupport::MakeItemRecord(ITEM_KIND_MELEE);
        sword.slotMask = 0x40;
        sword.itemId = 100;
        sItemRecord ring = testsupport::MakeItemRecord(ITEM_KIND_MELEE);
        // The same slot mask as the sword: both items want the same place, so a test can say that
        // one of them is equipped but not which.
        ring.slotMask = 0x40;
        ring.itemId = 900;
        items_ = std::make_unique<testsupport::ItemTableScope>(std::vector<sItemProperty>{},
                                                               std::vector<sItemRecord>{sword, ring});
        sTreasureRecord treasure;
        treasure.label = 5;
        // Treasure entries name rows of the item table installed above, not item numbers: 0 is the
        // sword although its number is 100.
        treasure.entries[0].itemIndex = 0;
        treasure.entries[1].itemIndex = 1;
        InstallTreasureTable({treasure});
        named_[0].merchantBuyFactor = 1.0f;
        // Copies the six letters without a terminator; the text ends there because named_ starts
        // out value-initialised.
        std::copy_n("nottle", 6, named_[0].name);
        // Only a pointer is handed over, so the array must outlive its use; the destructor
        // withdraws it.
        SetNamedCharacters(named_.data());
        level_.game.state.gameMaster = &level_.master;
    }
    ~EncounterTreasureTest() override {
        // The actors go first, while the tables their items refer to still stand. The members of
        // this class are destroyed before the level in the base class, so without this line the
        // actors would outlive items_ and named_.
        level_.world.GetActorList().Clear();
        SetNamedCharacters(nullptr);
        ReleaseTreasureTable();
    }
    // One member entry of the tag (empty: a monster entry) that carries
    // treasure label 5, spawned; the monster.
    CMonster* SpawnOne(const std::string& tag, int32_t levelId = 0) {
        sEncounterRecord record = MakeRecord("HOARD");
        AddMember(record, BANDIT, {300, 0, 0}, tag);
        record.SetU16(sEncounterRecord::MemberOffset(0) + layout::MEMBER_TREASURE, 5);
        // EXPECT is used because the fatal ASSERT macros cannot stand in a function that returns a
        // value. After a failure the result may be null, which the callers check.
        EXPECT_TRUE(Build({record}));
        // Set before Spawn, which is where it is decided whether the group starts hidden.
        level_.world.SetLevelId(levelId);
        // The encounter ends with this function but its monster does not: the actor list owns it,
        // and the pointer returned is borrowed from there. Actors of earlier calls stay too, which
        // the unique ring's test depends on.
        CEncounter encounter;
        EXPECT_TRUE(encounter.Spawn(0, INSTANCE, &level_.world, true, -1));
        return dynamic_cast<CMonster*>(Find(encounter.GetMemberId(0)));
    }
    // The monster's entry of the item row, null when it has none.
    static const sInventory* EntryOf(const CMonster& monster, uint16_t row) {
        // Walks the linked entries from the front and returns the first match, so a second item of
        // the same row goes unseen. Entries without an item, or with one that is no CEquipment,
        // are passed over because the cast gives null.
        for (const sInventory* entry = monster.inventory.get(); entry != nullptr; entry = entry->next.get()) {
            const auto* item = dynamic_cast<const CEquipment*>(entry->item);
            if (item != nullptr && item->itemIndex == row) return entry;
        }
        return nullptr;
    }

    std::unique_ptr<testsupport::ItemTableScope> items_;
    std::array<NamedCharacterRecord, NAMED_CHARACTER_COUNT> named_{};
};

TEST_F(EncounterTreasureTest, AMonsterEquipsItsTreasureAndAUniqueItemIsMadeOnce) {
    CMonster* first = SpawnOne("");
    ASSERT_NE(first, nullptr);
    const sInventory* sword = EntryOf(*first, 0);
    const sInventory* ring = EntryOf(*first, 1);
    ASSERT_NE(sword, nullptr);
    ASSERT_NE(ring, nullptr);
    EXPECT_NE(sword->equipped + ring->equipped, 0) << "one of the two hand items is in hand";
    EXPECT_NE(level_.world.GetActorList().FindById(sword->item->id), nullptr) << "the item is in the registry";
    // A second monster of the same loot: the ring exists already.
    CMonster* second = SpawnOne("");
    ASSERT_NE(second, nullptr);
    // The ordinary sword is made again for the second monster; only the unique item is held back.
    EXPECT_NE(EntryOf(*second, 0), nullptr);
    EXPECT_EQ(EntryOf(*second, 1), nullptr);
}

TEST_F(EncounterTreasureTest, AFormerPartyMemberCarriesItsTreasureAndTheItemsKeptForIt) {
    // The game master kept the sword (item number 100) of the departed
    // character tagged "nottle".
    ASSERT_TRUE(level_.master.AddCriticalPathItem(100));
    CMonster* former = SpawnOne("nottle");
    ASSERT_NE(former, nullptr);
    // Counted by walking the whole pack, since EntryOf would stop at the first of the two swords.
    int swords = 0;
    for (const sInventory* entry = former->inventory.get(); entry != nullptr; entry = entry->next.get()) {
        EXPECT_EQ(entry->equipped, 0) << "a former member keeps everything in the pack";
        const auto* item = dynamic_cast<const CEquipment*>(entry->item);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->carried, 1);
        swords += item->itemIndex == 0;
    }
    EXPECT_EQ(swords, 2) << "the kept sword and the treasure's";
    // Handing the sword over takes it off the game master's list, so it cannot be given out a
    // second time.
    EXPECT_EQ(level_.master.GetCriticalPathItemCount(), 0);
}

TEST_F(EncounterTreasureTest, OnALevelOfHiddenMonstersAGroupNobodySeesStartsHiddenWithItsItems) {
    // Level 2 hides monsters; no party member sees the group and no leader
    // can walk to it.
    CMonster* hidden = SpawnOne("", 2);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->visible, 0);
    // Either hand item may be the equipped one, so the test takes whichever it is; an item in hand
    // has to be hidden along with its holder.
    const sInventory* equipped = EntryOf(*hidden, 0)->equipped != 0 ? EntryOf(*hidden, 0) : EntryOf(*hidden, 1);
    EXPECT_EQ(equipped->item->visible, 0);
    // A party member in sight shows the group.
    testsupport::TestRulesActor* watcher = level_.AddCharacter("Aldo", {0, 0, 0}, 10);
    ASSERT_NE(watcher, nullptr);
    // It is membership in the party that makes the watcher's sight count, so it is added before
    // the next group spawns.
    ASSERT_TRUE(level_.master.GetParty().AddPartyMember(static_cast<int32_t>(watcher->id)));
    CMonster* seen = SpawnOne("", 2);
    ASSERT_NE(seen, nullptr);
    EXPECT_NE(seen->visible, 0);
    // Elsewhere nothing is hidden.
    level_.master.GetParty().RemovePartyMember(static_cast<int32_t>(watcher->id));
    // With the watcher out of the party nobody sees this group either, as in the first spawn;
    // level 1 in place of 2 is what keeps it visible.
    CMonster* plain = SpawnOne("", 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain->visible, 0);
}

}  // namespace
