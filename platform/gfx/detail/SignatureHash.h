#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform::gfx::detail {

// A 64-bit running hash of byte runs, eight bytes a step: what a frame's
// signature is made of. Not for anything an adversary chooses.
class SignatureHash {
public:
    void Add(const void* bytes, std::size_t size) {
        const auto* p = static_cast<const uint8_t*>(bytes);
        for (; size >= 8; size -= 8, p += 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            Mix(word);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, p, size);
        Mix(tail ^ (static_cast<uint64_t>(size) << 56));
    }
    void AddWord(uint64_t word) { Mix(word); }
    uint64_t Value() const { return value_ ^ (value_ >> 29); }

private:
    void Mix(uint64_t word) {
        value_ = (value_ ^ word) * 0x9E3779B97F4A7C15ull;
        value_ ^= value_ >> 32;
    }

    uint64_t value_ = 0x243F6A8885A308D3ull;
};

}  // namespace platform::gfx::detail
