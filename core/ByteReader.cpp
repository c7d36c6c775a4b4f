/*
 * Decodes little-endian fields by assembling them byte by byte. The field reads and Skip rest on
 * Take, which checks the count but does not advance on success, so each caller moves position_
 * itself. After a failure Has refuses every request, even for zero bytes.
 */
#include "core/ByteReader.h"

#include <cstring>

bool ByteReader::Take(size_t count) {
    if (!Has(count)) {
        ok_ = false;
        position_ = bytes_.size();
        return false;
    }
    return true;
}

uint8_t ByteReader::U8() {
    if (!Take(1)) return 0;
    return bytes_[position_++];
}

uint16_t ByteReader::U16() {
    if (!Take(2)) return 0;
    // Low byte first: the bytes 0x34 0x12 give 0x1234.
    const uint16_t value = static_cast<uint16_t>(bytes_[position_] | (bytes_[position_ + 1] << 8));
    position_ += 2;
    return value;
}

uint32_t ByteReader::U32() {
    if (!Take(4)) return 0;
    const uint32_t value = static_cast<uint32_t>(bytes_[position_]) |
                           (static_cast<uint32_t>(bytes_[position_ + 1]) << 8) |
                           (static_cast<uint32_t>(bytes_[position_ + 2]) << 16) |
                           (static_cast<uint32_t>(bytes_[position_ + 3]) << 24);
    position_ += 4;
    return value;
}

float ByteReader::F32() {
    const uint32_t bits = U32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool ByteReader::Bytes(void* destination, size_t count) {
    if (!Take(count)) {
        // With a count of zero the destination is not touched and may be null.
        if (count > 0) std::memset(destination, 0, count);
        return false;
    }
    if (count > 0) std::memcpy(destination, bytes_.data() + position_, count);
    position_ += count;
    return true;
}

std::string ByteReader::FixedString(size_t count) {
    if (!Take(count)) return {};
    const char* start = reinterpret_cast<const char*>(bytes_.data() + position_);
    size_t length = 0;
    while (length < count && start[length] != '\0') ++length;
    // The whole field is consumed even when the text is shorter: "ab" in a field of 8 still
    // advances by 8.
    position_ += count;
    return std::string(start, length);
}

bool ByteReader::Skip(size_t count) {
    if (!Take(count)) return false;
    position_ += count;
    return true;
}

bool ByteReader::Seek(size_t offset) {
    // An offset equal to the size is allowed and leaves nothing to read. Seeking cannot revive a
    // reader that has failed.
    if (!ok_ || offset > bytes_.size()) {
        ok_ = false;
        position_ = bytes_.size();
        return false;
    }
    position_ = offset;
    return true;
}
