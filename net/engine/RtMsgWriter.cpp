/*
 * Appends fields to a message by building each number byte by byte with shifts, so the wire order
 * does not depend on the host's. Numbers pass through Bytes, and all writes ask Room first, so a
 * field is written whole or not at all.
 */
#include "net/engine/RtMsgWriter.h"

#include <cstring>

bool RtMsgWriter::Room(size_t count) {
    // Compares with the space left, because position_ + count could wrap for a huge count. With
    // capacity 6 and position 4, a U32 fails, and a later U8 fails too although it would fit.
    if (!ok_ || capacity_ - position_ < count) {
        ok_ = false;
        return false;
    }
    return true;
}

void RtMsgWriter::U16(uint16_t value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    Bytes(bytes, sizeof bytes);
}

void RtMsgWriter::U32(uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    Bytes(bytes, sizeof bytes);
}

void RtMsgWriter::F32(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    U32(bits);
}

void RtMsgWriter::U16BigEndian(uint16_t value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    Bytes(bytes, sizeof bytes);
}

void RtMsgWriter::U32BigEndian(uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                              static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    Bytes(bytes, sizeof bytes);
}

void RtMsgWriter::Bytes(const void* data, size_t count) {
    // An empty write returns before Room, so it needs no valid pointer.
    if (count == 0 || !Room(count)) return;
    std::memcpy(buffer_ + position_, data, count);
    position_ += count;
}

void RtMsgWriter::Zeros(size_t count) {
    if (count == 0 || !Room(count)) return;
    std::memset(buffer_ + position_, 0, count);
    position_ += count;
}

void RtMsgWriter::FixedString(std::string_view text, size_t count) {
    if (!Room(count)) return;
    // "abc" in 5 bytes becomes abc and two zeros; text that fills the field gets no terminator.
    const size_t used = text.size() < count ? text.size() : count;
    std::memcpy(buffer_ + position_, text.data(), used);
    std::memset(buffer_ + position_ + used, 0, count - used);
    position_ += count;
}
