/*
 * Reads and writes the 32-bit parameter slots as a float, a whole number or a single byte by
 * reinterpreting the same bits without converting, so a slot must be read in the form it was
 * written.
 */
#include "effects/ParticleTemplate.h"

#include <bit>

namespace {

bool IsSlot(int slot) { return slot >= 0 && slot < ParticleTypeParams::COUNT; }

}  // namespace

float ParticleTypeParams::F(int slot) const { return IsSlot(slot) ? std::bit_cast<float>(words_[slot]) : 0.0f; }

void ParticleTypeParams::SetF(int slot, float value) {
    if (IsSlot(slot)) words_[slot] = std::bit_cast<uint32_t>(value);
}

int32_t ParticleTypeParams::I(int slot) const { return IsSlot(slot) ? std::bit_cast<int32_t>(words_[slot]) : 0; }

void ParticleTypeParams::SetI(int slot, int32_t value) {
    if (IsSlot(slot)) words_[slot] = std::bit_cast<uint32_t>(value);
}

uint8_t ParticleTypeParams::B(int slot, int byte) const {
    if (!IsSlot(slot) || byte < 0 || byte > 3) return 0;
    return static_cast<uint8_t>(words_[slot] >> (8 * byte));
}

void ParticleTypeParams::SetB(int slot, int byte, uint8_t value) {
    if (!IsSlot(slot) || byte < 0 || byte > 3) return;
    const uint32_t shift = 8u * static_cast<uint32_t>(byte);
    // Clears the chosen byte before setting it: writing 0x12 to byte 1 of 0xAABBCCDD gives
    // 0xAABB12DD.
    words_[slot] = (words_[slot] & ~(0xFFu << shift)) | (static_cast<uint32_t>(value) << shift);
}
