#pragma once

#include <cstdint>

// One figure view of the character sheet: where the figure is drawn (a
// viewport of the 800 x 600 screen with its clip rectangle and depth
// range), and for a party member shown beside the main figure the member's
// thing id and its invisible hot spot (-1 none).
struct sCharacterView {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    float clipX = -1.0f;
    float clipY = 1.0f;
    float clipWidth = 2.0f;
    float clipHeight = 2.0f;
    float minZ = 0.0f;
    float maxZ = 1.0f;
    int32_t memberId = -1;
    int32_t hotSpotId = -1;
};
