#pragma once

#include <cstdint>

// A float colour: alpha, red, green and blue in that order, each in [0, 1].
// The device takes colours as 32-bit ARGB words with alpha in the top byte.
struct ColorValue {
    float a = 0.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    // Store one channel, clamped to [0, 1] as ClampUnit does.
    void SetA(float value);
    void SetR(float value);
    void SetG(float value);
    void SetB(float value);
    // All four channels through the setters above.
    void Set(float alpha, float red, float green, float blue);
};

// Clamps the value in place: below 0 becomes 0, above 1 becomes 1; anything
// else (NaN included) stays.
void ClampUnit(float& value);

// Unpacks an ARGB word: alpha from bits 24-31, red 16-23, green 8-15, blue
// 0-7, each byte times 1/255, then clamped to [0, 1].
void ColorFromARGB(ColorValue& out, uint32_t argb);

// Packs four components (alpha, red, green, blue) into an ARGB word: each
// times 255, truncated, alpha in bits 24-31 down to blue in bits 0-7. A
// component outside [0, 1] is first clamped into it (NaN counts as 0), so
// each channel stays within its own byte.
uint32_t ColorToARGB(float alpha, float red, float green, float blue);
uint32_t ColorToARGB(const ColorValue& colour);
