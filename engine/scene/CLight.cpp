/*
 * Advances a light over time: a fade up ends in STATE_ON, a fade down ends in STATE_OFF, and only
 * in STATE_ON does flicker drive range and colour. The fade setters choose the state and the
 * starting value; Update then has to be called with the elapsed seconds for anything to move.
 * Range and colour have separate settings but share the one state.
 */
#include "engine/scene/CLight.h"

#include <cmath>

#include "engine/scene/WsdLayout.h"
#include "platform/rand/Random.h"

namespace {

// Scales a draw of 32767 to 1 and one of 0 to 0.
constexpr float RANDOM_SCALE = 1.0f / 32767.0f;

float RandomUnit() {
    return static_cast<float>(platform::Random()) * RANDOM_SCALE;
}

float Clamped(float value) {
    ClampUnit(value);
    return value;
}

}  // namespace

CLight::CLight(int32_t initialState) : state(initialState) {}

uint32_t CLight::GetKind() const {
    return SCENE_NODE_LIGHT;
}

// The sign of rate only picks the direction, so its magnitude is stored. Upward, the light jumps
// to startRange first; a rate of 0 or less leaves the present range and fades it down toward
// startRange, not endRange.
void CLight::SetRangeFade(bool enabled, float startRange, float endRange, float rate) {
    rangeFadeEnabled = enabled;
    rangeFadeStart = startRange;
    rangeFadeEnd = endRange;
    rangeFadeRate = std::fabs(rate);
    if (!enabled) return;
    if (rate > 0.0f) {
        state = STATE_FADING_UP;
        range = startRange;
    } else {
        state = STATE_FADING_DOWN;
    }
}

// Follows the same rule as SetRangeFade. When both fades are enabled, the later call decides the
// direction for both, since they share state.
void CLight::SetColourFade(bool enabled, const ColorValue& startColour, const ColorValue& endColour, float rate) {
    colourFadeEnabled = enabled;
    colourFadeStart = startColour;
    colourFadeEnd = endColour;
    colourFadeRate = std::fabs(rate);
    if (!enabled) return;
    if (rate > 0.0f) {
        state = STATE_FADING_UP;
        colour = startColour;
    } else {
        state = STATE_FADING_DOWN;
    }
}

void CLight::Update(float elapsedSeconds) {
    time += elapsedSeconds;
    if (state == STATE_FADING_UP) {
        UpdateFadingUp(elapsedSeconds);
    } else if (state == STATE_FADING_DOWN) {
        UpdateFadingDown(elapsedSeconds);
    }
    // Tested after the fades, so a light that has just reached STATE_ON flickers in the same call.
    if (state == STATE_ON) UpdateFlicker();
}

void CLight::UpdateFadingUp(float elapsedSeconds) {
    if (rangeFadeEnabled) {
        if (range < rangeFadeEnd) range += elapsedSeconds * rangeFadeRate;
        if (range >= rangeFadeEnd) {
            rangeFadeEnabled = false;
            state = STATE_ON;
        }
    }
    if (colourFadeEnabled) {
        const float step = elapsedSeconds * colourFadeRate;
        // The end colour has to lie within 0..1: a channel clamped at 1 could not reach a higher
        // end, and the fade would not finish.
        if (colour.r < colourFadeEnd.r) colour.r = Clamped(colour.r + step);
        if (colour.g < colourFadeEnd.g) colour.g = Clamped(colour.g + step);
        if (colour.b < colourFadeEnd.b) colour.b = Clamped(colour.b + step);
        if (colour.r >= colourFadeEnd.r && colour.g >= colourFadeEnd.g && colour.b >= colourFadeEnd.b) {
            colourFadeEnabled = false;
            state = STATE_ON;
        }
    }
}

void CLight::UpdateFadingDown(float elapsedSeconds) {
    if (rangeFadeEnabled) {
        // The >= lets a range equal to the start take one more step, since only a range below it
        // switches the light off.
        if (range >= rangeFadeStart) range -= elapsedSeconds * rangeFadeRate;
        if (range < rangeFadeStart) state = STATE_OFF;
    }
    if (colourFadeEnabled) {
        const float step = elapsedSeconds * colourFadeRate;
        if (colour.r > colourFadeStart.r) colour.r = Clamped(colour.r - step);
        if (colour.g > colourFadeStart.g) colour.g = Clamped(colour.g - step);
        if (colour.b > colourFadeStart.b) colour.b = Clamped(colour.b - step);
        if (colour.r <= colourFadeStart.r && colour.g <= colourFadeStart.g && colour.b <= colourFadeStart.b) {
            state = STATE_OFF;
        }
    }
}

void CLight::UpdateFlicker() {
    if (rangeFlickerMode == FLICKER_RANDOM) {
        range = rangeFlickerMin + (rangeFlickerMax - rangeFlickerMin) * RandomUnit();
    } else if (rangeFlickerMode == FLICKER_SINE) {
        // The sine's -1..1 becomes 0..1: with limits 100 and 200, a sine of 0 gives 150. The
        // frequency counts radians per second.
        range = rangeFlickerMin +
                (rangeFlickerMax - rangeFlickerMin) * (std::sin(rangeFlickerFrequency * time) + 1.0f) * 0.5f;
    }
    if (colourFlickerMode == FLICKER_RANDOM || colourFlickerMode == FLICKER_SINE) {
        // One k serves all three channels, so the colour stays on the line between the two limits.
        const float k = colourFlickerMode == FLICKER_RANDOM
                            ? RandomUnit()
                            : (std::sin(colourFlickerFrequency * time) + 1.0f) * 0.5f;
        colour.a = 0.0f;
        colour.r = Clamped(colourFlickerMin.r + (colourFlickerMax.r - colourFlickerMin.r) * k);
        colour.g = Clamped(colourFlickerMin.g + (colourFlickerMax.g - colourFlickerMin.g) * k);
        colour.b = Clamped(colourFlickerMin.b + (colourFlickerMax.b - colourFlickerMin.b) * k);
    }
}
