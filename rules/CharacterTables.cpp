/*
 * Holds the character rules' constant tables and the functions that look rows up in them. The
 * experience, attack and class-7 tables are built at compile time from formulas or level ranges;
 * the others are written out, a row's position being its index. Lookups by race, class, skill or
 * load give null for a bad index, while lookups by level clamp it and so can return a reference.
 * No table changes at run time, so calls may come in any order.
 */
#include "rules/CharacterTables.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "rules/detail/RowOrNull.h"

namespace {

constexpr std::array<sRaceRecord, RACE_COUNT> RACE_TABLE = {{
    {3, 43, 71, 60, 4, 20, {0, 0, 0, 0, 0, 0}, ANY_CLASS},
    {1, 44, 72, 40, 4, 0, {0, 0, 2, 0, 0, -2}, 0},
    {2, 45, 73, 60, 4, 0, {0, 2, -2, 0, 0, 0}, 3},
    {4, 46, 74, 60, 4, 0, {2, 0, 0, -2, 0, -2}, 1},
    {0, 47, 75, 40, 3, 0, {-2, 2, 0, 0, 0, 0}, 5},
    {2, 355, 356, 60, 4, 0, {0, 0, 0, 0, 0, 0}, ANY_CLASS},
}};

// Save rule and save kind work as a pair: class 4 is good in all but reflex, while kind 3 in class
// 7 excludes nothing. The two skill counts split the class's row of CLASS_SKILL_TABLE and must
// change with it: class 1 has 1 class skill and 5 cross-class skills in its 6 entries.
constexpr std::array<sClassRecord, CLASS_COUNT> CLASS_TABLE = {{
    {37, 76, 10, ATTACK_GOOD, SAVE_RULE_ONLY, 0, 2, 0, 6, 15},
    {42, 77, 12, ATTACK_GOOD, SAVE_RULE_ONLY, 0, 4, 1, 5, 15},
    {41, 78, 10, ATTACK_GOOD, SAVE_RULE_ONLY, 0, 4, 7, 0, 17},
    {38, 79, 4, ATTACK_POOR, SAVE_RULE_ONLY, 2, 2, 2, 6, 17},
    {39, 80, 8, ATTACK_MEDIUM, SAVE_RULE_ALL_BUT, 1, 2, 3, 5, 18},
    {40, 81, 6, ATTACK_MEDIUM, SAVE_RULE_ONLY, 1, 8, 7, 1, 15},
    {353, 357, 10, ATTACK_GOOD, SAVE_RULE_ONLY, 0, 2, 2, 5, 17},
    {354, 358, 8, ATTACK_MEDIUM, SAVE_RULE_ALL_BUT, 3, 4, 4, 2, 15},
}};

// A threshold is 1000 times the sum of the lower levels: level 5 needs 10000 experience and has
// poor save 1, good save 4 and highest rank 8.
constexpr std::array<sExperienceRecord, LEVEL_TABLE_ROWS> MakeExperienceTable() {
    std::array<sExperienceRecord, LEVEL_TABLE_ROWS> table{};
    // Set by hand because the formulas below would give level 0 a good save of 2 and a rank of 3.
    table[0] = {0, 0, 0, 2};
    for (uint32_t level = 1; level < LEVEL_TABLE_ROWS; ++level) {
        table[level] = {1000 * level * (level - 1) / 2, static_cast<uint8_t>(level / 3),
                        static_cast<uint8_t>(2 + level / 2), static_cast<uint8_t>(level + 3)};
    }
    return table;
}

constexpr std::array<sExperienceRecord, LEVEL_TABLE_ROWS> EXPERIENCE_TABLE = MakeExperienceTable();

// Last level with a base attack; the rows above it are zero.
constexpr int LAST_ATTACK_LEVEL = 20;

// The later attacks of a column: the first bonus lowered by a step per
// attack, 0 when that leaves less than 1.
constexpr void FillColumn(uint8_t (&column)[4], int first, int step) {
    column[0] = static_cast<uint8_t>(first);
    for (int attack = 1; attack < 4; ++attack) {
        // Kept as a signed int so that a negative bonus is seen as below 1; cast directly, -4
        // would be stored as 252. First bonus 11 with step 5 gives 11, 6, 1, 0.
        const int bonus = first - step * attack;
        column[attack] = static_cast<uint8_t>(bonus < 1 ? 0 : bonus);
    }
}

constexpr std::array<sAttackRecord, LEVEL_TABLE_ROWS> MakeAttackTable() {
    std::array<sAttackRecord, LEVEL_TABLE_ROWS> table{};
    for (int level = 0; level <= LAST_ATTACK_LEVEL; ++level) {
        sAttackRecord& row = table[static_cast<std::size_t>(level)];
        FillColumn(row.bonus[ATTACK_GOOD], level, 5);
        FillColumn(row.bonus[ATTACK_MEDIUM], 3 * level / 4, 5);
        FillColumn(row.bonus[ATTACK_POOR], level / 2, 5);
        // Starts from the same bonus as the medium column but falls by 3: at level 10 this one
        // holds 7, 4, 1, 0 and the medium one 7, 2, 0, 0.
        FillColumn(row.bonus[ATTACK_UNARMED], 3 * level / 4, 3);
    }
    return table;
}

constexpr std::array<sAttackRecord, LEVEL_TABLE_ROWS> ATTACK_TABLE = MakeAttackTable();

// The class-7 table by ranges of levels; levels 0 and 21-32 are zero.
struct UnarmedRange {
    int firstLevel;
    int lastLevel;
    sUnarmedDamageRecord row;
};

// Both ends of a range are included, and the ranges cover levels 1 to 20 without a gap. Level 13
// falls in 12 to 14: die 12 at size 4, die 10 at size 3, armour class bonus 2.
constexpr UnarmedRange UNARMED_RANGES[] = {
    {1, 2, {6, 4, 0, 60, 40}},       {3, 3, {6, 4, 0, 80, 50}},       {4, 4, {8, 6, 0, 80, 50}},
    {5, 5, {8, 6, 1, 80, 50}},       {6, 7, {8, 6, 1, 100, 70}},      {8, 8, {10, 8, 1, 100, 70}},
    {9, 9, {10, 8, 1, 120, 80}},     {10, 11, {10, 8, 2, 120, 80}},   {12, 14, {12, 10, 2, 140, 90}},
    {15, 15, {12, 10, 3, 160, 110}}, {16, 17, {20, 12, 3, 160, 110}}, {18, 19, {20, 12, 3, 180, 120}},
    {20, 20, {20, 12, 4, 180, 120}},
};

constexpr std::array<sUnarmedDamageRecord, LEVEL_TABLE_ROWS> MakeUnarmedTable() {
    std::array<sUnarmedDamageRecord, LEVEL_TABLE_ROWS> table{};
    for (const UnarmedRange& range : UNARMED_RANGES) {
        for (int level = range.firstLevel; level <= range.lastLevel; ++level) {
            table[static_cast<std::size_t>(level)] = range.row;
        }
    }
    return table;
}

constexpr std::array<sUnarmedDamageRecord, LEVEL_TABLE_ROWS> UNARMED_TABLE = MakeUnarmedTable();

constexpr std::array<sSkillRecord, SKILL_COUNT> SKILL_TABLE = {{
    {13, 720, 1, 1, 1, SKILL_USE_PASSIVE, 0},
    {14, 721, 1, 1, 1, SKILL_USE_PASSIVE, 0},
    {30, 722, 4, 1, 0, SKILL_USE_PASSIVE, 0},
    {31, 723, 4, 1, 0, SKILL_USE_PASSIVE, 0},
    {32, 987, 4, 0, 0, SKILL_USE_PASSIVE, 0},
    {257, 724, 2, 1, 0, SKILL_USE_PASSIVE, 0},
    {258, 725, 3, 0, 0, SKILL_USE_PASSIVE, 0},
    {12, 726, 3, 1, 0, SKILL_USE_ON_THING, 9},
    {15, 727, 1, 0, 0, SKILL_USE_ON_THING, 9},
    {16, 728, 3, 0, 0, SKILL_USE_ON_THING, 9},
    {17, 729, 4, 1, 0, SKILL_USE_ON_THING, 9},
    {359, 988, 5, 0, 0, SKILL_USE_ON_THING, 9},
    {404, 989, 4, 0, 0, SKILL_USE_AT_ONCE, 9},
}};

// Per class its class skills, then its cross-class skills (counts in the
// class table); the rest of a row is 0 and not read.
constexpr uint32_t CLASS_SKILL_TABLE[CLASS_COUNT][CLASS_SKILL_ROW] = {
    {0, 1, 2, 3, 7, 10},
    {2, 0, 1, 3, 7, 10},
    {0, 1, 3, 2, 7, 10, 5},
    {5, 6, 2, 3, 7, 0, 1, 10},
    {5, 6, 10, 2, 3, 7, 1, 0},
    {0, 1, 8, 9, 7, 3, 2, 10},
    {5, 10, 3, 2, 7, 0, 1},
    {1, 2, 0, 10, 3, 7},
};

// Per class the feat bits in the order the level-up picks them.
constexpr uint32_t CLASS_FEAT_LIST[CLASS_COUNT][CLASS_FEAT_ROW] = {
    {0x800, 0x2000, 0x40, 0x2, 0x1000, 0x20, 0x4000, 0x100, 0x4, 0x1, 0x10, 0x8, 0x80, 0x10000, 0x8000},
    {0x1000, 0x100, 0x1, 0x80, 0x2000, 0x800, 0x2, 0x4000, 0x10, 0x40, 0x20, 0x4, 0x8, 0x10000, 0x8000},
    {0x4, 0x80, 0x8, 0x1, 0x10, 0x100, 0x2, 0x800, 0x4000, 0x1000, 0x2000, 0x400, 0x40, 0x20, 0x10000, 0x200,
     0x8000},
    {0x8000, 0x200, 0x400, 0x40, 0x20, 0x80, 0x1, 0x10000, 0x10, 0x100, 0x4, 0x8, 0x2, 0x4000, 0x800, 0x2000,
     0x1000},
    {0x20000, 0x400, 0x10000, 0x200, 0x10, 0x800, 0x20, 0x2000, 0x40, 0x1, 0x1000, 0x8000, 0x2, 0x80, 0x100, 0x4,
     0x8, 0x4000},
    {0x10000, 0x1, 0x80, 0x2, 0x8000, 0x4, 0x40, 0x2000, 0x8, 0x4000, 0x20, 0x10, 0x800, 0x100, 0x1000},
    {0x2000, 0x800, 0x20, 0x400, 0x10000, 0x4000, 0x10, 0x1000, 0x200, 0x40, 0x1, 0x2, 0x80, 0x4, 0x8, 0x100,
     0x8000},
    {0x2, 0x20, 0x2000, 0x100, 0x40, 0x10, 0x1, 0x4000, 0x80, 0x10000, 0x800, 0x1000, 0x4, 0x8, 0x8000},
};

// For races with movement 60 and 40 the overloaded row leaves 5 either way: 60 - 55 and 40 - 35.
constexpr std::array<sLoadRecord, LOAD_COUNT> LOAD_TABLE = {{
    {926, 100, 0, 0, 0, 2.0f},
    {927, 3, -3, -20, -10, 2.0f},
    {928, 1, -6, -20, -10, 1.5f},
    {929, 0, -10, -55, -35, 1.0f},
}};

// Indexed by Strength score: 10 gives 100 and 18 gives 300.
constexpr std::array<uint16_t, CARRYING_CAPACITY_ROWS> CARRYING_CAPACITY = {
    0,   10,  20,  30,  40,  50,  60,  70,  80,  90,  100, 115, 130, 150,  175,
    200, 230, 260, 300, 350, 400, 460, 520, 600, 700, 800, 920, 1040, 1200, 1400,
};

constexpr std::array<int8_t, SIZE_CATEGORY_COUNT> SIZE_MODIFIERS = {8, 4, 2, 1, 0, -1, -2, -4, -8};

// Clamps before the cast, since a negative level turned into size_t would be a huge index: -1
// reads row 0 and 40 reads row 32.
std::size_t ClampLevel(int32_t level) { return static_cast<std::size_t>(std::clamp(level, 0, MAX_TABLE_LEVEL)); }

}  // namespace

const sRaceRecord* GetRaceRecord(int32_t race) { return RowOrNull(RACE_TABLE, race); }

const sClassRecord* GetClassRecord(int32_t classId) { return RowOrNull(CLASS_TABLE, classId); }

const sSkillRecord* GetSkillRecord(int32_t skill) { return RowOrNull(SKILL_TABLE, skill); }

const sLoadRecord* GetLoadRecord(int32_t load) { return RowOrNull(LOAD_TABLE, load); }

const sExperienceRecord& GetExperienceRecord(int32_t level) { return EXPERIENCE_TABLE[ClampLevel(level)]; }

const sAttackRecord& GetAttackRecord(int32_t classLevel) { return ATTACK_TABLE[ClampLevel(classLevel)]; }

const sUnarmedDamageRecord& GetUnarmedDamageRecord(int32_t classLevel) {
    return UNARMED_TABLE[ClampLevel(classLevel)];
}

// Climbs while the next threshold is met. Level 1 starts at 0 experience, so the result is at
// least 1; 2999 gives 2 and 3000 gives 3.
int32_t LevelForExperience(uint32_t experience) {
    int32_t level = 0;
    while (level < MAX_TABLE_LEVEL && EXPERIENCE_TABLE[static_cast<std::size_t>(level + 1)].experience <= experience) {
        ++level;
    }
    return level;
}

// An entry past the class's two skill counts but inside the row returns the filler 0, which is
// also a valid skill index, so callers must stop at the counts from the class table.
int32_t GetClassSkill(int32_t classId, int32_t entry) {
    if (classId < 0 || classId >= CLASS_COUNT || entry < 0 || entry >= CLASS_SKILL_ROW) return -1;
    return static_cast<int32_t>(CLASS_SKILL_TABLE[classId][entry]);
}

// Filler entries read as 0 here too, but no feat has an empty bit, so 0 also marks the end of the
// list.
uint32_t GetClassFeat(int32_t classId, int32_t entry) {
    if (classId < 0 || classId >= CLASS_COUNT || entry < 0 || entry >= CLASS_FEAT_ROW) return 0;
    return CLASS_FEAT_LIST[classId][entry];
}

// A score of 30 or more gives 0, not the last row's 1400.
uint16_t GetCarryingCapacityEntry(int32_t strength) {
    const uint16_t* entry = RowOrNull(CARRYING_CAPACITY, strength);
    return entry != nullptr ? *entry : 0;
}

int8_t GetSizeModifier(int32_t sizeCategory) {
    const int8_t* entry = RowOrNull(SIZE_MODIFIERS, sizeCategory);
    return entry != nullptr ? *entry : 0;
}
