/*
 * Chooses span loops at run time: a set counts as runnable when its lookup yields a loop and, for
 * AVX2, the processor also reports the feature, and FindSpanLoop asks that before handing out a
 * pointer.
 */
#include "platform/gfx/detail/SpanLoops.h"

namespace platform::gfx::detail {

namespace {

bool ProcessorHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    // Static, so the processor is asked once and later calls reuse the answer.
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
#else
    return false;
#endif
}

}  // namespace

bool SpanInstructionsRun(SpanInstructions instructions) {
    switch (instructions) {
    case SpanInstructions::Portable: return true;
    // One filter and blend pair stands for the whole set here.
    case SpanInstructions::Sse2: return Sse2SpanLoop(SpanFilter::None, SpanBlend::Off) != nullptr;
    case SpanInstructions::Avx2: return Avx2SpanLoop(SpanFilter::None, SpanBlend::Off) != nullptr && ProcessorHasAvx2();
    }
    return false;
}

SpanInstructions FastestSpanInstructions() {
    // Widest first, since the first set that runs is returned.
    if (SpanInstructionsRun(SpanInstructions::Avx2)) return SpanInstructions::Avx2;
    if (SpanInstructionsRun(SpanInstructions::Sse2)) return SpanInstructions::Sse2;
    return SpanInstructions::Portable;
}

SpanLoop FindSpanLoop(SpanInstructions instructions, SpanFilter filter, SpanBlend blend) {
    if (!SpanInstructionsRun(instructions)) return nullptr;
    switch (instructions) {
    case SpanInstructions::Portable: return PortableSpanLoop(filter, blend);
    case SpanInstructions::Sse2: return Sse2SpanLoop(filter, blend);
    case SpanInstructions::Avx2: return Avx2SpanLoop(filter, blend);
    }
    return nullptr;
}

}  // namespace platform::gfx::detail
