#pragma once

#include <cstdint>

// The model files of the figure ids of scenery and items (66 to 326), for
// the things a level keeps loaded ahead of play, and which of those figures
// animate their textures.

// The model file of a figure id, null when the table has no row for it.
const char* FindThingModelFile(int32_t figure);
// Figures whose models carry a texture animation set (".anm" beside the
// model).
bool HasAnimatedTextures(int32_t figure);
