#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/forge/saves/RulesSaveWriter.h"

// Character files as the game's roster saves them and as the machines of a
// network game send them for the lobby's slots: the kind word, the thing's
// record, the rules actor's part with its items and game effects, and the
// character record, in the current save layout.
namespace forge {

struct CharacterFileItem {
    uint8_t equipped = 0;
    uint16_t slotMask = 0;
    uint16_t itemId = 0;
    uint16_t charges = 0;
    uint16_t serial = 0;
};

struct CharacterFileEffect {
    int16_t type = 0;
    int32_t duration = 0;
};

struct CharacterFileSpec {
    // The thing kind word (2 for a player character).
    uint32_t kind = 2;
    std::string name = "Saved hero";
    int32_t id = 200000001;
    // The figure type of the character's model.
    int32_t figure = 22;
    int32_t maxHitPoints = 12;
    int32_t hitPoints = 12;
    std::vector<CharacterFileItem> items;
    std::vector<CharacterFileEffect> effects;
    CharacterSaveRecord record;
};

std::vector<uint8_t> CharacterFile(const CharacterFileSpec& spec);

}  // namespace forge
