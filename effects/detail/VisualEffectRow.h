#pragma once

#include <cstdint>

// The data of the effect definition table: one row per effect with
// components, in the order the table is built, and its components in one
// flat list. Light values apply only to lit components.

enum VisualEffectPlacement : uint8_t {
    PLACE_ARRIVAL_TIMED = 0x1,
    PLACE_AIM_AT_BONE = 0x2,
    PLACE_START_AT_BONE = 0x4,
    PLACE_FOLLOW_BONE = 0x8,
    PLACE_FOLLOW_TARGET = 0x10,
    PLACE_RISE_ABOVE_TARGET = 0x20,
    PLACE_START_AT_AIM_POINT = 0x40,
};

struct VisualEffectComponentRow {
    float start = 0.0f;
    float duration = 0.0f;
    int16_t particleTemplate = 0;
    uint8_t placement = 0;
    const char* bone = "";
    const char* secondBone = "";
    const char* aimBone = "";
    uint8_t lit = 0;
    // Alpha, red, green, blue.
    float lightColour[4] = {0.0f, 1.0f, 1.0f, 1.0f};
    float fadeInRate = 1.5f;
    float fadeOutRate = 0.8f;
    float lightRange = 0.0f;
};

struct VisualEffectRow {
    int16_t id = 0;
    float duration = 0.0f;
    uint8_t persistent = 0;
    uint8_t secondFlag = 0;
    // The row's components: this many from this place of the flat list.
    int16_t firstComponent = 0;
    int16_t componentCount = 0;
};

extern const VisualEffectComponentRow kVisualEffectComponentRows[];
extern const int kVisualEffectComponentRowCount;
extern const VisualEffectRow kVisualEffectRows[];
extern const int kVisualEffectRowCount;
