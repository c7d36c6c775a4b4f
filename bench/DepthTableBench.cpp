// The renderer's start-up measurement of its depth conversion table: 65,536
// points drawn on the CPU device and read back from the depth buffer.
#include <benchmark/benchmark.h>

#include "engine/display/CD3DRenderer.h"
#include "tests/support/HeadlessScreen.h"

namespace {

void BM_DepthTableMeasurement(benchmark::State& state) {
    testsupport::HeadlessScreen screen(800, 600);
    for (auto _ : state) {
        CD3DRenderer renderer(screen.device.get(), 800, 600, screen.depth);
        benchmark::DoNotOptimize(renderer.Init());
    }
}
BENCHMARK(BM_DepthTableMeasurement)->Unit(benchmark::kMillisecond);

}  // namespace
