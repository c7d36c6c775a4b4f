/*
 * Answers lookups by index from constant tables, mostly of text numbers. The record getters go
 * through RowOrNull, so an index outside the table gives null, and the rows they point to last as
 * long as the program and are shared by all callers. The feat and class feature tables are
 * computed on first use, the others are written out. The two spell count functions return plain
 * numbers instead, the second taking the difference between neighbouring rows that the first
 * reads.
 */
#include "rules/CharacterScreenTables.h"

#include <array>
#include <cstddef>

namespace {

// The table is taken by reference because the result points into it; a temporary array would leave
// the pointer dangling.
template <class Row, std::size_t N>
const Row* RowOrNull(const std::array<Row, N>& table, int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? &table[static_cast<std::size_t>(index)] : nullptr;
}

// Both columns run on by one: row k is {91 + k, 82 + k}.
constexpr std::array<sAlignmentRecord, ALIGNMENT_COUNT> ALIGNMENT_TABLE = {{
    {91, 82}, {92, 83}, {93, 84}, {94, 85}, {95, 86}, {96, 87}, {97, 88}, {98, 89}, {99, 90},
}};

constexpr std::array<sAbilityRecord, 6> ABILITY_TABLE = {{
    {219, 431, 225}, {220, 432, 226}, {221, 433, 227}, {222, 434, 228}, {223, 435, 229}, {224, 436, 230},
}};

// Names and descriptions of the feats and class features come from their
// own runs of the string table; the class features' names start after 1542,
// the save screen's failure text.
constexpr uint32_t FEAT_NAME_TEXT = 1500;
// Starts 20 after the names, so the two runs stay apart for up to 20 feats.
constexpr uint32_t FEAT_DESCRIPTION_TEXT = 1520;
constexpr uint32_t FEATURE_NAME_TEXT = 1543;
// Starts 27 after the feature names, which is the room those have.
constexpr uint32_t FEATURE_DESCRIPTION_TEXT = 1570;

// Each row is a start and a count, and the next row starts where it ends: 5 + 11 = 16, 16 + 11 =
// 27. Changing a count means shifting every later start. The last row is empty.
constexpr std::array<sSpellLevelRange, SPELL_LEVEL_COUNT> SPELL_LEVEL_RANGES = {{
    {0, 5}, {5, 11}, {16, 11}, {27, 12}, {39, 6}, {45, 5}, {50, 7}, {57, 2}, {59, 1}, {60, 0},
}};

constexpr int8_t N = -1;
// Rows are class levels and columns spell levels. Row 0 holds no counts, which gives level 1 a row
// to be compared with.
constexpr int8_t SPELLS_KNOWN[SPELLS_KNOWN_ROWS][SPELL_LEVEL_COUNT] = {
    {N, N, N, N, N, N, N, N, N, N}, {4, 2, N, N, N, N, N, N, N, N}, {5, 2, N, N, N, N, N, N, N, N},
    {5, 3, N, N, N, N, N, N, N, N}, {6, 3, 1, N, N, N, N, N, N, N}, {6, 4, 2, N, N, N, N, N, N, N},
    {7, 4, 2, 1, N, N, N, N, N, N}, {7, 5, 3, 2, N, N, N, N, N, N}, {8, 5, 3, 2, 1, N, N, N, N, N},
    {8, 5, 4, 3, 2, N, N, N, N, N}, {9, 5, 4, 3, 2, 1, N, N, N, N}, {9, 5, 5, 4, 3, 2, N, N, N, N},
    {9, 5, 5, 4, 3, 2, 1, N, N, N}, {9, 5, 5, 4, 4, 3, 2, N, N, N}, {9, 5, 5, 4, 4, 3, 2, 1, N, N},
    {9, 5, 5, 4, 4, 4, 3, 2, N, N}, {9, 5, 5, 4, 4, 4, 3, 2, 1, N}, {9, 5, 5, 4, 4, 4, 3, 3, 2, N},
    {9, 5, 5, 4, 4, 4, 3, 3, 2, 1}, {9, 5, 5, 4, 4, 4, 3, 3, 3, 2}, {9, 5, 5, 4, 4, 4, 3, 3, 3, 3},
};

}  // namespace

const sAlignmentRecord* GetAlignmentRecord(int32_t alignment) { return RowOrNull(ALIGNMENT_TABLE, alignment); }

const sAbilityRecord* GetAbilityRecord(int32_t ability) { return RowOrNull(ABILITY_TABLE, ability); }

const sFeatRecord* GetFeatRecord(int32_t feat) {
    // Filled once, on the first call; feat 3 gets {1503, 1523}.
    static const std::array<sFeatRecord, FEAT_COUNT> table = [] {
        std::array<sFeatRecord, FEAT_COUNT> rows{};
        for (uint32_t n = 0; n < FEAT_COUNT; ++n) rows[n] = {FEAT_NAME_TEXT + n, FEAT_DESCRIPTION_TEXT + n};
        return rows;
    }();
    return RowOrNull(table, feat);
}

const sClassFeatureRecord* GetClassFeatureRecord(int32_t feature) {
    static const std::array<sClassFeatureRecord, CLASS_FEATURE_COUNT> table = [] {
        std::array<sClassFeatureRecord, CLASS_FEATURE_COUNT> rows{};
        for (uint32_t n = 0; n < CLASS_FEATURE_COUNT; ++n) {
            rows[n] = {FEATURE_NAME_TEXT + n, FEATURE_DESCRIPTION_TEXT + n};
        }
        return rows;
    }();
    return RowOrNull(table, feature);
}

const sSpellLevelRange* GetSpellLevelRange(int32_t spellLevel) { return RowOrNull(SPELL_LEVEL_RANGES, spellLevel); }

// A result of -1 means either an index out of range or a spell level not yet open at this class
// level.
int32_t GetArcaneSpellsKnown(int32_t classLevel, int32_t spellLevel) {
    if (classLevel < 0 || classLevel >= SPELLS_KNOWN_ROWS || spellLevel < 0 || spellLevel >= SPELL_LEVEL_COUNT) {
        return -1;
    }
    return SPELLS_KNOWN[classLevel][spellLevel];
}

int32_t GetArcaneSpellsKnownGrowth(int32_t classLevel, int32_t spellLevel) {
    if (classLevel < 1 || classLevel >= SPELLS_KNOWN_ROWS || spellLevel < 0 || spellLevel >= SPELL_LEVEL_COUNT) {
        return 0;
    }
    const int32_t now = GetArcaneSpellsKnown(classLevel, spellLevel);
    const int32_t before = GetArcaneSpellsKnown(classLevel - 1, spellLevel);
    // Counting -1 as 0 keeps a newly opened spell level right: from class level 3 to 4, spell
    // level 2 goes from -1 to 1, a growth of 1 and not 2.
    return (now < 0 ? 0 : now) - (before < 0 ? 0 : before);
}
