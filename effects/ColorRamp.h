#pragma once

#include "core/math/ColorValue.h"

// A short static list of up to three colours that templates cycle or pick
// particle colours from. The first value is the number of colours divided by
// 10 (0.2 for two colours, 0.3 for three; 0 for an empty ramp).
struct ColorRamp {
    static constexpr int MAX_COLOURS = 3;

    float countTenths = 0.0f;
    ColorValue colours[MAX_COLOURS];

    // The number of colours, 10 x the first value as a float (the value the
    // ramp arithmetic runs on).
    float Span() const;
    // Colour i, with i clamped to the colours the ramp has (black for an
    // empty ramp), so that a position at the very end of the ramp reads its
    // last colour.
    const ColorValue& At(int i) const;
    // The colour at position x (0 to Span): colour trunc(x) blended toward
    // the next one (the first one after the last) by the fraction of x, each
    // channel clamped to [0, 1].
    ColorValue Blend(float x) const;
};

// The engine's ramps in their fixed order; templates refer to them by number.
// The last three are empty.
inline constexpr int COLOR_RAMP_COUNT = 21;
extern const ColorRamp gColorRamps[COLOR_RAMP_COUNT];
