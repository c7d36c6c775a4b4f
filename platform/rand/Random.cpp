/*
 * Advances one process-wide state modulo 2^32 and counts the draws; reseeding does not reset the
 * count.
 */
#include "platform/rand/Random.h"

namespace platform {
namespace {
uint32_t state = 1;
uint64_t draws = 0;
}

void SeedRandom(uint32_t seed) { state = seed; }

int Random() {
    ++draws;
    state = state * 214013u + 2531011u;
    // Seed 1 gives state 2745024, hence 41.
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

uint64_t RandomDrawCount() { return draws; }

}  // namespace platform

