/*
 * Works out the backdrop and figure light colours and writes the figure colour into the scene's
 * key and fill lights. UpdateLighting drives it: lightingMode decides whether the colours follow
 * the clock, fade toward an override, or return from one. SetLightingTarget only records mode,
 * targets and rate, and the next update acts on them. During the return the override colours serve
 * as the running colours, so their meaning depends on the mode.
 */
#include <cmath>

#include "engine/scene/CLight.h"
#include "engine/scene/NodeListElement.h"
#include "world/CLevel.h"
#include "world/CWorld.h"

namespace {

// Plain constant form of a colour, without alpha, used as the blend end points of the day cycle.
struct DayColour {
    float r;
    float g;
    float b;
};

// The day cycle: backdrop and figure light at night, dawn, day and dusk.
constexpr DayColour NIGHT_BACKDROP{0.22f, 0.357f, 0.5f};
constexpr DayColour NIGHT_FIGURE{0.4f, 0.4f, 0.4f};
constexpr DayColour DAWN_BACKDROP{1.0f, 0.91f, 0.439f};
constexpr DayColour DAWN_FIGURE{1.0f, 0.8f, 0.4f};
constexpr DayColour DAY_BACKDROP{1.0f, 1.0f, 1.0f};
constexpr DayColour DAY_FIGURE{1.0f, 1.0f, 1.0f};
constexpr DayColour DUSK_BACKDROP{0.843f, 0.757f, 0.337f};
constexpr DayColour DUSK_FIGURE{0.8f, 0.8f, 0.5f};

// The scene's light kinds of the key and the fill light.
constexpr int32_t KEY_LIGHT_KIND = 2;
constexpr int32_t FILL_LIGHT_KIND = 0;

// t x a + (1 - t) x b into the colour's red, green and blue (clamped); alpha
// stays.
void SetBlend(ColorValue& out, float t, const DayColour& a, const DayColour& b) {
    out.SetR(t * a.r + (1.0f - t) * b.r);
    out.SetG(t * a.g + (1.0f - t) * b.g);
    out.SetB(t * a.b + (1.0f - t) * b.b);
}

// The colour through its packed 8-bit form, as the lights keep it.
ColorValue Packed(const ColorValue& colour) {
    ColorValue out;
    ColorFromARGB(out, ColorToARGB(colour));
    return out;
}

// Nodes that are not lights fail the cast and are passed over. Null means that the scene has no
// light of this kind.
CLight* FirstLightOfKind(const NodeListElement* list, int32_t kind) {
    for (const NodeListElement* element = list; element != nullptr; element = element->next.get()) {
        auto* light = dynamic_cast<CLight*>(element->node.get());
        if (light != nullptr && light->lightType == kind) return light;
    }
    return nullptr;
}

// One component moved by the step toward its target: up while below it
// when brightening, down while above it otherwise; clamped to 0..1.
void FadeComponent(float& value, float target, float step, bool brighten) {
    if (brighten ? value < target : value > target) {
        value += step;
        ClampUnit(value);
    }
}

void FadeToward(ColorValue& colour, const ColorValue& target, float step, bool brighten) {
    FadeComponent(colour.r, target.r, step, brighten);
    FadeComponent(colour.g, target.g, step, brighten);
    FadeComponent(colour.b, target.b, step, brighten);
}

// The return from an override: a colour that has reached the natural one in
// some component takes it whole; otherwise it brightens by the step.
void ReturnToward(ColorValue& colour, const ColorValue& natural, float step) {
    // One component is enough to end the return, which keeps the three from arriving at different
    // times and leaving a tint.
    if (colour.r >= natural.r || colour.g >= natural.g || colour.b >= natural.b) {
        colour = natural;
        return;
    }
    colour.SetR(colour.r + step);
    colour.SetG(colour.g + step);
    colour.SetB(colour.b + step);
}

bool AtOrBelow(const ColorValue& a, const ColorValue& b) { return a.r <= b.r && a.g <= b.g && a.b <= b.b; }

}  // namespace

// A zero override matters only while an override is running, when it starts the return; in the
// other modes it changes just the rate. The sign of the rate gives the direction of an override
// fade: above zero brightens, otherwise components can only go down.
void CWorld::SetLightingTarget(uint8_t override, float rate, const ColorValue& backdrop, const ColorValue& figure) {
    if (override != 0) {
        lightingMode = LIGHTING_OVERRIDE;
        overrideBackdropColour = backdrop;
        overrideFigureColour = figure;
    } else if (lightingMode == LIGHTING_OVERRIDE) {
        lightingMode = LIGHTING_RETURNING;
    }
    fadeRate = rate;
}

// Sets both colours straight from the clock, with no fading, and applies them. The blends meet at
// the hour limits: at 6 both neighbouring branches give pure dawn, at 18 both give pure dusk.
void CWorld::ApplyNaturalLighting(float clock) {
    const CLevel& level = GetLevel();
    // With this flag set, the level's ambient colour serves for both and the clock is ignored.
    if (level.outdoorFlag != 0) {
        backdropLightColour = level.ambientColour;
        figureLightColour = level.ambientColour;
        ApplyLights();
        return;
    }
    const float h = std::fmod(clock, 24.0f);
    ColorValue& a = backdropLightColour;
    ColorValue& b = figureLightColour;
    if (h < 3.0f || h >= 21.0f) {
        SetBlend(a, 1.0f, NIGHT_BACKDROP, NIGHT_BACKDROP);
        SetBlend(b, 1.0f, NIGHT_FIGURE, NIGHT_FIGURE);
    } else if (h < 6.0f) {
        // t falls from 1 to 0 over the three hours: at 4.5 it is 0.5, half night and half dawn.
        const float t = (6.0f - h) / 3.0f;
        SetBlend(a, t, NIGHT_BACKDROP, DAWN_BACKDROP);
        SetBlend(b, t, NIGHT_FIGURE, DAWN_FIGURE);
    } else if (h < 9.0f) {
        const float t = (9.0f - h) / 3.0f;
        // Here the later colour comes first, so its weight is 1 - t. At 7 o'clock t is 2/3, and
        // the backdrop's blue is 1/3 x 1.0 + 2/3 x 0.439, about 0.63.
        SetBlend(a, 1.0f - t, DAY_BACKDROP, DAWN_BACKDROP);
        SetBlend(b, 1.0f - t, DAY_FIGURE, DAWN_FIGURE);
    } else if (h < 15.0f) {
        SetBlend(a, 1.0f, DAY_BACKDROP, DAY_BACKDROP);
        SetBlend(b, 1.0f, DAY_FIGURE, DAY_FIGURE);
    } else if (h < 18.0f) {
        const float t = (18.0f - h) / 3.0f;
        SetBlend(a, 1.0f - t, DUSK_BACKDROP, DAY_BACKDROP);
        SetBlend(b, 1.0f - t, DUSK_FIGURE, DAY_FIGURE);
    } else {
        const float t = (21.0f - h) / 3.0f;
        SetBlend(a, t, DUSK_BACKDROP, NIGHT_BACKDROP);
        SetBlend(b, t, DUSK_FIGURE, NIGHT_FIGURE);
    }
    ApplyLights();
}

// Only the figure colour reaches the lights: the key light gets half of it and the fill light the
// whole. A scene that lacks one of them simply skips it.
void CWorld::ApplyLights() {
    const NodeListElement* lights = GetLightList();
    if (CLight* key = FirstLightOfKind(lights, KEY_LIGHT_KIND)) {
        ColorValue half = figureLightColour;
        half.SetR(half.r * 0.5f);
        half.SetG(half.g * 0.5f);
        half.SetB(half.b * 0.5f);
        key->colour = Packed(half);
    }
    if (CLight* fill = FirstLightOfKind(lights, FILL_LIGHT_KIND)) fill->colour = Packed(figureLightColour);
}

void CWorld::UpdateLighting(float clock, float dt) {
    if (lightingMode == LIGHTING_NATURAL) {
        ApplyNaturalLighting(clock);
        return;
    }
    // The rate is the change per 1000 units of dt: a dt of 50 at rate 0.5 moves each component by
    // 0.025.
    const float step = dt * 0.001f * fadeRate;
    if (lightingMode == LIGHTING_OVERRIDE) {
        const bool brighten = fadeRate > 0.0f;
        // The fade starts from whatever colours the previous update left, so entering an override
        // causes no jump.
        FadeToward(backdropLightColour, overrideBackdropColour, step, brighten);
        FadeToward(figureLightColour, overrideFigureColour, step, brighten);
        ApplyLights();
        return;
    }
    // The natural colours are worked out anew on each update because the clock keeps moving during
    // the return. They sit in the light colours only until the running colours replace them below.
    ApplyNaturalLighting(clock);
    ReturnToward(overrideBackdropColour, backdropLightColour, step);
    ReturnToward(overrideFigureColour, figureLightColour, step);
    // This test must come before the two assignments, which overwrite the natural colours it
    // compares with. Both pairs have to arrive before the mode changes.
    if (AtOrBelow(backdropLightColour, overrideBackdropColour) && AtOrBelow(figureLightColour, overrideFigureColour)) {
        lightingMode = LIGHTING_NATURAL;
    }
    backdropLightColour = overrideBackdropColour;
    figureLightColour = overrideFigureColour;
    // Needed a second time, since ApplyNaturalLighting has already put the natural colour into the
    // lights.
    ApplyLights();
}
