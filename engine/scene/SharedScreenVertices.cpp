/*
 * Hands out one static buffer, so a later fill overwrites the earlier.
 */
#include "engine/scene/SharedScreenVertices.h"

ScreenVertex* GetSharedScreenVertices() {
    static ScreenVertex buffer[SHARED_SCREEN_VERTEX_COUNT];
    return buffer;
}
