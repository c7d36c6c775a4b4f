/*
 * Builds the text of the character sheet's spells tab in two passes over the spell levels, arcane
 * first and divine second. Both passes append a heading when a level yields its first spell, add
 * the spells in table order and then sort just that level's stretch of the shared entries by name.
 * They differ in what admits a spell: arcane spells must be known by the character, divine ones
 * must match its classes and lie within the highest level it can cast.
 */
#include "screens/frontend/CSpellsSheet.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "rules/CPlayerCharacter.h"
#include "rules/CharacterScreenTables.h"
#include "rules/SpellTables.h"
#include "screens/frontend/ScreenWidgets.h"

namespace {

constexpr int32_t CHARISMA = 5;
constexpr int32_t WISDOM = 4;
constexpr int32_t DIVINE_DRUID_CLASS = 4;
constexpr int32_t DIVINE_PALADIN_CLASS = 6;
constexpr int32_t DIVINE_RANGER_CLASS = 2;

std::string Format(const char* format, auto... values) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// The heading of a spell level with the spells left of the day.
std::string Heading(const CPlayerCharacter& pc, int32_t level, int32_t levelZeroText, int32_t levelText,
                    int32_t ability, int32_t casterKind, int32_t castToday) {
    // Level 0 has a complete text of its own; higher levels join a text for the level, such as 51
    // for level 3, to the word passed in.
    std::string text = level == 0 ? ScreenText(levelZeroText)
                                  : Format("%s %s", ScreenText(48 + level).c_str(), ScreenText(levelText).c_str());
    int32_t left = 0;
    int32_t total = 0;
    // The ability score must be at least 10 + level for the day's spells to count. A score of 13
    // opens levels up to 3; at level 4 the heading still appears but reads 0 / 0.
    if (level <= pc.GetAbilityScore(ability, true) - 10) {
        total = pc.GetSpellsPerDay(casterKind, level);
        left = total - castToday;
        if (left < 0) left = 0;
    }
    return text + Format(" [%d / %d %s]", left, total, ScreenText(465).c_str());
}

// The extra byte takes in the zero that ends the shorter text, so a name that is the start of
// another sorts first: "Aid" against "Aid Other" compares four bytes, and the zero is below the
// space. Both strings can be read that far because c_str ends in a zero. Equal texts give false.
bool TextBefore(const std::string& a, const std::string& b) {
    return std::memcmp(a.c_str(), b.c_str(), std::min(a.size(), b.size()) + 1) < 0;
}

}  // namespace

CSpellsSheet::CSpellsSheet() : CTabSheet(2) {}

CSpellsSheet::~CSpellsSheet() = default;

// An index outside the list leaves it unchanged.
void CSpellsSheet::SwapEntries(std::vector<sTabEntry>& list, size_t i, size_t j) {
    if (i < list.size() && j < list.size()) std::swap(list[i], list[j]);
}

void CSpellsSheet::BuildText() {
    entries.clear();
    firstEntry = 0;
    const CPlayerCharacter* character = Character();
    if (character == nullptr) return;
    const CPlayerCharacter& pc = *character;
    // Selection sort of a level's spells by their texts, byte by byte.
    auto sortFrom = [this](size_t first) {
        for (size_t i = first; i + 1 < entries.size(); ++i) {
            size_t smallest = i;
            for (size_t k = i + 1; k < entries.size(); ++k) {
                if (TextBefore(entries[k].text, entries[smallest].text)) smallest = k;
            }
            SwapEntries(entries, i, smallest);
        }
    };
    for (int32_t level = 0; level < SPELL_LEVEL_COUNT; ++level) {
        const sSpellLevelRange* range = GetSpellLevelRange(level);
        if (range == nullptr) continue;
        size_t first = entries.size();
        for (int32_t spell = range->first; spell < range->first + range->count; ++spell) {
            const sSpellRecord* record = GetSpellRecord(CASTER_KIND_ARCANE, spell);
            if (record == nullptr || !pc.HasUniqueId(spell)) continue;
            // The size still equals first only until a spell has been added, so this is true once
            // per level at most.
            if (entries.size() == first) {
                AddEntry(Heading(pc, level, 61, 875, CHARISMA, CASTER_KIND_ARCANE,
                                 pc.arcaneSpellsCast[static_cast<size_t>(level)]),
                         std::string(), true);
                // Moving first past the heading keeps the heading out of the sort, which would
                // otherwise place it among the spells by its text.
                first = entries.size();
            }
            AddEntry(ScreenText(static_cast<int32_t>(record->nameTextId)),
                     ScreenText(static_cast<int32_t>(record->descriptionTextId)));
        }
        sortFrom(first);
    }
    // Left at -1 when no level has divine spells, which makes the second pass run zero times. A
    // level below the highest is still listed when its own number per day is 0.
    int32_t highest = -1;
    for (int32_t level = 0; level < SPELL_LEVEL_COUNT; ++level) {
        if (pc.GetSpellsPerDay(CASTER_KIND_DIVINE, level) > 0) highest = level;
    }
    // Each bit is 1 shifted by the class number: class 4 gives 0x10, class 6 gives 0x40 and class
    // 2 gives 0x04. A character with several of these classes gets the spells of them all, each
    // spell once.
    uint8_t mask = 0;
    if (pc.HasClass(DIVINE_DRUID_CLASS)) mask |= 0x10;
    if (pc.HasClass(DIVINE_PALADIN_CLASS)) mask |= 0x40;
    if (pc.HasClass(DIVINE_RANGER_CLASS)) mask |= 0x04;
    for (int32_t level = 0; level <= highest; ++level) {
        size_t first = entries.size();
        for (int32_t spell = 0; spell < GetSpellCount(CASTER_KIND_DIVINE); ++spell) {
            const sSpellRecord* record = GetSpellRecord(CASTER_KIND_DIVINE, spell);
            if (record == nullptr || record->level != level || (record->classMask & mask) == 0) continue;
            if (entries.size() == first) {
                AddEntry(Heading(pc, level, 62, 876, WISDOM, CASTER_KIND_DIVINE,
                                 pc.divineSpellsCast[static_cast<size_t>(level)]),
                         std::string(), true);
                first = entries.size();
            }
            AddEntry(ScreenText(static_cast<int32_t>(record->nameTextId)),
                     ScreenText(static_cast<int32_t>(record->descriptionTextId)));
        }
        sortFrom(first);
    }
}
