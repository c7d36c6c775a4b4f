/*
 * Sets up and tears down the storage that running emitters share, and refreshes their view-space
 * data each frame. InitParticleEngine allocates the draw list, its sort buffer and one block of
 * emitter nodes, threads the nodes onto the free list and installs the particle pass last.
 * TransformParticleEngine walks the active list, while RenderParticleEngine uses up the draw list.
 * ShutdownParticleEngine undoes the set-up and also serves as the first step of every new one.
 */
#include "effects/ParticleEngine.h"

#include <new>

#include "core/DebugLog.h"
#include "core/math/Matrix4.h"
#include "effects/CParticleSystem.h"
#include "effects/ParticleTemplateTable.h"
#include "effects/detail/ParticleGeometry.h"
#include "engine/display/ParticlePass.h"

int32_t gParticleDrawCapacity = 0;
std::unique_ptr<ParticleDrawEntry[]> gParticleDrawList;
std::unique_ptr<ParticleDrawEntry[]> gParticleSortScratch;
int32_t gParticleDrawCount = 0;
uint32_t gEmitterSerial = 0;
int32_t gEmitterCapacity = 0;
EmitterNode* gActiveEmitters = nullptr;
EmitterNode* gFreeEmitterNodes = nullptr;
uint8_t gParticleAdditiveSet = 0;
uint8_t gParticleDepthTestOff = 0;

namespace {

// The nodes of both emitter lists live in one block.
std::unique_ptr<EmitterNode[]> gEmitterNodes;
// Becomes true only after the last set-up step that can fail, so an engine left half built by a
// failed allocation still reports false.
bool gStarted = false;
// Neither start nor shutdown touches this, so a source set before InitParticleEngine stays in
// force across restarts.
ParticleGroundHeight gGroundHeight = nullptr;

// The box around the eight corners of a box turned by a row-vector matrix.
void TransformBox(const CBoundingBox& box, const Matrix4& view, CBoundingBox& out) {
    // The result is aligned to the view axes, so it can be larger than the turned box: a cube of
    // half-width 1 turned 45 degrees about z gets half-widths of about 1.414 in x and y.
    Vector3 low;
    Vector3 high;
    for (int i = 0; i < CBoundingBox::CORNER_COUNT; ++i) {
        Vector3 corner;
        view.TransformPoint(corner, box.corners[i].x, box.corners[i].y, box.corners[i].z);
        // Corner 0 seeds both limits, so no starting value of low or high can stretch the box.
        low = i == 0 ? corner : Min(low, corner);
        high = i == 0 ? corner : Max(high, corner);
    }
    out.SetExtents(low.x, low.y, low.z, high.x, high.y, high.z);
}

}  // namespace

bool InitParticleEngine(int32_t emitterCapacity, int32_t drawCapacity) {
    // Comes before the capacity check, so a refused call also ends an engine that was running.
    ShutdownParticleEngine();
    if (emitterCapacity < 1 || drawCapacity < 1) {
        DebugLog("InitParticleEngine: (ERROR) : %d emitters and %d draw entries cannot run.\n", emitterCapacity,
                 drawCapacity);
        return false;
    }
    BuildParticleTemplates();
    gParticleAdditiveSet = 0;
    gParticleDepthTestOff = 0;
    gEmitterSerial = 0;
    gParticleDrawCapacity = drawCapacity;

    // With nothrow a failed allocation gives null instead of an exception. Both buffers have the
    // full capacity because the two sort passes copy the whole list into the scratch buffer and
    // back.
    gParticleDrawList.reset(new (std::nothrow) ParticleDrawEntry[drawCapacity]);
    gParticleSortScratch.reset(new (std::nothrow) ParticleDrawEntry[drawCapacity]);
    if (!gParticleDrawList || !gParticleSortScratch) {
        DebugLog("InitParticleEngine: (ERROR) : no memory for %d draw entries.\n", drawCapacity);
        return false;
    }

    gParticleDrawCount = 0;
    gEmitterCapacity = emitterCapacity;
    gActiveEmitters = nullptr;
    gFreeEmitterNodes = nullptr;
    gEmitterNodes.reset(new (std::nothrow) EmitterNode[emitterCapacity]);
    if (!gEmitterNodes) {
        DebugLog("InitParticleEngine: (ERROR) : no memory for %d emitters.\n", emitterCapacity);
        return false;
    }
    // Each node is pushed at the head, so the list runs backwards through the block: with a
    // capacity of 3 the nodes are taken in the order 2, 1, 0.
    for (int32_t i = 0; i < emitterCapacity; ++i) {
        EmitterNode& node = gEmitterNodes[i];
        node.next = gFreeEmitterNodes;
        if (gFreeEmitterNodes != nullptr) gFreeEmitterNodes->previous = &node;
        gFreeEmitterNodes = &node;
    }

    if (!SetUpParticleDrawing()) return false;
    gStarted = true;
    SetParticlePass(RenderParticleEngine);
    return true;
}

void ShutdownParticleEngine() {
    // Emitters that still run keep their particles; they no longer find a
    // node or a draw entry to give back.
    gActiveEmitters = nullptr;
    gFreeEmitterNodes = nullptr;
    gEmitterNodes.reset();
    gEmitterCapacity = 0;
    gParticleDrawList.reset();
    gParticleSortScratch.reset();
    gParticleDrawCapacity = 0;
    gParticleDrawCount = 0;
    gStarted = false;
    // A different pass installed in the meantime is left in place.
    if (GetParticlePass() == RenderParticleEngine) SetParticlePass(nullptr);
}

bool IsParticleEngineStarted() { return gStarted; }

void TransformParticleEngine(const Matrix4& view) {
    // The walk also ends at the first node that has no emitter.
    for (EmitterNode* node = gActiveEmitters; node != nullptr && node->emitter != nullptr; node = node->next) {
        CParticleSystem& emitter = *node->emitter;
        const Vector3& p = emitter.Template.Position;
        view.TransformPoint(emitter.ViewPosition, p.x, p.y, p.z);
        const float e = emitter.GetExtent();
        // A cube around the world position: position (10, 0, 5) with extent 2 gives (8, -2, 3) to
        // (12, 2, 7). It must be set before TransformBox, which reads its corners.
        emitter.Bounds.SetExtents(p.x - e, p.y - e, p.z - e, p.x + e, p.y + e, p.z + e);
        TransformBox(emitter.Bounds, view, emitter.ViewBounds);
    }
}

void SetParticleGroundHeight(ParticleGroundHeight source) { gGroundHeight = source; }

ParticleGroundHeight GetParticleGroundHeight() { return gGroundHeight; }
