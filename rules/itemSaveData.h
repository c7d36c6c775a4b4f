#pragma once

#include <array>
#include <cstdint>

#include "rules/ItemSaveLayout.h"

class ByteReader;
class ByteWriter;

// The save record of an interactive item, field by field. The kind data
// bytes belong to the item's kind, which fills and reads them itself.
struct itemSaveData {
    float position[3] = {0.0f, 0.0f, 0.0f};
    uint32_t modelId = 0;
    uint16_t nameIndex = 0;
    int16_t facing = 0;
    uint8_t alpha = 100;
    uint8_t brightness = 10;
    uint8_t lightingMode = 0;
    uint8_t castsShadow = 0;
    uint32_t tint = 0;
    std::array<char, item_save_layout::TAG_LENGTH> uniqueTag{};
    uint8_t state = 14;
    uint8_t pushable = 0;
    uint8_t breakable = 0;
    int8_t trapIndex = -1;
    uint16_t trapId = 0xFFFF;
    std::array<char, item_save_layout::TAG_LENGTH> dialogueName{};
    uint8_t dialogueTrigger = 0;
    uint8_t interactiveType = 0;
    // Current plus temporary hit points.
    int16_t hitPoints = 0;
    std::array<uint8_t, item_save_layout::KIND_DATA_SIZE> kindData{};
    uint32_t handle = 0;
    uint8_t trapMarker = 0;
    uint8_t trapNoticed = 0;
    uint8_t trapSpent = 0;
    uint8_t changed = 0;
    std::array<int32_t, item_save_layout::TRAP_ATTEMPT_COUNT> trapAttempts{};

    // Reads the 188 bytes of one record; false (the record unchanged) when
    // fewer bytes remain.
    bool Read(ByteReader& reader);
    // Appends the 188 bytes of the record; the reserved bytes are zero.
    void Write(ByteWriter& writer) const;
};
