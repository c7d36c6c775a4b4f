/*
 * Converts between float colours and packed 32-bit ARGB words, with setters that clamp what they
 * store. Packing truncates, so a trip through a word can lower a channel: 0.5 becomes 127, which
 * unpacks to about 0.498.
 */
#include "core/math/ColorValue.h"

namespace {

// One channel of a packed word. The comparisons are written so that NaN
// lands on 0: a float outside the range of the integer type must never reach
// the conversion.
uint32_t PackChannel(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 1.0f) return 255;
    return static_cast<uint32_t>(value * 255.0f);
}

}  // namespace

void ClampUnit(float& value) {
    if (value < 0.0f) {
        value = 0.0f;
    } else if (value > 1.0f) {
        value = 1.0f;
    }
}

void ColorValue::SetA(float value) {
    a = value;
    ClampUnit(a);
}

void ColorValue::SetR(float value) {
    r = value;
    ClampUnit(r);
}

void ColorValue::SetG(float value) {
    g = value;
    ClampUnit(g);
}

void ColorValue::SetB(float value) {
    b = value;
    ClampUnit(b);
}

void ColorValue::Set(float alpha, float red, float green, float blue) {
    SetA(alpha);
    SetR(red);
    SetG(green);
    SetB(blue);
}

void ColorFromARGB(ColorValue& out, uint32_t argb) {
    // The word 0x80FF0000 unpacks to alpha of about 0.502, red 1, and green and blue 0.
    constexpr float BYTE_TO_UNIT = 0.003921569f;
    out.a = static_cast<float>((argb >> 24) & 0xFF) * BYTE_TO_UNIT;
    out.r = static_cast<float>((argb >> 16) & 0xFF) * BYTE_TO_UNIT;
    out.g = static_cast<float>((argb >> 8) & 0xFF) * BYTE_TO_UNIT;
    out.b = static_cast<float>(argb & 0xFF) * BYTE_TO_UNIT;
    ClampUnit(out.a);
    ClampUnit(out.r);
    ClampUnit(out.g);
    ClampUnit(out.b);
}

uint32_t ColorToARGB(float alpha, float red, float green, float blue) {
    // Each packed channel is unsigned and at most 255, so the shifted bytes cannot overlap: (1,
    // 0.5, 0, 0) gives 0xFF7F0000.
    return PackChannel(alpha) << 24 | PackChannel(red) << 16 | PackChannel(green) << 8 | PackChannel(blue);
}

uint32_t ColorToARGB(const ColorValue& colour) { return ColorToARGB(colour.a, colour.r, colour.g, colour.b); }
