#pragma once

#include <cstddef>
#include <cstdint>

// Stored layouts of the rules' sections of a saved game (and of a roster
// character file), shared by the game's readers and writers and the content
// builder's writers. All numbers are little-endian; fields sit at the
// offsets given. Words that held memory addresses in memory are written as
// zero and never read.
namespace rules_save_layout {

// The save version the game writes.
constexpr int32_t CURRENT_VERSION = 37;

// One inventory entry: item word (0), equipped, flag, 16-bit slot mask, grid
// row, grid column, page id, a pad byte and the next-entry word (0).
namespace inventory_entry {
constexpr size_t SIZE = 16;
constexpr size_t EQUIPPED = 4;
}  // namespace inventory_entry

// The rules actor's record, after the thing's own record and the pages:
// maximum and current hit points (both with the temporary ones), non-lethal
// and temporary hit points, the spells cast of both tables, the inventory
// count (32-bit) and effect count, ability drain and damage, the 8-character
// tag, the Constitution loss and the Strength store.
// Versions 34 and 35 hold the 60-byte form with one-byte counts; earlier
// versions hold no rules-actor record.
namespace brel {
constexpr int32_t FIRST_VERSION = 34;
constexpr int32_t FIRST_LONG_VERSION = 36;
constexpr size_t SIZE = 64;
constexpr size_t SHORT_SIZE = 60;
constexpr size_t SPELL_LEVELS = 10;
constexpr size_t ABILITIES = 6;
constexpr size_t TAG_LENGTH = 8;
}  // namespace brel

// One game effect, after the actor's inventory. Versions below 30 hold the
// first 176 bytes (no began-in-combat byte).
namespace game_effect {
constexpr int32_t FIRST_LONG_VERSION = 30;
constexpr size_t SIZE = 180;
constexpr size_t SHORT_SIZE = 176;
}  // namespace game_effect

// The player character's record. Fields at fixed offsets in every layout:
namespace pc {
constexpr size_t MARKER_BYTES = 0;
constexpr size_t MARKER_BYTE_COUNT = 3;
constexpr size_t RACE = 3;
constexpr size_t CREATION_CHOICE = 4;
constexpr size_t ALIGNMENT = 5;
constexpr size_t CLASS_COUNT = 6;
constexpr size_t CLASS_SLOTS = 8;
constexpr size_t FEATURE_SLOTS = 10;
constexpr size_t SKILLS = 13;
constexpr size_t KNOWN_SPELL_SLOTS = 43;
constexpr size_t QUICK_SLOTS = 10;
// An offset a layout does not have.
constexpr size_t NONE = SIZE_MAX;

// Where a layout keeps each field.
struct Layout {
    size_t size;
    size_t lobbyFlag;
    size_t ownerSlot;
    size_t classOrder;
    size_t classLevel;
    size_t featureUsesSpent;
    size_t abilityScore;
    size_t skillRank;
    size_t featBits;
    size_t classAbilityBits;
    size_t gold;
    size_t experience;
    size_t knownSpells;
    size_t knownSpellCount;
    size_t textureVariant;
    size_t quickCodes;
    size_t quickParameters;
    size_t quickArguments;
    size_t quickFlags;
    size_t fromNonPlayer;
    // Width of the from-non-player word: 4 in the older layouts, else 2.
    size_t fromNonPlayerWidth;
    size_t rosterBacked;
    size_t unspentSkillPoints;
    size_t keptWord;
};

// A layout from the two places where the layouts differ: the class-order
// array (after the lobby flag and the owner slot the layout has), which the
// level, feature-use, score and skill arrays follow, and the tail that starts
// with the feat bits and ends with the flag words.
constexpr Layout MakeLayout(size_t size, size_t lobbyFlag, size_t ownerSlot, size_t classOrder, size_t tail,
                            size_t flagWidth, bool twoFlags, bool unspent, bool kept) {
    return {size,
            lobbyFlag,
            ownerSlot,
            classOrder,
            classOrder + CLASS_SLOTS,
            classOrder + 2 * CLASS_SLOTS,
            classOrder + 2 * CLASS_SLOTS + FEATURE_SLOTS,
            classOrder + 2 * CLASS_SLOTS + FEATURE_SLOTS + 6,
            tail,
            tail + 4,
            tail + 8,
            tail + 12,
            tail + 16,
            tail + 16 + 2 * KNOWN_SPELL_SLOTS,
            tail + 18 + 2 * KNOWN_SPELL_SLOTS,
            tail + 22 + 2 * KNOWN_SPELL_SLOTS,
            tail + 22 + 2 * KNOWN_SPELL_SLOTS + 4 * QUICK_SLOTS,
            tail + 22 + 2 * KNOWN_SPELL_SLOTS + 8 * QUICK_SLOTS,
            tail + 22 + 2 * KNOWN_SPELL_SLOTS + 12 * QUICK_SLOTS,
            tail + 22 + 2 * KNOWN_SPELL_SLOTS + 16 * QUICK_SLOTS,
            flagWidth,
            twoFlags ? tail + 24 + 2 * KNOWN_SPELL_SLOTS + 16 * QUICK_SLOTS : NONE,
            unspent ? tail + 26 + 2 * KNOWN_SPELL_SLOTS + 16 * QUICK_SLOTS : NONE,
            kept ? tail + 30 + 2 * KNOWN_SPELL_SLOTS + 16 * QUICK_SLOTS : NONE};
}

// Below version 23: no lobby flag, no owner slot, a 32-bit flag word.
constexpr Layout LAYOUT_22 = MakeLayout(324, NONE, NONE, 7, 52, 4, false, false, false);
// Versions 23 and 24: the lobby flag at 7.
constexpr Layout LAYOUT_23 = MakeLayout(328, 7, NONE, 8, 56, 4, false, false, false);
// Versions 25 to 30: the unspent skill points follow.
constexpr Layout LAYOUT_25 = MakeLayout(332, 7, NONE, 8, 56, 4, false, true, false);
// Versions 31 to 34: two 16-bit flags and the kept word.
constexpr Layout LAYOUT_31 = MakeLayout(336, 7, NONE, 8, 56, 2, true, true, true);
// Version 35 and later: the owner slot at 8 moves the early arrays one on.
constexpr Layout LAYOUT_35 = MakeLayout(336, 7, 8, 9, 56, 2, true, true, true);

static_assert(LAYOUT_22.fromNonPlayer == 320 && LAYOUT_22.knownSpellCount == 154 && LAYOUT_22.quickFlags == 280);
static_assert(LAYOUT_35.skillRank == 41 && LAYOUT_35.textureVariant == 160 && LAYOUT_35.keptWord == 332);

constexpr const Layout& LayoutForVersion(int32_t version) {
    if (version < 23) return LAYOUT_22;
    if (version < 25) return LAYOUT_23;
    if (version < 31) return LAYOUT_25;
    if (version < 35) return LAYOUT_31;
    return LAYOUT_35;
}
}  // namespace pc

// The monster's record, after the rules actor's part: record index (16-bit),
// behaviour mode, faction, encounter id (32-bit), the AI bytes, the patrol
// count, a pad byte, 8 patrol points of three floats, the patrol index, the
// visible flag, two pad bytes and the state to restore (32-bit).
namespace monster {
constexpr size_t SIZE = 124;
constexpr size_t AI_PREFERENCE_COUNT = 10;
constexpr size_t PATROL_POINTS = 20;
constexpr size_t PATROL_INDEX = 116;
constexpr size_t RESTORE_STATE = 120;
}  // namespace monster

// The treasure pile's record: marker key, label, item count, model index
// (32-bit each), the first and second orientation rows and the position
// (three floats each); one inventory entry and one equipment record per item
// follow it. A label is -1 (none) or a treasure label 0 to 65535; a pile
// without a label that holds gold (given by the game master, which clears
// the label) writes GOLD_LABEL_BASE - gold in its place, so that the gold
// comes back with the pile.
namespace treasure {
constexpr size_t SIZE = 52;
constexpr int32_t GOLD_LABEL_BASE = -2;
}  // namespace treasure

}  // namespace rules_save_layout
