/*
 * Reseeds the shared generator, then draws in order; a count of zero or less only reseeds it.
 */
#include "tests/support/GeneratorDraws.h"

#include "platform/rand/Random.h"

namespace testsupport {

std::vector<int32_t> GeneratorDraws(uint32_t seed, int count) {
    platform::SeedRandom(seed);
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(platform::Random());
    return values;
}

}  // namespace testsupport
