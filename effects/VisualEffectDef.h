#pragma once

#include <cstdint>
#include <memory>

#include "core/math/ColorValue.h"

class CLight;
class CScene;
struct ParticleTemplate;

// One component of a visual effect: one emitter started from a particle
// template, with its timing, its placement on the effect's target and the
// target's figure bones, and an optional coloured light. Times in
// milliseconds. The run-time fields are live only in a running effect's copy
// and 0 in the table.
struct VisualEffectComponent {
    static constexpr int BONE_NAME_SIZE = 16;

    // Clears the light colour.
    VisualEffectComponent();

    // When the component starts, counted from the effect's start.
    float startTime = 0.0f;
    // Run time: the elapsed time at which the emitter arrived at its aim
    // point; 0 until then.
    float arrivalTime = 0.0f;
    // How long the component runs: -1 until the effect stops; 0 the
    // emitter's particle lifetime, filled in when the effect starts.
    float duration = 0.0f;
    // The duration counts from the emitter's arrival at its aim point; an
    // open-ended effect stops running when such a component arrives.
    uint8_t arrivalTimed = 0;
    // AimAt aims the emitter at the aim bone of the figure it is given.
    uint8_t aimAtBone = 0;
    char aimBoneName[BONE_NAME_SIZE] = {};
    // Every frame at the target's position raised by twice its collision
    // radius.
    uint8_t riseAboveTarget = 0;
    // Every frame at the target's position.
    uint8_t followTarget = 0;
    // Every frame at the bone (or the midpoint of the two bones).
    uint8_t followBone = 0;
    // Placed once at the bone (or the midpoint) when the component starts.
    uint8_t startAtBone = 0;
    // Placed once at its own aim point when the component starts.
    uint8_t startAtAimPoint = 0;
    char boneName[BONE_NAME_SIZE] = {};
    // When not empty, placements use the midpoint of the two bones.
    char secondBoneName[BONE_NAME_SIZE] = {};
    // The component carries a light that follows its emitter.
    uint8_t lightFlag = 0;
    // Run time: the light made when the component started, and the scene it
    // was added to with that scene's serial.
    CLight* light = nullptr;
    CScene* lightScene = nullptr;
    uint64_t lightSceneSerial = 0;
    ColorValue lightColour;
    // Colour units per second; 0 fades in at once, and a fade-out of 0 keeps
    // the light lit until the effect is deleted.
    float fadeInRate = 0.0f;
    float fadeOutRate = 0.0f;
    // World units; 0 means 160.
    float lightRange = 0.0f;
    // Run time: set at the effect's start, cleared when the component starts.
    uint8_t pending = 0;
    const ParticleTemplate* particleTemplate = nullptr;
};

// One visual effect, numbered 0 to 307.
struct VisualEffectDef {
    // 0 in every definition.
    int32_t kind = 0;
    // Milliseconds: -1 open-ended (its owner watches arrival); 0 computed at
    // start from the components; above 0 the effect stops itself then unless
    // it is persistent.
    float duration = 0.0f;
    int32_t componentCount = 0;
    // With reserved (a rate) and colour: the lighting request that the spell
    // casting reads.
    uint8_t secondFlag = 0;
    // The effect ignores its duration and the durations of its components
    // that are not arrival-timed; its owner stops it.
    uint8_t persistent = 0;
    float reserved = 0.0f;
    ColorValue colour;
    // componentCount components; null when there are none.
    std::unique_ptr<VisualEffectComponent[]> components;
};

// The effect definitions by id, filled by CVisualEffect::InitVisualEffectData.
inline constexpr int VISUAL_EFFECT_COUNT = 308;
extern VisualEffectDef gVisualEffectTable[VISUAL_EFFECT_COUNT];

// Clears every definition (components freed, every field 0) and builds the
// table from its data. The components point at gParticleTemplates.
void BuildVisualEffectTable();
// Copies a definition with components of its own.
void CopyVisualEffectDef(const VisualEffectDef& source, VisualEffectDef& destination);

// Texture ids of recently started effects, most recent first, -1 in an empty
// place; each listed id holds one texture reference of the cache's own, so
// that the textures of repeated spells stay loaded.
inline constexpr int EFFECT_TEXTURE_CACHE_SIZE = 50;
extern int32_t EffectTextureCache[EFFECT_TEXTURE_CACHE_SIZE];
