/*
 * Pins chosen rows of the character rules tables and the answers their getters give outside the
 * valid range. Race, class, skill and load lookups return a pointer that is null for a bad index,
 * so callers must test it. The attack and unarmed lookups return a reference even for levels such
 * as -3 or 99, so a bad level gives no signal there. One test walks every class and holds its
 * skill and feat rows against the counts in its class record.
 */
#include "rules/CharacterTables.h"

#include <gtest/gtest.h>

namespace {

TEST(CharacterTablesTest, RowsByIndexAndOutside) {
    EXPECT_EQ(GetRaceRecord(4)->size, 3);
    EXPECT_EQ(GetRaceRecord(3)->adjustments[3], -2);
    EXPECT_EQ(GetRaceRecord(0)->favouredClass, ANY_CLASS);
    EXPECT_EQ(GetRaceRecord(5)->name, 355u);
    EXPECT_EQ(GetRaceRecord(6), nullptr);
    EXPECT_EQ(GetClassRecord(1)->hitDie, 12);
    EXPECT_EQ(GetClassRecord(3)->attackColumn, ATTACK_POOR);
    EXPECT_EQ(GetClassRecord(7)->saveKind, 3);
    EXPECT_EQ(GetClassRecord(-1), nullptr);
    EXPECT_EQ(GetClassRecord(8), nullptr);
    EXPECT_EQ(GetSkillRecord(12)->useFlags, SKILL_USE_AT_ONCE);
    EXPECT_EQ(GetSkillRecord(7)->range, 9);
    EXPECT_EQ(GetSkillRecord(13), nullptr);
    EXPECT_EQ(GetLoadRecord(3)->movementChangeFast, -55);
    EXPECT_EQ(GetLoadRecord(1)->highestDexterityModifier, 3);
    EXPECT_EQ(GetLoadRecord(4), nullptr);
    EXPECT_EQ(GetCarryingCapacityEntry(29), 1400);
    EXPECT_EQ(GetCarryingCapacityEntry(11), 115);
    // Past the last entry, 29, the answer is a plain 0, which a caller can't tell from a table
    // value by its type.
    EXPECT_EQ(GetCarryingCapacityEntry(30), 0);
    EXPECT_EQ(GetSizeModifier(0), 8);
    EXPECT_EQ(GetSizeModifier(8), -8);
    EXPECT_EQ(GetSizeModifier(9), 0);
}

TEST(CharacterTablesTest, ExperienceAndLevel) {
    // Row 7 allows 10 ranks, which is level + 3, but row 0 holds 2 and not 3, so that sum can't
    // replace the table.
    EXPECT_EQ(GetExperienceRecord(0).highestClassSkillRank, 2);
    EXPECT_EQ(GetExperienceRecord(2).experience, 1000u);
    EXPECT_EQ(GetExperienceRecord(3).experience, 3000u);
    EXPECT_EQ(GetExperienceRecord(32).experience, MAX_EXPERIENCE);
    EXPECT_EQ(GetExperienceRecord(7).poorSave, 2);
    EXPECT_EQ(GetExperienceRecord(7).goodSave, 5);
    EXPECT_EQ(GetExperienceRecord(7).highestClassSkillRank, 10);
    struct Case {
        uint32_t experience;
        int32_t level;
    };
    // The cases sit on both sides of a threshold: 2999 is still level 2 and 3000 is level 3.
    // Experience above the last threshold, 496000, stays at level 32.
    for (const Case& c : {Case{0, 1}, Case{999, 1}, Case{1000, 2}, Case{2999, 2}, Case{3000, 3}, Case{495999, 31},
                          Case{496000, 32}, Case{4000000, 32}}) {
        EXPECT_EQ(LevelForExperience(c.experience), c.level) << c.experience;
    }
}

TEST(CharacterTablesTest, AttackProgressions) {
    const sAttackRecord& level11 = GetAttackRecord(11);
    // Each further attack is 5 lower, 11, 6, 1, and a 0 marks the places without an attack.
    EXPECT_EQ(level11.bonus[ATTACK_GOOD][0], 11);
    EXPECT_EQ(level11.bonus[ATTACK_GOOD][1], 6);
    EXPECT_EQ(level11.bonus[ATTACK_GOOD][2], 1);
    EXPECT_EQ(level11.bonus[ATTACK_GOOD][3], 0);
    EXPECT_EQ(level11.bonus[ATTACK_MEDIUM][0], 8);
    EXPECT_EQ(level11.bonus[ATTACK_POOR][0], 5);
    // The unarmed column steps down by 3 where the good column steps by 5.
    EXPECT_EQ(level11.bonus[ATTACK_UNARMED][1], 5);
    EXPECT_EQ(level11.bonus[ATTACK_UNARMED][2], 2);
    // Above level 20 no column adds a base attack; levels past the table
    // read its last row.
    for (int32_t level : {21, 32, 40}) {
        for (int column = 0; column < 4; ++column) EXPECT_EQ(GetAttackRecord(level).bonus[column][0], 0) << level;
    }
    EXPECT_EQ(GetAttackRecord(-3).bonus[ATTACK_GOOD][0], 0);
}

TEST(CharacterTablesTest, UnarmedFighterTable) {
    EXPECT_EQ(GetUnarmedDamageRecord(0).armourClassBonus, 0);
    EXPECT_EQ(GetUnarmedDamageRecord(0).movementSize4, 0);
    EXPECT_EQ(GetUnarmedDamageRecord(1).dieSize4, 6);
    EXPECT_EQ(GetUnarmedDamageRecord(7).movementSize3, 70);
    EXPECT_EQ(GetUnarmedDamageRecord(14).dieSize3, 10);
    EXPECT_EQ(GetUnarmedDamageRecord(16).dieSize4, 20);
    EXPECT_EQ(GetUnarmedDamageRecord(20).armourClassBonus, 4);
    // Unlike the attack table, levels past 20 give zeros here.
    EXPECT_EQ(GetUnarmedDamageRecord(21).dieSize4, 0);
    EXPECT_EQ(GetUnarmedDamageRecord(99).movementSize4, 0);
}

TEST(CharacterTablesTest, ClassSkillAndFeatRowsMatchTheirCounts) {
    for (int32_t classId = 0; classId < CLASS_COUNT; ++classId) {
        const sClassRecord& row = *GetClassRecord(classId);
        const int32_t used = row.classSkillCount + row.crossClassSkillCount;
        for (int32_t entry = 0; entry < CLASS_SKILL_ROW; ++entry) {
            const int32_t skill = GetClassSkill(classId, entry);
            // Skill 0 is a valid number as well as the filler, so only the two counts tell where a
            // row ends.
            if (entry < used) {
                EXPECT_LT(skill, SKILL_COUNT) << classId;
            } else {
                EXPECT_EQ(skill, 0) << classId << " " << entry;
            }
        }
        for (int32_t entry = 0; entry < CLASS_FEAT_ROW; ++entry) {
            // A feat is a nonzero bit, so here the first 0 must fall exactly at featCount.
            EXPECT_EQ(GetClassFeat(classId, entry) != 0, entry < row.featCount) << classId << " " << entry;
        }
    }
    EXPECT_EQ(GetClassSkill(4, 2), 10);
    EXPECT_EQ(GetClassSkill(1, 0), 2);
    EXPECT_EQ(GetClassSkill(8, 0), -1);
    EXPECT_EQ(GetClassFeat(4, 0), 0x20000u);
    EXPECT_EQ(GetClassFeat(4, 17), 0x4000u);
    EXPECT_EQ(GetClassFeat(0, 18), 0u);
}

}  // namespace
