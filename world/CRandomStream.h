#pragma once

#include <array>
#include <cstdint>

// A ring of 1,024 values of the process-wide random generator, drawn at once
// and then read in order. Machines of a session fill it right after seeding
// the generator with a shared seed, so every one of them reads the same
// values whatever else draws from the generator meanwhile.
class CRandomStream {
public:
    static constexpr int VALUE_COUNT = 1024;

    // Fills the ring with 1,024 draws of the generator in its current state.
    explicit CRandomStream(int32_t difficulty);
    virtual ~CRandomStream() = default;

    // The value at the read position (0..32767); the position then moves on,
    // from the last value back to the first.
    int32_t Next();
    // The sum of count rolls of (Next mod sides) + 1; 0 without drawing when
    // count is below 1 or the die has fewer than one side.
    int32_t RollDice(int32_t sides, int32_t count);

    // The dungeon difficulty the stream's picks are made for.
    int32_t GetDifficulty() const { return difficulty_; }

protected:
    // Seeds the generator with the seed first, then fills the ring.
    CRandomStream(int32_t difficulty, uint32_t seed);

private:
    void Fill();

    int32_t difficulty_;
    std::array<int32_t, VALUE_COUNT> values_{};
    int position_ = 0;
};
