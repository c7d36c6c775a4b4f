#include <cstdint>

#include "effects/CParticleSystem.h"
#include "effects/ParticleEngine.h"
#include "effects/ParticleResource.h"
#include "effects/detail/ParticleGeometry.h"
#include "engine/display/CD3DRenderer.h"
#include "engine/textures/CTextureManager.h"
#include "platform/gfx/RenderDevice.h"

namespace {

namespace gfx = platform::gfx;

// The texture handle set at the start of a pass: one no particle has.
constexpr int32_t NO_TEXTURE_SET = -2;

// One pass of a stable counting sort of the entries by one byte of their
// key, from source into destination.
void SortByByte(const ParticleDrawEntry* source, ParticleDrawEntry* destination, int32_t count, int shift) {
    int32_t offsets[257] = {};
    for (int32_t i = 0; i < count; ++i) ++offsets[((source[i].key >> shift) & 0xFF) + 1];
    for (int value = 1; value < 256; ++value) offsets[value] += offsets[value - 1];
    for (int32_t i = 0; i < count; ++i) destination[offsets[(source[i].key >> shift) & 0xFF]++] = source[i];
}

int32_t TextureHandleOf(int32_t textureIndex) {
    const ParticleResource* record = GetParticleTexture(textureIndex);
    return record != nullptr ? record->handle : -1;
}

}  // namespace

bool RenderParticleEngine(CD3DRenderer& renderer) {
    if (gParticleDrawCount == 0) return true;
    gfx::RenderDevice* device = renderer.GetDevice();
    if (device == nullptr) return false;
    if (device->SignsOnly()) {
        // The list is the drawing pass's to sort, draw and empty: a frame
        // with particles signs as no other frame does, and is drawn.
        static uint64_t signedPasses = 0;
        ++signedPasses;
        device->Sign(&signedPasses, sizeof signedPasses);
        return true;
    }

    // Least-significant byte first, so equal keys keep their listed order;
    // the walk from the end then draws them in the reverse of it.
    SortByByte(gParticleDrawList.get(), gParticleSortScratch.get(), gParticleDrawCount, 0);
    SortByByte(gParticleSortScratch.get(), gParticleDrawList.get(), gParticleDrawCount, 8);

    device->SetRenderState(gfx::RenderState::Cull, gfx::CullMode::None);
    CTextureManager* textures = renderer.GetTextureManager();
    int32_t lastHandle = NO_TEXTURE_SET;
    for (int32_t i = gParticleDrawCount - 1; i >= 0; --i) {
        Particle* particle = gParticleDrawList[i].particle;
        if (particle == nullptr || particle->Emitter == nullptr) continue;
        const ParticleTemplate& t = particle->Emitter->Template;

        if (t.Additive && !gParticleAdditiveSet) {
            device->SetRenderState(gfx::RenderState::DestBlend, gfx::BlendFactor::One);
            gParticleAdditiveSet = 1;
        } else if (!t.Additive && gParticleAdditiveSet) {
            device->SetRenderState(gfx::RenderState::DestBlend, gfx::BlendFactor::InverseSourceAlpha);
            gParticleAdditiveSet = 0;
        }
        if (t.NoDepthTest && !gParticleDepthTestOff) {
            device->SetRenderState(gfx::RenderState::DepthEnable, 0);
            gParticleDepthTestOff = 1;
        } else if (!t.NoDepthTest && gParticleDepthTestOff) {
            device->SetRenderState(gfx::RenderState::DepthEnable, 1);
            gParticleDepthTestOff = 0;
        }

        const int32_t handle = TextureHandleOf(particle->TextureIndex);
        if (handle != lastHandle || handle == -1) {
            gfx::Surface* surface = handle != -1 && textures != nullptr ? textures->getD3DTexture(handle) : nullptr;
            device->SetTexture(0, surface);
            lastHandle = handle;
        }

        ParticleDrawContext context;
        context.renderer = &renderer;
        context.device = device;
        context.colour = PackParticleColour(*particle);
        context.textureHandle = handle;
        if (DrawParticleByKind(context, *particle)) lastHandle = -1;
    }

    device->SetRenderState(gfx::RenderState::Cull, gfx::CullMode::CounterClockwise);
    device->SetRenderState(gfx::RenderState::DestBlend, gfx::BlendFactor::InverseSourceAlpha);
    device->SetRenderState(gfx::RenderState::DepthEnable, 1);
    gParticleAdditiveSet = 0;
    gParticleDepthTestOff = 0;
    gParticleDrawCount = 0;
    return true;
}
