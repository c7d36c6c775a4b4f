#pragma once

#include <cstdint>

#include "effects/ParticleTemplate.h"

// One entry of the template table's data: either a template written field by
// field (every field not named keeps the cleared state: ChainLength 1,
// FadeInRate 1.0, everything else 0), or a whole copy of a template written
// before it with a new horizontal offset or the offset of another template.
struct ParticleTemplateRow {
    enum Action : uint8_t {
        WRITE = 0,
        // Copy template copyOf whole, then set the x and y of its offset.
        COPY_WITH_OFFSET = 1,
        // Copy template copyOf whole, then take the offset of template
        // offsetOf.
        COPY_WITH_OFFSET_OF = 2,
    };

    int16_t number = 0;
    Action action = WRITE;
    int16_t copyOf = -1;
    int16_t offsetOf = -1;

    int32_t type = EMITTER_SPRAY;
    int32_t kind = RENDER_SPRITE;
    int32_t maxParticles = 0;
    float rate = 0.0f;
    int32_t chain = 1;
    uint32_t flags = 0;
    // A number of gColorRamps, -1 none.
    int8_t ramp = -1;
    float rampPeriod = 0.0f;
    // A number of gParticleFrameLists, -1 none.
    int8_t frameList = -1;
    float frameListPeriod = 0.0f;
    float meshGrowth[3] = {};
    float offset[3] = {};
    float acceleration[3] = {};
    float speed = 0.0f;
    uint8_t liveWhileEmitting = 0;
    float lifetime = 0.0f;
    float maxDistance = 0.0f;
    float ringHeightLimit = 0.0f;
    float startSize = 0.0f;
    float growRate = 0.0f;
    float maxSize = 0.0f;
    float shrinkRate = 0.0f;
    float minSize = 0.0f;
    float startSizeMax = 0.0f;
    uint8_t pulseGrowing = 0;
    float spinRate = 0.0f;
    uint8_t randomRotation = 0;
    // Alpha, red, green, blue, each stored through the clamping setters.
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t texture = 0;
    int32_t mesh = 0;
    float fadeInRate = 1.0f;
    float fadeOutRate = 0.0f;
    float maxAlpha = 0.0f;
    uint8_t additive = 0;
    uint8_t noDepthTest = 0;
    uint8_t motionBlur = 0;
    uint8_t moving = 0;
    float flightSpeed = 0.0f;
    uint8_t homing = 0;
    float homingStartSpeed = 0.0f;
    float homingAcceleration = 0.0f;
    uint8_t useOrientation = 0;
    uint8_t levelScaled = 0;
    uint8_t frameTailLoop = 0;
    float frameTailPeriod = 0.0f;
    int32_t frameTailFirst = 0;
    int32_t frameTailLast = 0;
    uint8_t fitToFigure = 0;
    float fitReferenceSize = 0.0f;
    uint8_t fitOffsetHeight = 0;
    uint8_t snapToGround = 0;
    // The byte switches of the type parameters: fountain P0 (bounce), shell
    // P3 (equal radii, upper half only), vortex P15 (spiral).
    uint8_t bounce = 0;
    uint8_t equalRadii = 0;
    uint8_t upperHalf = 0;
    uint8_t spiral = 0;
    // P0 to P32 as numbers; the slots a type reads as whole numbers (ring
    // P1, vortex P2, bolt P4 and P6, streak P8 and P9) are stored as such.
    float p[ParticleTypeParams::COUNT] = {};
};

// The rows in the order the table is built, and their number.
extern const ParticleTemplateRow kParticleTemplateRows[];
extern const int kParticleTemplateRowCount;
