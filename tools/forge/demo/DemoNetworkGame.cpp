#include "tools/forge/demo/DemoNetworkGame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/fs/FileSystem.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/demo/DemoWorld.h"
#include "tools/forge/level/LevelFiles.h"
#include "tools/forge/level/MarkerRecords.h"
#include "tools/forge/saves/CharacterFileWriter.h"
#include "world/markers/MarkerMapLayout.h"
#include "world/markers/sEncounterRecord.h"

namespace forge {

namespace {

// The figure types of the ready-made party's models.
constexpr int32_t FIGURE_FIGHTER = 40;
constexpr int32_t FIGURE_ROGUE = 41;
constexpr int32_t FIGURE_CASTER = 42;
// The pack's wolves are the ruins' grey wolves, in the demo's wolf figure.
constexpr uint32_t WOLF = DEMO_WOLF_MONSTER;
// How far a wolf notices the party.
constexpr uint16_t WOLF_AWARENESS_FEET = 30;
// Level 45 and the level 39 whose maps it uses.
constexpr const char* NETWORK_LEVEL = "mp_swruins";
constexpr const char* GROUND_LEVEL = "swruins";
// The field's door and chest show in their own colours (an untinted
// white) and from as far as the screen reaches, as the ruins' items do: a
// black tint drew them as black shapes, and a short radius showed them
// only while a member stood near.
constexpr uint32_t UNTINTED = 0xFFFFFFFFu;
constexpr uint32_t SCENERY_RADIUS = 1200;

void ShowItems(LevelFilesDesc& level) {
    namespace layout = marker_map_layout;
    for (sMarkerRecord& marker : level.markers) {
        if (marker.GetType() != MARKER_TYPE_ITEM) continue;
        marker.SetU32(layout::ITEM_TINT, UNTINTED);
        marker.SetU32(layout::MARKER_RADIUS, SCENERY_RADIUS);
    }
}

// Where a carried item goes: worn in the weapon hand or on the body, or
// kept in the pack.
constexpr uint16_t WEAPON_HAND = 0x40;
constexpr uint16_t BODY = 0x04;
constexpr uint16_t PACK = 0;
// Items of the starting table (DemoRosterItems.h).
constexpr uint16_t LEATHER_ARMOUR = 6;
constexpr uint16_t TRAVELLING_CLOAK = 15;
constexpr uint16_t RATIONS = 17;
constexpr uint16_t SHORT_BOW = 19;
constexpr uint16_t BROADSWORD = 27;
constexpr uint16_t SHORT_SWORD = 90;
constexpr uint16_t WALKING_STAFF = 677;
constexpr uint16_t HEALING_DRAUGHT = 774;
constexpr size_t CARRIED = 4;

struct DemoItem {
    uint16_t itemId;
    uint16_t worn;
};

struct DemoCharacter {
    const char* file;
    const char* name;
    int32_t id;
    int32_t figure;
    uint8_t characterClass;
    int32_t hitPoints;
    std::array<uint8_t, 6> abilities;
    std::array<DemoItem, CARRIED> items;
};
// Each carries what its class starts with, its weapon in hand, as its player
// left it after the last game: every item keeps the serial that game gave
// it, and the serials of two characters' items may be alike, since every
// machine numbers its own.
constexpr DemoCharacter CHARACTERS[] = {
    {"tq_0000000101.pc", "Brenna", 200000101, FIGURE_FIGHTER, 0, 20, {16, 12, 15, 10, 11, 9},
     {{{BROADSWORD, WEAPON_HAND}, {LEATHER_ARMOUR, BODY}, {RATIONS, PACK}, {HEALING_DRAUGHT, PACK}}}},
    {"tq_0000000102.pc", "Corvin", 200000102, FIGURE_ROGUE, 5, 12, {11, 17, 12, 13, 10, 12},
     {{{SHORT_SWORD, WEAPON_HAND}, {SHORT_BOW, PACK}, {RATIONS, PACK}, {HEALING_DRAUGHT, PACK}}}},
    {"tq_0000000103.pc", "Dagny", 200000103, FIGURE_CASTER, 3, 9, {9, 13, 12, 17, 12, 11},
     {{{WALKING_STAFF, WEAPON_HAND}, {TRAVELLING_CLOAK, PACK}, {RATIONS, PACK}, {HEALING_DRAUGHT, PACK}}}},
};

bool WriteCharacters(const std::string& folder) {
    for (const DemoCharacter& c : CHARACTERS) {
        CharacterFileSpec spec;
        spec.name = c.name;
        spec.id = c.id;
        spec.figure = c.figure;
        spec.maxHitPoints = c.hitPoints;
        spec.hitPoints = c.hitPoints;
        spec.record.classCount = 1;
        spec.record.classOrder[0] = c.characterClass;
        spec.record.classLevel[c.characterClass] = 2;
        spec.record.abilityScore = c.abilities;
        spec.record.experience = 1000;
        uint16_t serial = 1;
        for (const DemoItem& item : c.items) {
            const bool charged = item.itemId == HEALING_DRAUGHT;
            spec.items.push_back({item.worn != PACK ? uint8_t{1} : uint8_t{0}, item.worn, item.itemId,
                                  charged ? uint16_t{1} : uint16_t{0}, serial++});
        }
        // A character already there has been played: it is the player's.
        if (platform::PathExists(folder + c.file)) continue;
        if (!WriteFile(folder + c.file, CharacterFile(spec))) return false;
    }
    return true;
}

}  // namespace

bool WriteDemoNetworkGame(std::string_view folder) {
    const std::string base = std::string(folder) + "/";
    if (!WriteCharacters(base + "roster/mp/")) return false;
    // The wolves stand by the start, where the party notices them at once.
    LevelFilesDesc level = MakeSmallLevel(NETWORK_LEVEL);
    level.markers.back() = MakeEncounterMarker({130, 130, 0}, 0, 100);
    // A new network game's party arrives at start point 0.
    level.markers.push_back(MakeActorStartMarker({100, 100, 0}, 0, 0));
    sEncounterRecord pack = MakeEncounter("pack", {WOLF, WOLF}, {{230, 150, 0}, {250, 180, 0}}, 10);
    for (uint32_t member = 0; member < 2; ++member) {
        pack.SetU16(sEncounterRecord::MemberOffset(member) + marker_map_layout::MEMBER_AWARENESS, WOLF_AWARENESS_FEET);
    }
    level.encounters = {pack};
    ShowItems(level);
    level.backdropRed = 96;
    level.backdropGreen = 112;
    level.backdropBlue = 80;
    // The network level takes its maps (world map and collision) from the
    // level whose ground it shares.
    LevelFilesDesc ground = level;
    ground.name = GROUND_LEVEL;
    ground.unit = level.unit;
    return WriteLevelFiles(folder, level) && WriteLevelFiles(folder, ground);
}

}  // namespace forge
