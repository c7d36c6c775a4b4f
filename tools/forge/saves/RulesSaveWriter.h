#pragma once

#include <array>
#include <cstdint>
#include <vector>

class ByteWriter;

// Writers of the rules' sections of a saved game in every layout the game
// reads, for fixtures and fuzz seeds. The thing's own record that leads an
// actor's part is left out: the writers start at the pages record.
namespace forge {

// An actor's rules part of a save of version 34 or later: an empty pages
// record and the rules record (the short form below version 36) with the
// hit points, holding the given numbers of inventory entries and game
// effects, which the caller appends (AppendInventoryEntry,
// AppendEquipmentRecord, AppendGameEffect).
void AppendActorPart(ByteWriter& writer, int32_t version, int32_t maxHitPoints, int32_t hitPoints, uint32_t items,
                     uint8_t effects);
// One inventory entry and the equipment record of its item (the record of
// saves from version 27).
void AppendInventoryEntry(ByteWriter& writer, uint8_t equipped, uint16_t slotMask, uint8_t page);
void AppendEquipmentRecord(ByteWriter& writer, uint16_t itemId, uint16_t charges, uint16_t serial);
// A game effect of the type, the record of saves from version 30.
void AppendGameEffect(ByteWriter& writer, int16_t type, int32_t duration);

// The fields of a player character's record that fixtures set.
struct CharacterSaveRecord {
    uint8_t race = 0;
    uint8_t classCount = 0;
    std::array<uint8_t, 8> classOrder = {50, 50, 50, 50, 50, 50, 50, 50};
    std::array<uint8_t, 8> classLevel{};
    std::array<uint8_t, 6> abilityScore = {10, 10, 10, 10, 10, 10};
    uint32_t featBits = 0;
    uint32_t experience = 0;
    std::vector<uint16_t> knownSpells;
    // Written as the count, whatever the list holds.
    uint16_t knownSpellCount = 0;
    uint8_t fromNonPlayer = 0;
    uint8_t rosterBacked = 1;
    // The flag of a character sent to a network session.
    uint8_t lobbyFlag = 0;
    uint16_t unspentSkillPoints = 0;
};
// The character record in the layout of the save version.
void AppendCharacterRecord(ByteWriter& writer, int32_t version, const CharacterSaveRecord& record);

// The monster's record.
struct MonsterSaveRecord {
    uint16_t recordIndex = 0;
    int8_t behaviourMode = 0;
    int8_t faction = 0;
    int32_t encounterId = -1;
    uint8_t patrolPointCount = 0;
    uint8_t patrolIndex = 0;
    uint8_t visible = 1;
    int32_t restoreState = -1;
};
void AppendMonsterRecord(ByteWriter& writer, const MonsterSaveRecord& record);

// A treasure pile's record; its items' entries and records follow it.
struct TreasureSaveRecord {
    uint32_t marker = 0;
    int32_t label = -1;
    uint32_t itemCount = 0;
    int32_t modelIndex = -1;
    float position[3] = {};
};
void AppendTreasureRecord(ByteWriter& writer, const TreasureSaveRecord& record);

}  // namespace forge
