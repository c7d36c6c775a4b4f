#pragma once

#include <cstdint>

#include "core/math/ColorValue.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

struct ColorRamp;
struct ParticleFrameList;
struct RingDashPattern;

// What an emitter does with its particles: the spawn set-up, the particle
// update and the emitter's own motion.
enum EmitterType : int32_t {
    EMITTER_SPRAY = 0,
    EMITTER_FOUNTAIN = 1,
    EMITTER_JET = 2,
    EMITTER_SHELL = 3,
    EMITTER_VORTEX = 4,
    EMITTER_INERT = 5,
    EMITTER_STREAK = 6,
    EMITTER_RING = 7,
    EMITTER_SPINNER = 8,
    EMITTER_ORBIT = 9,
    EMITTER_BOLT = 10,
    EMITTER_PLAIN = 11,
    EMITTER_RIBBON = 12,
};

// How a particle is drawn.
enum RenderKind : int32_t {
    RENDER_SPRITE = 0,
    RENDER_POINT = 1,
    RENDER_MESH = 2,
    RENDER_LINE = 3,
    RENDER_BEAM = 4,
    RENDER_RING = 5,
    RENDER_SPIRAL = 6,
    RENDER_TRAIL = 7,
    RENDER_BOLT = 8,
    RENDER_DISC = 9,
    RENDER_RIBBON = 10,
};

// Bits of ParticleTemplate::Flags.
enum ParticleFlag : uint32_t {
    // Drawn with the template's red, green and blue; the particle's colour
    // gives only the alpha.
    EMF_EMITTER_RGB = 0x1,
    // A new particle takes one ramp colour at random.
    EMF_RAMP_PICK = 0x2,
    // A new particle takes a random blend of two neighbouring ramp colours.
    EMF_RAMP_BLEND = 0x4,
    // Ring and disc: outer edge transparent; bolt: last point transparent.
    EMF_FADE_TIP = 0x8,
    // Bolt: first point transparent.
    EMF_FADE_ROOT = 0x10,
    // The particle's texture is read from the template every step.
    EMF_TEXTURE_FOLLOWS = 0x20,
    // The particle's texture follows the frame list.
    EMF_FRAME_ANIM = 0x80,
    // The colour cycles through the ramp over RampPeriod.
    EMF_RAMP_CYCLE = 0x100,
    // Spray: start on a horizontal disc at a random angle; streak: start and
    // end on rings.
    EMF_DISC = 0x200,
    // Spray: the disc angle is the emitter's age.
    EMF_DISC_SWEEP = 0x400,
    // Particles start steady at MaxAlpha.
    EMF_NO_FADE_IN = 0x800,
    // Spray: velocity aimed at Direction within a cone.
    EMF_AIMED = 0x1000,
    // Orbit: the orbit centre follows the emitter.
    EMF_ORBIT_FOLLOW = 0x2000,
    // Particles closer than 20 to each other brighten.
    EMF_PROXIMITY_GLOW = 0x4000,
    // Ramp colours and phases apply to every member of a chain.
    EMF_CHAIN_COLORS = 0x8000,
    // Mesh scale pulses with the particle's age.
    EMF_MESH_PULSE = 0x80000,
    // Disc: centre black instead of white.
    EMF_DISC_DARK_CENTRE = 0x100000,
    // Bolt: the end point is moved onto the camera plane every step.
    EMF_BOLT_TO_VIEW = 0x200000,
    // Ring: the outer height pulses.
    EMF_RING_PULSE = 0x400000,
    // Mesh particles are drawn with back-face culling.
    EMF_MESH_CULL = 0x2000000,
    // Ribbon: texture runs the other way.
    EMF_RIBBON_UV_REVERSED = 0x4000000,
    // Streak: Direction is used as given instead of Target - Position.
    EMF_GIVEN_DIRECTION = 0x10000000,
    // Alpha forced to FixedAlpha.
    EMF_FIXED_ALPHA = 0x40000000,
};

// The 33 type parameters P0 to P32 of a template: 32-bit slots whose meaning
// depends on the emitter type. A slot holds a float, a whole number or, in
// its low bytes, byte switches, as the type reads it; every slot starts as
// all-zero bits.
class ParticleTypeParams {
public:
    static constexpr int COUNT = 33;

    float F(int slot) const;
    void SetF(int slot, float value);
    int32_t I(int slot) const;
    void SetI(int slot, int32_t value);
    // Byte 0 is the lowest byte of the slot.
    uint8_t B(int slot, int byte) const;
    void SetB(int slot, int byte, uint8_t value);

private:
    uint32_t words_[COUNT] = {};
};

// One kind of emitter, described completely: an emitter copies the whole
// record when it starts and then changes only its own copy. Time in seconds,
// distances in world units (z up), angles in radians, rates per second.
struct ParticleTemplate {
    int32_t EmitterType = EMITTER_SPRAY;
    // Particle records the emitter works through, in groups of ChainLength.
    int32_t MaxParticles = 0;
    // Particles per second; 0 cannot start.
    float EmissionRate = 0.0f;
    // Particles per chain: 1 for single particles.
    int32_t ChainLength = 1;
    uint32_t Flags = 0;
    const struct ColorRamp* ColorRamp = nullptr;
    // Ramp phase of a new particle that takes no random ramp colour.
    float RampPhaseStart = 0.0f;
    // Seconds for one pass through the ramp.
    float RampPeriod = 0.0f;
    // With EMF_CHAIN_COLORS: spread of the chain members' ramp phases, as a
    // fraction of the period over the chain.
    float ChainPhaseSpread = 0.0f;
    const struct ParticleFrameList* FrameList = nullptr;
    // Seconds for one pass through the frame list.
    float FrameListPeriod = 0.0f;
    // Mesh particles: growth of the x, y, z scale per second of age.
    Vector3 MeshGrowth;
    Vector3 Position;
    // SetPosition places the emitter at origin + PositionOffset.
    Vector3 PositionOffset;
    // Base velocity, aim point, direction or second point, by type.
    Vector3 Direction;
    // Rows right, side, direction and (0, 0, 0, 1), built by SetDirection;
    // turns fountain velocities and ring vertices with UseOrientation.
    Matrix4 Orientation;
    // Particle acceleration; the streak reads it as drift amplitudes.
    Vector3 Acceleration;
    // Multiplier of spawn velocities and of the shell's angular speeds.
    float Speed = 0.0f;
    // Particles live until the emitter stops instead of for Lifetime.
    uint8_t LiveWhileEmitting = 0;
    // Particle age at which fading out begins.
    float Lifetime = 0.0f;
    // Spray, fountain, jet: a particle this far from the emitter fades out.
    float MaxDistance = 0.0f;
    // Ring: fades out once its outer height reaches this (0 = never).
    float RingHeightLimit = 0.0f;
    float StartSize = 0.0f;
    float GrowRate = 0.0f;
    // 0 = no upper limit.
    float MaxSize = 0.0f;
    float ShrinkRate = 0.0f;
    float MinSize = 0.0f;
    // Shell and vortex: start sizes are random in [StartSize, StartSizeMax].
    float StartSizeMax = 0.0f;
    // Direction of the size pulse, shared by all particles of the emitter.
    uint8_t PulseGrowing = 0;
    float SpinRate = 0.0f;
    uint8_t RandomRotation = 0;
    ColorValue Color;
    // Index into gParticleTextures (0 = no texture).
    int32_t Texture = 0;
    int32_t RenderKind = RENDER_SPRITE;
    // Mesh particles: index into gParticleMeshes.
    int32_t MeshIndex = 0;
    float FadeInRate = 1.0f;
    float FadeOutRate = 0.0f;
    // Alpha at which fading in ends.
    float MaxAlpha = 0.0f;
    // Drawn with destination blend ONE.
    uint8_t Additive = 0;
    uint8_t NoDepthTest = 0;
    // Sprites: drawn as 2 to 9 copies stepped back along the velocity.
    uint8_t MotionBlur = 0;
    // The emitter flies from StartPoint toward Target.
    uint8_t Moving = 0;
    Vector3 StartPoint;
    float FlightSpeed = 0.0f;
    // Flight target, bolt end, homing target.
    Vector3 Target;
    Vector3 Velocity;
    // Particles fly to Target and die on arrival.
    uint8_t HomingParticles = 0;
    // Set when the flight or a homing particle reaches Target.
    uint8_t Arrived = 0;
    float HomingStartSpeed = 0.0f;
    float HomingAcceleration = 0.0f;
    uint8_t UseOrientation = 0;
    // The starting visual effect grows the emitter with its level.
    uint8_t LevelScaled = 0;
    // The frame list plays once up to FrameTailFirst, then loops
    // FrameTailFirst to FrameTailLast.
    uint8_t FrameTailLoop = 0;
    float FrameTailPeriod = 0.0f;
    int32_t FrameTailFirst = 0;
    int32_t FrameTailLast = 0;
    // The starting visual effect fits the emitter to its figure's size.
    uint8_t FitToFigure = 0;
    float FitReferenceSize = 0.0f;
    // Mesh particles: a non-zero value replaces the computed scale.
    float MeshUniformScale = 0.0f;
    // Fitting also scales the height of PositionOffset.
    uint8_t FitOffsetHeight = 0;
    // A new particle is put on the ground height under it.
    uint8_t SnapToGround = 0;
    float GroundOffset = 0.0f;
    // With EMF_FIXED_ALPHA the particle's alpha is always this.
    float FixedAlpha = 0.0f;
    ParticleTypeParams TypeParams;
    // Ring: the dash pattern that breaks the band into runs, or none. It
    // stands beside the type parameters because a pointer does not fit a
    // 32-bit slot.
    const RingDashPattern* DashPattern = nullptr;
};

// A ring's dash pattern: counts[0] is the number of segments around the
// ring; each following count is the length of a drawn run, which is followed
// by a gap of one segment; a count of 0 (or the end of the array) ends it.
struct RingDashPattern {
    static constexpr int MAX_COUNTS = 16;
    int32_t counts[MAX_COUNTS] = {};
};
