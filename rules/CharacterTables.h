#pragma once

#include <cstdint>

// The constant tables the character rules read: races, classes, experience
// and level, base-attack progressions, the unarmed fighter's table of class
// 7, skills, class skills, feat preferences, encumbrance loads, carrying
// capacity and size modifiers. Names and descriptions are string-table
// numbers. Abilities are 0 Strength, 1 Dexterity, 2 Constitution,
// 3 Intelligence, 4 Wisdom, 5 Charisma; size categories run 0-8 from
// smallest to largest.

constexpr int RACE_COUNT = 6;
constexpr int CLASS_COUNT = 8;
constexpr int SKILL_COUNT = 13;
constexpr int ABILITY_COUNT = 6;
constexpr int LOAD_COUNT = 4;
constexpr int SIZE_CATEGORY_COUNT = 9;
// Rows of the experience, attack and class-7 tables: levels 0-32.
constexpr int LEVEL_TABLE_ROWS = 33;
constexpr int MAX_TABLE_LEVEL = LEVEL_TABLE_ROWS - 1;
// The class whose unarmed progression has a column and a table of its own.
constexpr int UNARMED_FIGHTER_CLASS = 7;
// Favoured class of a race that favours every class.
constexpr uint8_t ANY_CLASS = 8;
// Highest experience a character can hold (the threshold of level 32).
constexpr uint32_t MAX_EXPERIENCE = 496000;

struct sRaceRecord {
    // A number only the character screens read (the figure's height class).
    uint32_t screenNumber;
    uint32_t name;
    uint32_t description;
    // Base movement rate.
    uint8_t movement;
    uint8_t size;
    // A byte no rule reads.
    uint8_t spare;
    // Ability adjustments by ability index.
    int8_t adjustments[ABILITY_COUNT];
    // Favoured class, ANY_CLASS for any.
    uint8_t favouredClass;
};

// Save rule of a class: which save kinds are good.
enum ClassSaveRule : uint8_t {
    // Every save kind except the class's save kind is good.
    SAVE_RULE_ALL_BUT = 0,
    // Only the class's save kind is good.
    SAVE_RULE_ONLY = 1,
};

struct sClassRecord {
    uint32_t name;
    uint32_t description;
    // Sides of the hit die.
    uint8_t hitDie;
    // Column of the attack table: 0 good, 1 medium, 2 poor.
    uint8_t attackColumn;
    uint8_t saveRule;
    // Save kind for the rule: 0 fortitude, 1 reflex, 2 will, 3 none.
    uint8_t saveKind;
    uint8_t skillPoints;
    // Class skills: the first classSkillCount entries of the class's row of
    // ClassSkillTable; its cross-class skills the crossClassSkillCount after
    // them.
    uint8_t classSkillCount;
    uint8_t crossClassSkillCount;
    // Used entries of the class's row of ClassFeatList.
    uint8_t featCount;
};

struct sExperienceRecord {
    // Experience at which the level is reached.
    uint32_t experience;
    // Poor and good save bonus at this class level.
    uint8_t poorSave;
    uint8_t goodSave;
    // Highest rank of a class skill at this character level.
    uint8_t highestClassSkillRank;
};

// Columns of the attack table.
enum AttackColumn : uint8_t {
    ATTACK_GOOD = 0,
    ATTACK_MEDIUM = 1,
    ATTACK_POOR = 2,
    ATTACK_UNARMED = 3,
};

struct sAttackRecord {
    // Per column the base attack bonus of the first to fourth attack (0 when
    // the attack is not made). The rules read only the first.
    uint8_t bonus[4][4];
};

// The class-7 table: unarmed damage, armour class and movement by level.
struct sUnarmedDamageRecord {
    // Sides of the unarmed damage die for size 4 and size 3.
    uint8_t dieSize4;
    uint8_t dieSize3;
    uint8_t armourClassBonus;
    uint8_t movementSize4;
    uint8_t movementSize3;
};

// Use flags of a skill.
enum SkillUse : uint8_t {
    SKILL_USE_PASSIVE = 0,
    SKILL_USE_AT_ONCE = 0x02,
    SKILL_USE_ON_THING = 0x04,
    SKILL_USE_ON_POINT = 0x08,
};

struct sSkillRecord {
    uint32_t name;
    uint32_t description;
    uint8_t keyAbility;
    // 1: offered in the action menu without ranks.
    uint8_t untrained;
    // 1: the armour check penalty applies.
    uint8_t checkPenalty;
    uint8_t useFlags;
    // Range in feet of a targeted use.
    uint16_t range;
};

// Loads: 0 light, 1 medium, 2 heavy, 3 overloaded.
struct sLoadRecord {
    uint32_t name;
    int32_t highestDexterityModifier;
    int32_t checkPenalty;
    // Change of the movement rate for races with movement 60 or more, and
    // for races with less.
    int8_t movementChangeFast;
    int8_t movementChangeSlow;
    // A factor the character rules do not read.
    float factor;
};

constexpr int CLASS_SKILL_ROW = 13;
constexpr int CLASS_FEAT_ROW = 18;
constexpr int CARRYING_CAPACITY_ROWS = 30;

// Rows by index; null outside the table.
const sRaceRecord* GetRaceRecord(int32_t race);
const sClassRecord* GetClassRecord(int32_t classId);
const sSkillRecord* GetSkillRecord(int32_t skill);
const sLoadRecord* GetLoadRecord(int32_t load);
// Rows by level, clamped to 0-32.
const sExperienceRecord& GetExperienceRecord(int32_t level);
const sAttackRecord& GetAttackRecord(int32_t classLevel);
const sUnarmedDamageRecord& GetUnarmedDamageRecord(int32_t classLevel);
// The highest level (0-32) whose experience threshold is at most the value.
int32_t LevelForExperience(uint32_t experience);
// Skill index of entry n of a class's skill row; -1 outside the row.
int32_t GetClassSkill(int32_t classId, int32_t entry);
// Feat bit of entry n of a class's feat preferences; 0 outside the row.
uint32_t GetClassFeat(int32_t classId, int32_t entry);
// Heavy-load limit for a Strength score of 0-29; 0 outside.
uint16_t GetCarryingCapacityEntry(int32_t strength);
// Size modifier of a size category 0-8; 0 outside.
int8_t GetSizeModifier(int32_t sizeCategory);
