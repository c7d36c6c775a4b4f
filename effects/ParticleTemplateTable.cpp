/*
 * Fills the global template table from constant rows, worked through in row order. A row either
 * writes a template from its own fields or copies a template already in the table and then
 * replaces its offset. A copy takes its source as it stands at that moment, so a row must come
 * after the rows it builds on. The table is refilled in place, which keeps pointers to its
 * elements valid.
 */
#include "effects/ParticleTemplateTable.h"

#include "core/math/ColorValue.h"
#include "effects/ColorRamp.h"
#include "effects/ParticleFrameList.h"
#include "effects/detail/ParticleTemplateRow.h"

ParticleTemplate gParticleTemplates[PARTICLE_TEMPLATE_COUNT];

namespace {

bool IsTemplate(int number) { return number >= 0 && number < PARTICLE_TEMPLATE_COUNT; }

// The slots a type reads as whole numbers.
bool IsWholeNumberSlot(int32_t type, int slot) {
    // The rows hold their parameters as floats, but these slots are read through I(), which does
    // not convert. A count of 6 stored with SetF would come back as 1086324736.
    switch (type) {
    case EMITTER_RING: return slot == 1 || slot == 29;
    case EMITTER_VORTEX: return slot == 2;
    case EMITTER_BOLT: return slot == 4 || slot == 6;
    case EMITTER_STREAK: return slot == 8 || slot == 9;
    default: return false;
    }
}

void WriteTypeParams(ParticleTemplate& t, const ParticleTemplateRow& row) {
    for (int slot = 0; slot < ParticleTypeParams::COUNT; ++slot) {
        if (IsWholeNumberSlot(row.type, slot)) {
            t.TypeParams.SetI(slot, static_cast<int32_t>(row.p[slot]));
        } else {
            t.TypeParams.SetF(slot, row.p[slot]);
        }
    }
    // The byte switches go in after the loop, because SetF and SetI write whole slots and would
    // wipe them. SetB replaces just the one byte and leaves the rest of the slot as the loop wrote
    // it.
    if (row.type == EMITTER_FOUNTAIN) t.TypeParams.SetB(0, 0, row.bounce);
    if (row.type == EMITTER_SHELL) {
        t.TypeParams.SetB(3, 0, row.equalRadii);
        t.TypeParams.SetB(3, 1, row.upperHalf);
    }
    if (row.type == EMITTER_VORTEX) t.TypeParams.SetB(15, 0, row.spiral);
}

void Write(ParticleTemplate& t, const ParticleTemplateRow& row) {
    // Starts from the defaults, so that fields no row carries, such as Position, Direction,
    // FixedAlpha and DashPattern, do not keep values from an earlier write to the same number.
    t = ParticleTemplate();
    t.EmitterType = row.type;
    t.MaxParticles = row.maxParticles;
    t.EmissionRate = row.rate;
    t.ChainLength = row.chain;
    t.Flags = row.flags;
    // An index outside the ramp table, such as -1, means no ramp; the particle code tests the
    // pointer before using it.
    t.ColorRamp = row.ramp >= 0 && row.ramp < COLOR_RAMP_COUNT ? &gColorRamps[row.ramp] : nullptr;
    t.RampPeriod = row.rampPeriod;
    t.FrameList = row.frameList >= 0 && row.frameList < PARTICLE_FRAME_LIST_COUNT ? &gParticleFrameLists[row.frameList]
                                                                                 : nullptr;
    t.FrameListPeriod = row.frameListPeriod;
    t.MeshGrowth.Set(row.meshGrowth[0], row.meshGrowth[1], row.meshGrowth[2]);
    t.PositionOffset.Set(row.offset[0], row.offset[1], row.offset[2]);
    t.Acceleration.Set(row.acceleration[0], row.acceleration[1], row.acceleration[2]);
    t.Speed = row.speed;
    t.LiveWhileEmitting = row.liveWhileEmitting;
    t.Lifetime = row.lifetime;
    t.MaxDistance = row.maxDistance;
    t.RingHeightLimit = row.ringHeightLimit;
    t.StartSize = row.startSize;
    t.GrowRate = row.growRate;
    t.MaxSize = row.maxSize;
    t.ShrinkRate = row.shrinkRate;
    t.MinSize = row.minSize;
    t.StartSizeMax = row.startSizeMax;
    t.PulseGrowing = row.pulseGrowing;
    t.SpinRate = row.spinRate;
    t.RandomRotation = row.randomRotation;
    if (row.colour[0] == 1.0f && row.colour[1] == 1.0f && row.colour[2] == 1.0f && row.colour[3] == 1.0f) {
        ColorFromARGB(t.Color, 0xFFFFFFFFu);
    } else {
        t.Color.Set(row.colour[0], row.colour[1], row.colour[2], row.colour[3]);
    }
    t.Texture = row.texture;
    t.RenderKind = row.kind;
    t.MeshIndex = row.mesh;
    t.FadeInRate = row.fadeInRate;
    t.FadeOutRate = row.fadeOutRate;
    t.MaxAlpha = row.maxAlpha;
    t.Additive = row.additive;
    t.NoDepthTest = row.noDepthTest;
    t.MotionBlur = row.motionBlur;
    t.Moving = row.moving;
    t.FlightSpeed = row.flightSpeed;
    t.HomingParticles = row.homing;
    t.HomingStartSpeed = row.homingStartSpeed;
    t.HomingAcceleration = row.homingAcceleration;
    t.UseOrientation = row.useOrientation;
    t.LevelScaled = row.levelScaled;
    t.FrameTailLoop = row.frameTailLoop;
    t.FrameTailPeriod = row.frameTailPeriod;
    t.FrameTailFirst = row.frameTailFirst;
    t.FrameTailLast = row.frameTailLast;
    t.FitToFigure = row.fitToFigure;
    t.FitReferenceSize = row.fitReferenceSize;
    t.FitOffsetHeight = row.fitOffsetHeight;
    t.SnapToGround = row.snapToGround;
    WriteTypeParams(t, row);
}

}  // namespace

void BuildParticleTemplates() {
    // Templates that no row reaches keep an EmissionRate of 0.
    for (ParticleTemplate& t : gParticleTemplates) t = ParticleTemplate();
    for (int i = 0; i < kParticleTemplateRowCount; ++i) {
        const ParticleTemplateRow& row = kParticleTemplateRows[i];
        if (!IsTemplate(row.number)) continue;
        ParticleTemplate& t = gParticleTemplates[row.number];
        switch (row.action) {
        case ParticleTemplateRow::WRITE: Write(t, row); break;
        case ParticleTemplateRow::COPY_WITH_OFFSET:
            if (!IsTemplate(row.copyOf)) break;
            // The source's z offset survives here, since the row replaces just x and y: a source
            // offset of (0, 0, 50) with row values 10 and 20 gives (10, 20, 50).
            t = gParticleTemplates[row.copyOf];
            t.PositionOffset.x = row.offset[0];
            t.PositionOffset.y = row.offset[1];
            break;
        case ParticleTemplateRow::COPY_WITH_OFFSET_OF:
            if (!IsTemplate(row.copyOf) || !IsTemplate(row.offsetOf)) break;
            t = gParticleTemplates[row.copyOf];
            // Takes the whole offset, z included, from a third template, which must already have
            // its final offset at this point.
            t.PositionOffset = gParticleTemplates[row.offsetOf].PositionOffset;
            break;
        }
    }
}
