/*
 * Builds the effect definitions from two constant tables, one of effects and one of components,
 * where an effect names a run of consecutive component rows. Each definition owns its component
 * array, while the components only point into the particle template table. CopyVisualEffectDef
 * gives a copy its own array, so that changes to the copy's components leave the table alone.
 */
#include "effects/VisualEffectDef.h"

#include <cstring>

#include "effects/ParticleTemplateTable.h"
#include "effects/detail/VisualEffectRow.h"

VisualEffectDef gVisualEffectTable[VISUAL_EFFECT_COUNT];
int32_t EffectTextureCache[EFFECT_TEXTURE_CACHE_SIZE];

namespace {

// The clearing and the size minus one together guarantee a terminating zero: names longer than 15
// characters are cut, and a null source gives an empty name.
void CopyName(char (&destination)[VisualEffectComponent::BONE_NAME_SIZE], const char* source) {
    std::memset(destination, 0, sizeof destination);
    if (source == nullptr) return;
    std::strncpy(destination, source, sizeof destination - 1);
}

void WriteComponent(VisualEffectComponent& c, const VisualEffectComponentRow& row) {
    c.startTime = row.start;
    c.duration = row.duration;
    c.arrivalTimed = (row.placement & PLACE_ARRIVAL_TIMED) != 0;
    c.aimAtBone = (row.placement & PLACE_AIM_AT_BONE) != 0;
    c.startAtBone = (row.placement & PLACE_START_AT_BONE) != 0;
    c.followBone = (row.placement & PLACE_FOLLOW_BONE) != 0;
    c.followTarget = (row.placement & PLACE_FOLLOW_TARGET) != 0;
    c.riseAboveTarget = (row.placement & PLACE_RISE_ABOVE_TARGET) != 0;
    c.startAtAimPoint = (row.placement & PLACE_START_AT_AIM_POINT) != 0;
    CopyName(c.boneName, row.bone);
    CopyName(c.secondBoneName, row.secondBone);
    CopyName(c.aimBoneName, row.aimBone);
    // An unlit row leaves the light fields at the zeros of a fresh component, so c must not have
    // been filled before.
    if (row.lit) {
        c.lightFlag = 1;
        c.lightColour.Set(row.lightColour[0], row.lightColour[1], row.lightColour[2], row.lightColour[3]);
        c.fadeInRate = row.fadeInRate;
        c.fadeOutRate = row.fadeOutRate;
        c.lightRange = row.lightRange;
    }
    if (row.particleTemplate >= 0 && row.particleTemplate < PARTICLE_TEMPLATE_COUNT) {
        // Stores the address of the table entry, not a copy. A number out of range leaves the
        // pointer null.
        c.particleTemplate = &gParticleTemplates[row.particleTemplate];
    }
}

}  // namespace

VisualEffectComponent::VisualEffectComponent() { lightColour.Set(0.0f, 0.0f, 0.0f, 0.0f); }

void BuildVisualEffectTable() {
    for (VisualEffectDef& definition : gVisualEffectTable) definition = VisualEffectDef();
    for (int i = 0; i < kVisualEffectRowCount; ++i) {
        const VisualEffectRow& row = kVisualEffectRows[i];
        // The component run is checked before anything is written, so a rejected row leaves its
        // definition cleared.
        if (row.id < 0 || row.id >= VISUAL_EFFECT_COUNT || row.componentCount < 0 || row.firstComponent < 0 ||
            row.firstComponent + row.componentCount > kVisualEffectComponentRowCount) {
            continue;
        }
        VisualEffectDef& definition = gVisualEffectTable[row.id];
        definition.duration = row.duration;
        definition.componentCount = row.componentCount;
        definition.persistent = row.persistent;
        definition.secondFlag = row.secondFlag;
        if (row.componentCount == 0) continue;
        definition.components = std::make_unique<VisualEffectComponent[]>(row.componentCount);
        for (int k = 0; k < row.componentCount; ++k) {
            definition.components[k] = VisualEffectComponent();
            WriteComponent(definition.components[k], kVisualEffectComponentRows[row.firstComponent + k]);
        }
    }
}

void CopyVisualEffectDef(const VisualEffectDef& source, VisualEffectDef& destination) {
    destination.kind = source.kind;
    destination.duration = source.duration;
    // A count without an array is copied as 0, which keeps the loop below from reading through a
    // null pointer.
    destination.componentCount = source.components ? source.componentCount : 0;
    destination.secondFlag = source.secondFlag;
    destination.persistent = source.persistent;
    destination.reserved = source.reserved;
    destination.colour = source.colour;
    // Source and destination must be different objects, because this frees the destination's
    // components before the source's are read.
    destination.components.reset();
    if (destination.componentCount <= 0) return;
    destination.components = std::make_unique<VisualEffectComponent[]>(destination.componentCount);
    for (int k = 0; k < destination.componentCount; ++k) destination.components[k] = source.components[k];
}
