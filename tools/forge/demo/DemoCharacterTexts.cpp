/*
 * Pairs English texts with the rules tables: the arrays here hold the words, and the rules records
 * say at which number of the string table each one belongs. The two sides meet only by index, so
 * the order of the arrays must follow the rules' numbering. The spell level names and the two
 * title words have no record and use fixed numbers instead.
 */
#include "tools/forge/demo/DemoCharacterTexts.h"

#include <cstdint>
#include <iterator>
#include <string_view>

#include "rules/CharacterScreenTables.h"
#include "rules/CharacterTables.h"

namespace forge {

namespace {

constexpr int32_t ABILITY_COUNT = 6;
constexpr uint32_t CHOOSE_TEXT = 531;
constexpr uint32_t SPELLS_TEXT = 532;
// Spell level n (1-9) is named by text 48 + n.
constexpr uint32_t SPELL_LEVEL_TEXT = 48;
// Starts at level 1, so level n is entry n - 1.
constexpr const char* SPELL_LEVELS[] = {"first-level",   "second-level", "third-level",
                                        "fourth-level",  "fifth-level",  "sixth-level",
                                        "seventh-level", "eighth-level", "ninth-level"};

struct NameAndDescription {
    const char* name;
    const char* description;
};

// Indexed by race number. An extra row would not compile, but a missing one would leave null
// pointers, which must not reach the string_view that Set takes; a raised RACE_COUNT therefore
// needs a new row here.
constexpr NameAndDescription RACES[RACE_COUNT] = {
    {"Human", "Humans learn quickly and gain an extra feat and extra skill points."},
    {"Dwarf", "Dwarves are hardy (Constitution +2) but gruff (Charisma -2)."},
    {"Elf", "Elves are nimble (Dexterity +2) but frail (Constitution -2)."},
    {"Half-orc", "Half-orcs are strong (Strength +2) but dull (Intelligence and Charisma -2)."},
    {"Halfling", "Halflings are quick (Dexterity +2) but small (Strength -2)."},
    {"Half-elf", "Half-elves walk between two peoples."},
};

// Indexed by class number, with the same need for a full row per class. Reordering it would put
// names on the wrong classes without any error.
constexpr NameAndDescription CLASSES[CLASS_COUNT] = {
    {"Fighter", "Masters of arms and armour."},
    {"Barbarian", "Fierce warriors of the wilds."},
    {"Ranger", "Hunters and trackers."},
    {"Sorcerer", "Casters of arcane spells by birthright."},
    {"Cleric", "Servants of the gods who heal and protect."},
    {"Rogue", "Skilled with locks, traps and stealth."},
    {"Paladin", "Holy warriors, lawful and good."},
    {"Monk", "Disciplined fighters of the empty hand."},
};

// The index is three times the step from evil to good plus the step from chaotic to lawful: lawful
// good is 3 * 2 + 2 = 8, true neutral 3 * 1 + 1 = 4.
constexpr NameAndDescription ALIGNMENTS[ALIGNMENT_COUNT] = {
    {"Chaotic evil", "Cruel and unbound."},  {"Neutral evil", "Selfish above all."},
    {"Lawful evil", "Tyrants and schemers."}, {"Chaotic neutral", "Free spirits."},
    {"True neutral", "Balance in all things."}, {"Lawful neutral", "Order before all."},
    {"Chaotic good", "Kind and free."},       {"Neutral good", "Good without bias."},
    {"Lawful good", "Honour and mercy."},
};

struct Ability {
    const char* name;
    const char* shortName;
    const char* description;
};

// Indexed by ability number; ABILITY_COUNT bounds both this array and the loop that reads it.
constexpr Ability ABILITIES[ABILITY_COUNT] = {
    {"Strength", "STR", "Strength: melee hits and damage."},
    {"Dexterity", "DEX", "Dexterity: armour class and aim."},
    {"Constitution", "CON", "Constitution: hit points."},
    {"Intelligence", "INT", "Intelligence: skill points and arcane power."},
    {"Wisdom", "WIS", "Wisdom: divine power and will."},
    {"Charisma", "CHA", "Charisma: presence and sorcery."},
};

void Set(std::vector<std::u16string>& strings, uint32_t number, std::string_view text) {
    // The table must already have its full size, because a number beyond it is dropped silently
    // rather than growing it. Chars are widened one by one, which is right for ASCII only. A text
    // already at that number is replaced.
    if (number < strings.size()) strings[number] = std::u16string(text.begin(), text.end());
}

}  // namespace

void AddCharacterTexts(std::vector<std::u16string>& strings) {
    for (int32_t race = 0; race < RACE_COUNT; ++race) {
        // The record supplies the numbers, the local array the words; a race without a record is
        // left out.
        if (const sRaceRecord* row = GetRaceRecord(race)) {
            Set(strings, row->name, RACES[race].name);
            Set(strings, row->description, RACES[race].description);
        }
    }
    for (int32_t characterClass = 0; characterClass < CLASS_COUNT; ++characterClass) {
        if (const sClassRecord* row = GetClassRecord(characterClass)) {
            Set(strings, row->name, CLASSES[characterClass].name);
            Set(strings, row->description, CLASSES[characterClass].description);
        }
    }
    for (int32_t alignment = 0; alignment < ALIGNMENT_COUNT; ++alignment) {
        if (const sAlignmentRecord* row = GetAlignmentRecord(alignment)) {
            Set(strings, row->name, ALIGNMENTS[alignment].name);
            Set(strings, row->description, ALIGNMENTS[alignment].description);
        }
    }
    for (int32_t ability = 0; ability < ABILITY_COUNT; ++ability) {
        // Abilities carry a third number, for the short name.
        if (const sAbilityRecord* row = GetAbilityRecord(ability)) {
            Set(strings, row->name, ABILITIES[ability].name);
            Set(strings, row->shortName, ABILITIES[ability].shortName);
            Set(strings, row->description, ABILITIES[ability].description);
        }
    }
    // Level 3, for example, puts "third-level" at number 51. The bound comes from the array, so
    // the loop cannot run past its end.
    for (uint32_t level = 1; level <= std::size(SPELL_LEVELS); ++level) {
        Set(strings, SPELL_LEVEL_TEXT + level, SPELL_LEVELS[level - 1]);
    }
    Set(strings, CHOOSE_TEXT, "Choose");
    Set(strings, SPELLS_TEXT, "spells");
}

}  // namespace forge
