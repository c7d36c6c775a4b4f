// The particle pass of the renderer at its full draw list: 10,000 listed
// alpha-blended sprites (40 emitters of 250) sorted far to near and drawn
// into an 800 x 600 frame, beside the reference frame of the CPU device.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "effects/CParticleSystem.h"
#include "effects/ParticleEngine.h"
#include "engine/display/CD3DRenderer.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/Surface.h"
#include "platform/rand/Random.h"

namespace {

using namespace platform::gfx;

constexpr int EMITTERS = 40;
constexpr int PARTICLES_PER_EMITTER = 250;

// The constructor builds the whole scene once, and Frame then draws that same scene as often as it
// is called. The surfaces are raw pointers, so the destructor has to release them by hand, while
// the device, renderer and emitters are owned through unique_ptr.
struct ParticleFrame {
    DrawSystem system{nullptr};
    Surface* target = nullptr;
    Surface* depth = nullptr;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<CD3DRenderer> renderer;
    std::vector<std::unique_ptr<CParticleSystem>> emitters;

    ParticleFrame() {
        SurfaceDesc desc;
        desc.fields = DESC_CAPS | DESC_WIDTH | DESC_HEIGHT | DESC_PIXEL_FORMAT;
        desc.caps = CAPS_OFFSCREEN_PLAIN | CAPS_3D_DEVICE;
        desc.width = 800;
        desc.height = 600;
        desc.format = FormatOfLayout(PixelLayout::Rgb565);
        system.CreateSurface(desc, target);
        // The descriptor is reused, so the depth surface takes the target's 800 x 600 size and
        // only caps and format change.
        desc.caps = CAPS_DEPTH_BUFFER;
        desc.format = FormatOfLayout(PixelLayout::Depth16);
        system.CreateSurface(desc, depth);
        target->AddAttachedSurface(depth);
        system.CreateDevice(system.Devices(0)[0].id, target, device);
        renderer = std::make_unique<CD3DRenderer>(device.get(), 800, 600);
        InitParticleEngine(PARTICLE_EMITTER_CAPACITY, PARTICLE_DRAW_CAPACITY);
        // A fixed seed gives the same sprite positions on each run, so timings can be compared.
        platform::SeedRandom(7);

        // Sprites 16 pixels wide at depth 0.5, spread over the frame through
        // identity view and projection matrices.
        ParticleTemplate t;
        t.EmitterType = EMITTER_INERT;
        t.MaxParticles = PARTICLES_PER_EMITTER;
        t.EmissionRate = PARTICLES_PER_EMITTER;
        t.Flags = EMF_NO_FADE_IN;
        t.MaxAlpha = 0.6f;
        t.StartSize = 0.02f;
        ColorFromARGB(t.Color, 0xFFFFC080u);
        for (int e = 0; e < EMITTERS; ++e) {
            auto emitter = std::make_unique<CParticleSystem>();
            // Even emitters get 0 and odd ones 1, which makes 20 of each kind and has the pass
            // handle both in one draw list.
            t.Additive = static_cast<uint8_t>(e % 2);
            emitter->Start(t);
            emitter->Update(1.0f);
            for (int i = 0; i < PARTICLES_PER_EMITTER; ++i) {
                // A draw of 0 gives -0.9 and one of 32767 gives 0.9, so sprite centres stay inside
                // the -1 to 1 range of the view.
                const float x = static_cast<float>(platform::Random()) / 32767.0f * 1.8f - 0.9f;
                const float y = static_cast<float>(platform::Random()) / 32767.0f * 1.8f - 0.9f;
                emitter->Particles[i].Pos.Set(x, y, 0.5f);
            }
            emitters.push_back(std::move(emitter));
        }
    }

    // Teardown runs against the order of construction: emitters before the particle engine, the
    // renderer before the device it was given, and the device before the surfaces it draws into.
    ~ParticleFrame() {
        emitters.clear();
        ShutdownParticleEngine();
        renderer.reset();
        device.reset();
        depth->Release();
        target->Release();
    }

    void Frame() {
        // A step of zero time keeps the cost of the emitter update in the measured frame without
        // moving the scene on between iterations.
        for (const std::unique_ptr<CParticleSystem>& emitter : emitters) emitter->Update(0.0f);
        device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_DEPTH, 0, 1.0f);
        device->BeginScene();
        renderer->DrawParticles();
        device->EndScene();
        // Reading the target waits for the triangles still queued.
        benchmark::DoNotOptimize(target->Row(0));
    }
};

void BM_ParticlePassFullDrawList(benchmark::State& state) {
    ParticleFrame frame;
    for (auto _ : state) frame.Frame();
    // kIsRate divides the iteration count by the elapsed seconds: 250 frames in 5 seconds are
    // reported as 50.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["particles"] = static_cast<double>(EMITTERS * PARTICLES_PER_EMITTER);
}
// Wall-clock time includes the wait for queued triangles, which the CPU time of this thread could
// leave out.
BENCHMARK(BM_ParticlePassFullDrawList)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
