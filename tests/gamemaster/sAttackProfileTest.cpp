/*
 * Checks how BuildMeleeProfile turns an attacker and its equipment into the numbers of one melee
 * attack. The attack comes from a wielded weapon, from the unarmed strike of a class, or from a
 * monster's natural attack entries. The arguments after the attacker say whether the attack is out
 * of turn, which attack entry is meant and which creature types the target has. Item and monster
 * tables must be installed before a profile that reads them is built, because actors and items
 * hold only indexes into them.
 */
#include "gamemaster/sAttackProfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/CharacterTables.h"
#include "rules/MonsterTables.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/LogCapture.h"
#include "things/ThingTypes.h"

namespace {

using testsupport::ItemTableScope;
using testsupport::MakeItemRecord;

// An attacker whose class, size and feats a test sets.
class Fighter : public CBrelActor {
public:
    // With the default classHeld of -1 the fighter has none of the real classes, so an unarmed one
    // gets no profile until a test sets the class.
    bool HasClass(int32_t classId) const override { return classId == classHeld; }
    int32_t GetClassLevel(int32_t classId) const override { return classId == classHeld ? level : 0; }
    int32_t GetSizeCategory() const override { return size; }
    bool HasFeat(uint32_t bits) const override { return (feats & bits) != 0; }

    int32_t classHeld = -1;
    int32_t level = 0;
    int32_t size = 4;
    uint32_t feats = 0;
};

sItemRecord Sword() {
    sItemRecord sword = MakeItemRecord(ITEM_KIND_MELEE);
    sword.reach = 5;
    sword.damageDieSides = 8;
    sword.damageDiceCount = 1;
    sword.enhancement = 1;
    sword.criticalThreat = 19;
    sword.criticalMultiplier = 2;
    sword.damageTypes = 2;
    return sword;
}

sItemProperty Property(uint64_t mask, int8_t attack, int8_t damage) {
    sItemProperty property;
    // One bit per creature type; a mask of 0 puts no limit on the target.
    property.creatureMask = mask;
    property.attackBonus = attack;
    property.damageBonus = damage;
    return property;
}

// Owns the equipment, while the actor's inventory is given only raw pointers. The items are
// allocated singly, so their addresses stay valid when the vector grows.
struct Carried {
    std::vector<std::unique_ptr<CEquipment>> items;

    void Equip(CBrelActor& actor, uint16_t itemIndex, bool equipped = true) {
        items.push_back(std::make_unique<CEquipment>());
        items.back()->itemIndex = itemIndex;
        actor.AppendInventoryEntry(items.back().get())->equipped = equipped ? 1 : 0;
    }
};

TEST(sAttackProfileTest, WieldedWeaponWithWidenedThreatAndApplyingProperty) {
    sItemRecord sword = Sword();
    // Slot 2 works only against type 5, slot 1 against anyone but gives
    // nothing, slot 0 against anyone.
    sword.propertyIds[0] = 0;
    sword.propertyIds[1] = 1;
    sword.propertyIds[2] = 2;
    sItemRecord toucher = Sword();
    toucher.itemId = TOUCHING_WEAPON_ID;
    // The position in the second list is the itemIndex passed to Equip: 0 armor, 1 sword, 2
    // toucher.
    ItemTableScope tables({Property(0, 1, 1), Property(0, 0, 0), Property(uint64_t{1} << 5, 3, 4)},
                          {MakeItemRecord(ITEM_KIND_ARMOR), sword, toucher});
    Fighter fighter;
    Carried carried;
    // The sword is added last on purpose: the search has to pass over a weapon that is carried but
    // not equipped, then an equipped item that is no weapon. Picking the toucher would show up in
    // touchesAll.
    carried.Equip(fighter, 2, false);
    carried.Equip(fighter, 0);
    carried.Equip(fighter, 1);

    sAttackProfile profile;
    ASSERT_TRUE(BuildMeleeProfile(fighter, false, 0, uint64_t{1} << 5, profile));
    // The sword's reach of 5 comes out as 9; a reach of 12, as the claw has below, is left as it
    // is.
    EXPECT_EQ(profile.reach, 9);
    EXPECT_EQ(profile.dieSides, 8);
    EXPECT_EQ(profile.dieBonus, 1);
    EXPECT_EQ(profile.threatLow, 19);
    EXPECT_EQ(profile.critMultiplier, 2);
    EXPECT_EQ(profile.damageType, 2);
    // Properties are not added up: slots 0 and 2 both apply to type 5, but the attack bonus is 3,
    // not 1 + 3.
    EXPECT_EQ(profile.propAttack, 3);
    EXPECT_EQ(profile.propDamage, 4);
    EXPECT_FALSE(profile.touchesAll);
    EXPECT_NE(profile.weapon, nullptr);

    fighter.feats = FEAT_WIDENED_THREAT;
    ASSERT_TRUE(BuildMeleeProfile(fighter, false, 0, uint64_t{1} << 6, profile));
    // The feat doubles the threat range: 19 to 20 is two numbers, so four numbers now threaten, 17
    // to 20.
    EXPECT_EQ(profile.threatLow, 17);
    // Against type 6 slot 2 drops out, and the empty property in slot 1 does not hide the one in
    // slot 0.
    EXPECT_EQ(profile.propAttack, 1);
    EXPECT_EQ(profile.propDamage, 1);
}

TEST(sAttackProfileTest, UnarmedStrikeBySizeAndLevel) {
    ItemTableScope tables({}, {});
    Fighter monk;
    monk.classHeld = CLASS_UNARMED;
    struct Case {
        int32_t level, size;
        int32_t sides, count, propAttack;
    };
    // The expected die is read from the damage table, so the cases follow its contents. Size picks
    // the column, and the attack bonus rises with level: 0, 1, 2 and 3 at levels 1, 11, 13 and 16.
    // At level 16 only size 3 splits its die into two of half the sides.
    const Case cases[] = {
        {1, 4, GetUnarmedDamageRecord(1).dieSize4, 1, 0},
        {11, 3, GetUnarmedDamageRecord(11).dieSize3, 1, 1},
        {13, 4, GetUnarmedDamageRecord(13).dieSize4, 1, 2},
        {16, 3, GetUnarmedDamageRecord(16).dieSize3 / 2, 2, 3},
        {16, 4, GetUnarmedDamageRecord(16).dieSize4, 1, 3},
    };
    for (const Case& c : cases) {
        monk.level = c.level;
        monk.size = c.size;
        monk.feats = FEAT_WIDENED_THREAT;  // the unarmed strike is never widened
        sAttackProfile profile;
        ASSERT_TRUE(BuildMeleeProfile(monk, false, 0, ~uint64_t{0}, profile));
        EXPECT_EQ(profile.dieSides, c.sides) << c.level;
        EXPECT_EQ(profile.dieCount, c.count) << c.level;
        EXPECT_EQ(profile.propAttack, c.propAttack) << c.level;
        EXPECT_EQ(profile.threatLow, 20);
        EXPECT_EQ(profile.critMultiplier, 2);
        EXPECT_EQ(profile.damageType, 4);
        EXPECT_EQ(profile.weapon, nullptr);
    }
    // Without the class and without a weapon there is nothing to strike with, and the build
    // reports failure.
    Fighter plain;
    sAttackProfile profile;
    EXPECT_FALSE(BuildMeleeProfile(plain, false, 0, ~uint64_t{0}, profile));
}

class MonsterProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        sMonsterRecord record;
        // Must agree with the number of entries installed below, as it decides which indexes are
        // accepted.
        record.naturalAttackCount = 3;
        // Bite (reach 5), a weapon entry, claw (reach 12).
        InstallMonsterTables({record}, {{{0, 0, 5, 0, 6, 1, 2}, {2, 0, 0, 0, 0, 0, 0}, {0, 0, 12, 0, 4, 2, 0}}}, {});
        monster.thingType = THING_TYPE_MONSTER;
        monster.recordIndex = 0;
    }
    // The tables outlive a single test, so they are released here, which also happens when an
    // ASSERT ends the test early.
    void TearDown() override { ReleaseMonsterTables(); }

    CMonster monster;
};

TEST_F(MonsterProfileTest, InTurnTheEntryDecides) {
    ItemTableScope tables({}, {Sword()});
    sAttackProfile profile;
    ASSERT_TRUE(BuildMeleeProfile(monster, false, 0, ~uint64_t{0}, profile));
    EXPECT_EQ(profile.reach, 9);
    EXPECT_EQ(profile.dieSides, 6);
    EXPECT_EQ(profile.dieBonus, 2);
    EXPECT_EQ(profile.critMultiplier, 1);
    ASSERT_TRUE(BuildMeleeProfile(monster, false, 2, ~uint64_t{0}, profile));
    EXPECT_EQ(profile.reach, 12);
    EXPECT_EQ(profile.dieCount, 2);
    // The weapon entry without a weapon: no attack.
    EXPECT_FALSE(BuildMeleeProfile(monster, false, 1, ~uint64_t{0}, profile));
    Carried carried;
    carried.Equip(monster, 0);
    ASSERT_TRUE(BuildMeleeProfile(monster, false, 1, ~uint64_t{0}, profile));
    // The eight sides come from the sword, since the weapon entry itself holds zeros.
    EXPECT_EQ(profile.dieSides, 8);
    // Indexes outside the attacks it has, as a message may carry them.
    for (int32_t index : {3, 10, 200, -1}) {
        // A new capture for each index keeps an earlier warning from satisfying the check.
        testsupport::LogCapture log;
        EXPECT_FALSE(BuildMeleeProfile(monster, false, index, ~uint64_t{0}, profile));
        EXPECT_TRUE(log.Contains("WARNING:")) << index;
    }
}

TEST_F(MonsterProfileTest, OutOfTurnTheLastNaturalMeleeEntry) {
    sAttackProfile profile;
    // Out of turn the index is ignored: 99 would be refused in turn, yet the claw at index 2 is
    // used, being later than the bite.
    ASSERT_TRUE(BuildMeleeProfile(monster, true, 99, ~uint64_t{0}, profile));
    EXPECT_EQ(profile.reach, 12);
    EXPECT_EQ(profile.dieSides, 4);
}

TEST(sAttackProfileTest, AttackEntriesBeyondTenCountAsNone) {
    sMonsterRecord record;
    // The record claims twelve attacks and twelve are installed, so only the cap of ten can refuse
    // index 10, while index 9 is still accepted.
    record.naturalAttackCount = 12;
    std::vector<sNaturalAttack> attacks(12, sNaturalAttack{0, 0, 5, 0, 6, 1, 0});
    InstallMonsterTables({record}, {attacks}, {});
    CMonster monster;
    monster.thingType = THING_TYPE_CREATURE;
    sAttackProfile profile;
    EXPECT_TRUE(BuildMeleeProfile(monster, false, 9, ~uint64_t{0}, profile));
    EXPECT_FALSE(BuildMeleeProfile(monster, false, 10, ~uint64_t{0}, profile));
    // There is no fixture here to release the tables; the checks above are EXPECTs, so a failing
    // one still lets this line run.
    ReleaseMonsterTables();
}

}  // namespace
