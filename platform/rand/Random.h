#pragma once

#include <cstdint>

namespace platform {

// The random generator every machine of a session shares: the classic linear
// congruential generator of the original C runtime, so that seeded sequences
// are identical everywhere. Game code uses it instead of the C library's rand.
constexpr int RANDOM_MAX = 32767;

// Seeds the generator (the state becomes the seed).
void SeedRandom(uint32_t seed);
// Next value in 0..RANDOM_MAX.
int Random();
// Values drawn since the program started; tests compare the draws that a
// piece of work takes against a recorded count.
uint64_t RandomDrawCount();

}  // namespace platform
