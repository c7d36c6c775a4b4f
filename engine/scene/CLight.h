#pragma once

#include <cstdint>

#include "core/math/ColorValue.h"
#include "engine/scene/CSceneNode.h"

// A light node. Its position is the translation row of its matrices. Each
// update animates its range and colour: fades toward an end value (state 2)
// or back toward the start (state 3), and while on (state 1) the flicker.
class CLight : public CSceneNode {
public:
    enum State : int32_t { STATE_OFF = 0, STATE_ON = 1, STATE_FADING_UP = 2, STATE_FADING_DOWN = 3 };
    enum Flicker : int32_t { FLICKER_NONE = 0, FLICKER_RANDOM = 1, FLICKER_SINE = 2 };

    explicit CLight(int32_t initialState = STATE_ON);

    uint32_t GetKind() const override;
    // Elapsed time in seconds.
    void Update(float elapsedSeconds) override;

    // Rates are per second; their absolute value is kept. When enabled, a
    // rate above 0 starts fading up from the start value (state 2), any other
    // rate starts fading down (state 3).
    void SetRangeFade(bool enabled, float startRange, float endRange, float rate);
    void SetColourFade(bool enabled, const ColorValue& startColour, const ColorValue& endColour, float rate);

    // 1 point, 2 ambient, 0 directional.
    int32_t lightType = 0;
    int32_t state = STATE_ON;
    float range = 10000.0f;
    float secondParameter = 0.0f;
    uint8_t lightFlag = 0;
    // The light also lights the painted backdrop.
    uint8_t lightsBackdrop = 0;
    ColorValue colour{0.0f, 1.0f, 1.0f, 1.0f};
    float time = 0.0f;

    int32_t rangeFlickerMode = FLICKER_NONE;
    float rangeFlickerMin = 0.0f;
    float rangeFlickerMax = 0.0f;
    float rangeFlickerFrequency = 0.0f;

    int32_t colourFlickerMode = FLICKER_NONE;
    ColorValue colourFlickerMin;
    ColorValue colourFlickerMax;
    float colourFlickerFrequency = 0.0f;

    bool rangeFadeEnabled = false;
    float rangeFadeStart = 0.0f;
    float rangeFadeEnd = 0.0f;
    float rangeFadeRate = 0.0f;

    bool colourFadeEnabled = false;
    ColorValue colourFadeStart;
    ColorValue colourFadeEnd;
    float colourFadeRate = 0.0f;

private:
    void UpdateFadingUp(float elapsedSeconds);
    void UpdateFadingDown(float elapsedSeconds);
    void UpdateFlicker();
};
