/*
 * Holds the fixed colour ramps and turns a position along a ramp into a blended colour; Blend
 * reads its two neighbouring colours through At, and both take the ramp's length from Span.
 */
#include "effects/ColorRamp.h"

namespace {

// The third colour stays at its default and is not reached, because a count of 0.2 limits At to
// two.
constexpr ColorRamp Two(ColorValue first, ColorValue second) { return ColorRamp{0.2f, {first, second, {}}}; }

constexpr ColorValue BLACK{};

}  // namespace

// Colours as alpha, red, green, blue.
const ColorRamp gColorRamps[COLOR_RAMP_COUNT] = {
    Two({1, 1, 1, 0.2f}, {1, 0.8f, 0.8f, 0.8f}),
    ColorRamp{0.3f, {{1, 1, 0, 0}, {1, 0, 1, 0}, {1, 0, 0, 1}}},
    Two({1, 1, 1, 1}, {1, 0.4f, 0.4f, 0.4f}),
    Two({1, 0, 1, 0}, {1, 0, 0, 1}),
    Two({1, 1, 0, 0}, {1, 1, 1, 0}),
    Two({1, 1, 0, 0}, {1, 1, 0, 1}),
    Two({1, 1, 1, 1}, {1, 0, 0, 1}),
    Two({1, 1, 0, 0}, {0.2f, 0, 0, 1}),
    Two({1, 1, 0, 0}, {0.2f, 1, 0, 0}),
    Two({1, 0, 1, 0}, {0.2f, 0, 1, 0}),
    Two({1, 0, 0, 1}, {0.4f, 0, 0, 1}),
    Two({1, 1, 1, 1}, {0, 1, 1, 1}),
    Two({1, 0.45f, 0.353f, 0.247f}, {1, 0.8f, 0.8f, 0.8f}),
    Two({1, 1, 1, 0}, {1, 1, 0.5f, 0}),
    Two({1, 1, 0.5f, 0}, {1, 1, 0, 0}),
    Two({1, 1, 1, 1}, {1, 1, 0, 0}),
    Two({1, 1, 0.5059f, 0.2f}, {1, 1, 0, 0.251f}),
    Two({1, 0.6f, 0.6f, 0.6f}, {1, 1, 0.5059f, 0.2f}),
    ColorRamp{},
    ColorRamp{},
    ColorRamp{},
};

// In float arithmetic 0.2 x 10 rounds to 2 and 0.3 x 10 to 3, so truncating the result in At gives
// the full count.
float ColorRamp::Span() const { return countTenths * 10.0f; }

const ColorValue& ColorRamp::At(int i) const {
    int count = static_cast<int>(Span());
    if (count > MAX_COLOURS) count = MAX_COLOURS;
    // BLACK has static storage, so the returned reference stays valid.
    if (count <= 0) return BLACK;
    if (i < 0) i = 0;
    if (i >= count) i = count - 1;
    return colours[i];
}

ColorValue ColorRamp::Blend(float x) const {
    const float span = Span();
    // Keeps the whole-number conversion below defined.
    if (!(x >= 0.0f)) x = 0.0f;
    if (x > span) x = span;
    const int i = static_cast<int>(x);
    const float f = x - static_cast<float>(i);
    // Past the last colour the blend wraps to the first. With two colours, x = 1.25 gives i = 1, j
    // = 0 and f = 0.25: three quarters of the second colour and one quarter of the first. At x =
    // 2, At clamps i to 1 and f is 0.
    const int j = x + 1.0f < span ? static_cast<int>(x + 1.0f) : 0;
    const ColorValue& from = At(i);
    const ColorValue& to = At(j);
    ColorValue out;
    out.SetA(from.a + (to.a - from.a) * f);
    out.SetR(from.r + (to.r - from.r) * f);
    out.SetG(from.g + (to.g - from.g) * f);
    out.SetB(from.b + (to.b - from.b) * f);
    return out;
}
