#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The player's settings as the settings file "options.prf" holds them: one
// 28-byte little-endian record, no header.
struct OptionsRecord {
    static constexpr size_t SIZE = 28;
    static constexpr int32_t MAX_DETAIL = 2;
    static constexpr int32_t MAX_VOLUME = 9;
    static constexpr int32_t MIN_MOUSE_SPEED = 1;
    static constexpr int32_t MAX_MOUSE_SPEED = 9;
    static constexpr float MAX_COMBAT_SPEED = 8.0f;

    int32_t figureDetail = 1;   // 0 low, 1 medium, 2 high
    int32_t shadowDetail = 2;   // 0 low, 1 medium, 2 high
    uint8_t voice = 1;          // 0 off, else on
    int32_t soundVolume = 7;    // 0-9
    int32_t musicVolume = 7;    // 0-9
    int32_t mouseSpeed = 4;     // 1-9
    float combatSpeed = 5.0f;   // 0.0-8.0
};

// Reads the record from the file's first 28 bytes; false (the record
// untouched) when fewer are given. A field outside its range (a damaged
// file) is brought to the nearest value of the range, a combat speed that
// is not a number to 5.0, with one log line each.
bool ReadOptionsRecord(std::span<const uint8_t> bytes, OptionsRecord& record);
// The record's 28 bytes (the padding after the voice flag is zero).
std::vector<uint8_t> WriteOptionsRecord(const OptionsRecord& record);

// The level (0-127) of a volume channel for a volume step (0-9) of the
// record: the steps spread over the whole range, so step 9 is 127 at
// start-up and after the settings screen alike. Steps outside 0-9 give the
// nearest end.
int32_t VolumeLevelOfStep(int32_t step);
// The step (0-9) nearest a channel level; VolumeStepOfLevel of
// VolumeLevelOfStep(s) is s.
int32_t VolumeStepOfLevel(int32_t level);
