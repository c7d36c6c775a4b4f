#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

// The first count values of the process-wide generator seeded with the seed
// (the generator is left after them).
std::vector<int32_t> GeneratorDraws(uint32_t seed, int count);

}  // namespace testsupport
