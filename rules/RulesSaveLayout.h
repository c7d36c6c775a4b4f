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

// One inventory entry: item word (0), equipped, flag, slot mask, grid row,
// grid column, page id, a pad byte and the next-entry word (0).
namespace inventory_entry {
constexpr size_t SIZE = 16;
constexpr size_t EQUIPPED = 4;
constexpr size_t FLAG = 5;
constexpr size_t SLOT_MASK = 6;
constexpr size_t ROW = 8;
constexpr size_t COLUMN = 9;
constexpr size_t PAGE = 10;
}  // namespace inventory_entry

// The rules actor's record, after the thing's own record and the pages.
// Versions 34 and 35 hold the 60-byte form with one-byte counts; earlier
// versions hold no rules-actor record.
namespace brel {
constexpr int32_t FIRST_VERSION = 34;
constexpr int32_t FIRST_LONG_VERSION = 36;
constexpr size_t SIZE = 64;
constexpr size_t SHORT_SIZE = 60;
constexpr size_t MAX_HIT_POINTS = 0;
constexpr size_t HIT_POINTS = 4;
constexpr size_t SUBDUAL_DAMAGE = 8;
constexpr size_t TEMP_HIT_POINTS = 12;
constexpr size_t ARCANE_SPELLS_CAST = 16;
constexpr size_t DIVINE_SPELLS_CAST = 26;
constexpr size_t COUNTS = 36;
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
constexpr size_t AFFECTED_COUNT = 30;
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

// Below version 23: no lobby flag, no owner slot.
constexpr Layout LAYOUT_22 = {324, NONE, NONE, 7,   15,  23,  33,   39,  52,  56,   60,   64,
                              68,  154,  156,  160, 200, 240, 280,  320, 4,   NONE, NONE, NONE};
// Versions 23 and 24: the lobby flag at 7.
constexpr Layout LAYOUT_23 = {328, 7,   NONE, 8,   16,  24,  34,   40,  56,  60,   64,   68,
                              72,  158, 160,  164, 204, 244, 284,  324, 4,   NONE, NONE, NONE};
// Versions 25 to 30: the unspent skill points follow.
constexpr Layout LAYOUT_25 = {332, 7,   NONE, 8,   16,  24,  34,  40,  56,  60,   64,  68,
                              72,  158, 160,  164, 204, 244, 284, 324, 4,   NONE, 328, NONE};
// Versions 31 to 34: two 16-bit flags and the kept word.
constexpr Layout LAYOUT_31 = {336, 7,   NONE, 8,   16,  24,  34,  40,  56,  60,  64,  68,
                              72,  158, 160,  164, 204, 244, 284, 324, 2,   326, 328, 332};
// Version 35 and later: the owner slot at 8 moves the early arrays one on.
constexpr Layout LAYOUT_35 = {336, 7,   8,   9,   17,  25,  35,  41,  56,  60,  64,  68,
                              72,  158, 160, 164, 204, 244, 284, 324, 2,   326, 328, 332};

constexpr const Layout& LayoutForVersion(int32_t version) {
    if (version < 23) return LAYOUT_22;
    if (version < 25) return LAYOUT_23;
    if (version < 31) return LAYOUT_25;
    if (version < 35) return LAYOUT_31;
    return LAYOUT_35;
}
}  // namespace pc

// The monster's record, after the rules actor's part.
namespace monster {
constexpr size_t SIZE = 124;
constexpr size_t RECORD_INDEX = 0;
constexpr size_t BEHAVIOUR_MODE = 2;
constexpr size_t FACTION = 3;
constexpr size_t ENCOUNTER_ID = 4;
constexpr size_t AI_PREFERENCES = 8;
constexpr size_t AI_PREFERENCE_COUNT = 10;
constexpr size_t PATROL_POINT_COUNT = 18;
constexpr size_t PATROL_POINTS = 20;
constexpr size_t PATROL_SLOTS = 8;
constexpr size_t PATROL_INDEX = 116;
constexpr size_t VISIBLE = 117;
constexpr size_t RESTORE_STATE = 120;
}  // namespace monster

// The treasure pile's record; one inventory entry and one equipment record
// per item follow it.
namespace treasure {
constexpr size_t SIZE = 52;
constexpr size_t MARKER = 0;
constexpr size_t LABEL = 4;
constexpr size_t ITEM_COUNT = 8;
constexpr size_t MODEL_INDEX = 12;
constexpr size_t FIRST_VECTOR = 16;
constexpr size_t SECOND_VECTOR = 28;
constexpr size_t POSITION = 40;
}  // namespace treasure

}  // namespace rules_save_layout
