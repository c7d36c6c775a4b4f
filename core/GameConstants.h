#pragma once

#include "core/math/ColorValue.h"
#include "core/math/Vector3.h"

// Numeric constants shared by the whole game, in single precision as the
// game computes with them.
inline constexpr float GAME_PI = 3.1415927f;
inline constexpr float TWO_PI = GAME_PI + GAME_PI;
inline constexpr float DEGREES_TO_RADIANS = GAME_PI * 0.0055555557f;
inline constexpr float RADIANS_TO_DEGREES = 180.0f / GAME_PI;
inline const Vector3 DIRECTION_VECTOR(0.7f, 1.0f, -0.5f);
// Alpha 0, red, green and blue 1.
inline constexpr ColorValue WHITE_COLOR{0.0f, 1.0f, 1.0f, 1.0f};

// Stores the four components into the colour, each clamped to 0..1: a
// negative value or not-a-number becomes 0, a value above 1 becomes 1.
void ClampColor(ColorValue& colour, float r, float g, float b, float a);
