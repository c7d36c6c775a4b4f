#pragma once

#include <cstdint>

namespace platform {

// The seed of a game that no other machine shares: the [platform] setting
// "seed" (or ZARN2_SEED) when it is a whole number 0..4294967295, so that a
// run's dice can be played again; otherwise the clock value given, which is
// the default. A setting that is not such a number is left out with a line
// on the debug output.
uint32_t GameSeed(uint32_t clock);

}  // namespace platform
