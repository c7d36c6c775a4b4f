/*
 * Appends fields low byte first, so the layout does not depend on the machine; PatchU32 rewrites
 * bytes in place instead.
 */
#include "core/ByteWriter.h"

#include <cstring>

void ByteWriter::U16(uint16_t value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::U32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
}

void ByteWriter::F32(float value) {
    uint32_t bits;
    // Copies the float's bit pattern; a cast would convert the number.
    std::memcpy(&bits, &value, sizeof bits);
    U32(bits);
}

void ByteWriter::Bytes(const void* data, size_t count) {
    const auto* start = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), start, start + count);
}

void ByteWriter::Zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }

void ByteWriter::FixedString(std::string_view text, size_t count) {
    // Text that fills the field gets no closing zero: "abcdef" in 4 bytes is stored as "abcd".
    const size_t length = text.size() < count ? text.size() : count;
    Bytes(text.data(), length);
    Zeros(count - length);
}

void ByteWriter::PatchU32(size_t offset, uint32_t value) {
    if (offset + 4 > bytes_.size()) return;
    for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}
