#pragma once

#include <cstdint>

// The rules tables that only the character screens read: the names and
// descriptions of alignments, abilities, feats and class features, the
// spell numbers of each arcane spell level and how many arcane spells a
// class-3 caster knows at each class level.

constexpr int ALIGNMENT_COUNT = 9;
constexpr int FEAT_COUNT = 18;
constexpr int CLASS_FEATURE_COUNT = 23;
constexpr int SPELL_LEVEL_COUNT = 10;
constexpr int SPELLS_KNOWN_ROWS = 21;
// The class whose casters learn their arcane spells one by one.
constexpr int32_t ARCANE_LEARNING_CLASS = 3;
// The highest level a character can have in one class.
constexpr int32_t MAX_CLASS_LEVEL = 16;

struct sAlignmentRecord {
    uint32_t name;
    uint32_t description;
};

struct sAbilityRecord {
    uint32_t name;
    uint32_t description;
    uint32_t shortName;
};

// Feat n is bit 1 << n of a character's feat word.
struct sFeatRecord {
    uint32_t name;
    uint32_t description;
};

// Feature n is bit 1 << n of a character's class-feature word.
struct sClassFeatureRecord {
    uint32_t name;
    uint32_t description;
};

// The arcane spell numbers of one spell level: first number and count.
struct sSpellLevelRange {
    int32_t first;
    int8_t count;
};

// Rows by index; null outside the table.
const sAlignmentRecord* GetAlignmentRecord(int32_t alignment);
const sAbilityRecord* GetAbilityRecord(int32_t ability);
const sFeatRecord* GetFeatRecord(int32_t feat);
const sClassFeatureRecord* GetClassFeatureRecord(int32_t feature);
const sSpellLevelRange* GetSpellLevelRange(int32_t spellLevel);
// Arcane spells known of a spell level (0-9) at a class level (0-20) of the
// learning class; -1 where the class knows none of that level, and outside
// the table.
int32_t GetArcaneSpellsKnown(int32_t classLevel, int32_t spellLevel);
// How many more spells of the level the class level knows than the one
// below (a -1 counts as 0); 0 outside the table.
int32_t GetArcaneSpellsKnownGrowth(int32_t classLevel, int32_t spellLevel);
