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

// One kind of monster of the monster database.
struct sMonsterRecord {
    // Line of the monster names holding its name.
    uint32_t nameLine = 0;
    // Figure type of its model, and the skin variant (0 the default).
    uint32_t figureType = 0;
    uint32_t textureVariant = 0;
    // Hit dice: sides, number and the bonus added to their roll.
    uint8_t hitDieSides = 0;
    uint8_t hitDice = 0;
    int8_t hitPointBonus = 0;
    // Natural attacks that follow the record in the file.
    uint8_t naturalAttackCount = 0;
    // Special-quality bits, paired with bits of a spell's descriptor or an
    // attacker's type mask (immunities).
    uint32_t qualityMask = 0;
    // Label of the monster's treasure-table entry.
    uint16_t treasureLabel = 0;
    // AI tuning bytes copied into encounter members.
    uint8_t aiPreferences[monster_table_layout::AI_PREFERENCE_COUNT] = {};
    // The number by which encounters and other data name the monster.
    uint32_t monsterId = 0;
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
