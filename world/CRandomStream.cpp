/*
 * Draws a whole ring of values up front and serves them through a wrapping read position, so
 * results depend only on the fill and on how many values were read since.
 */
#include "world/CRandomStream.h"

#include <cstddef>

#include "platform/rand/Random.h"

CRandomStream::CRandomStream(int32_t difficulty) : difficulty_(difficulty) { Fill(); }

CRandomStream::CRandomStream(int32_t difficulty, uint32_t seed) : difficulty_(difficulty) {
    platform::SeedRandom(seed);
    Fill();
}

void CRandomStream::Fill() {
    for (int32_t& value : values_) value = platform::Random();
    position_ = 0;
}

int32_t CRandomStream::Next() {
    const int32_t value = values_[static_cast<size_t>(position_)];
    position_ = (position_ + 1) % VALUE_COUNT;
    return value;
}

int32_t CRandomStream::RollDice(int32_t sides, int32_t count) {
    if (count < 1 || sides < 1) return 0;
    int32_t sum = 0;
    // Values 7 and 12 on a six-sided die count 2 and 1, a sum of 3.
    for (int32_t roll = 0; roll < count; ++roll) sum += Next() % sides + 1;
    return sum;
}
