#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rules/MonsterTableLayout.h"

class ByteReader;

// One natural attack of a monster kind.
struct sNaturalAttack {
    // 0 natural melee, 1 natural ranged, 2 with a carried weapon.
    uint8_t kind = 0;
    // Rounds the attack needs before it may be used again.
    uint8_t recharge = 0;
    // Reach or range in feet.
    uint16_t reach = 0;
    // The attack that follows this one in the same action.
    uint8_t nextAttack = 0;
    uint8_t damageDieSides = 0;
    uint8_t damageDiceCount = 0;
    uint8_t damageBonus = 0;
};

// One kind of monster of the monster database. Distances are in feet.
struct sMonsterRecord {
    static constexpr int POWER_SLOTS = monster_table_layout::POWER_SLOTS;
    static constexpr int SPELL_SLOTS = monster_table_layout::SPELL_SLOTS;
    static constexpr int CLASS_SLOTS = monster_table_layout::CLASS_SLOTS;
    static constexpr int ANIMATION_STATES = monster_table_layout::ANIMATION_STATES;
    // Attacks a monster tracks; a record may list more, which count as none.
    static constexpr int MAX_NATURAL_ATTACKS = 10;
    // An animation variant that keeps the state's default clip.
    static constexpr int8_t DEFAULT_ANIMATION = -2;

    // Line of the monster names holding its name.
    uint32_t nameLine = 0;
    // Figure type of its model, and the skin variant (0 the default).
    uint32_t figureType = 0;
    uint32_t textureVariant = 0;
    // Size category 0-8.
    uint8_t sizeCategory = 0;
    // The creature-type mask, low and high word (bits 1-3 of the high word
    // come from the alignment).
    uint32_t typeMaskLow = 0;
    uint32_t typeMaskHigh = 0;
    uint32_t experienceValue = 0;
    // Hit dice: sides, number (also the monster's level) and the bonus added
    // to their roll.
    uint8_t hitDieSides = 0;
    uint8_t hitDice = 0;
    int8_t hitPointBonus = 0;
    int8_t initiative = 0;
    int16_t speed = 0;
    uint8_t armorClass = 0;
    // Attack bonus of the first attack, melee and otherwise.
    int8_t meleeAttackBonus = 0;
    int8_t rangedAttackBonus = 0;
    // Natural attacks that follow the record in the file.
    uint8_t naturalAttackCount = 0;
    uint8_t damageThreshold = 0;
    // Special-quality bits, paired with bits of a spell's descriptor or an
    // attacker's type mask (immunities and save bonuses).
    uint32_t qualityMask = 0;
    int8_t qualitySaveBonus[monster_table_layout::QUALITY_BITS] = {};
    int8_t spellResistance = 0;
    // 0-8.
    uint8_t alignment = 0;
    // Fortitude, reflex and will.
    int8_t saveBase[monster_table_layout::SAVE_KINDS] = {};
    uint8_t abilityScore[monster_table_layout::ABILITIES] = {};
    // Label of the monster's treasure-table entry.
    uint16_t treasureLabel = 0;
    // Rows of the powers table (-1 empty) and the rounds each needs to
    // recharge.
    int8_t powers[POWER_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t powerRecharge[POWER_SLOTS] = {};
    // Spell numbers, -1 empty.
    int16_t arcaneSpells[SPELL_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int16_t divineSpells[SPELL_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // AI tuning bytes copied into encounter members.
    uint8_t aiPreferences[monster_table_layout::AI_PREFERENCE_COUNT] = {};
    // Up to two character classes (-1 none) and the levels in them.
    int8_t classId[CLASS_SLOTS] = {-1, -1};
    int8_t classLevel[CLASS_SLOTS] = {};
    uint32_t featMask = 0;
    // Values of skills 0-5, stored doubled.
    int8_t skillValue[monster_table_layout::SKILLS] = {};
    // Clip variant per animation state 0-8; DEFAULT_ANIMATION keeps the
    // state's own.
    int8_t animationVariant[ANIMATION_STATES] = {-2, -2, -2, -2, -2, -2, -2, -2, -2};
    // The number by which encounters and other data name the monster.
    uint32_t monsterId = 0;

    // The natural attacks the monster uses: the record's count, at most 10.
    int32_t GetUsableAttackCount() const;
};

// Reads one stored record field by field; false (the reader's sticky
// failure) when the bytes run out.
bool ReadMonsterRecord(ByteReader& reader, sMonsterRecord& record);
bool ReadNaturalAttack(ByteReader& reader, sNaturalAttack& attack);

// The monster database every world reads: installed once by the world's
// set-up when it has loaded it, released with it. attacks holds one list per
// record (empty for a monster without natural attacks).
void InstallMonsterTables(std::vector<sMonsterRecord> records, std::vector<std::vector<sNaturalAttack>> attacks,
                          std::vector<std::string> names);
void ReleaseMonsterTables();
bool AreMonsterTablesLoaded();

// Records by index; null outside the table.
const sMonsterRecord* GetMonsterRecord(int32_t index);
int32_t GetMonsterCount();
// The natural attacks of a record; empty outside the table.
std::span<const sNaturalAttack> GetNaturalAttacks(int32_t index);
// The index of the first record with the monster id, -1 when none.
int32_t FindMonsterIndexById(uint32_t monsterId);
// A line of the monster names; "" outside the names.
const char* GetMonsterName(uint32_t line);
