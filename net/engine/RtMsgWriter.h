#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Writes little-endian fields into a fixed buffer. A write that would pass
// the buffer's end writes nothing and sets a sticky failure flag, so an
// encoder writes a whole message and checks Ok() once.
class RtMsgWriter {
public:
    RtMsgWriter(uint8_t* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}

    void U8(uint8_t value) { Bytes(&value, 1); }
    void U16(uint16_t value);
    void U32(uint32_t value);
    void F32(float value);
    // Big-endian (network order) numbers, for the discovery beacon only.
    void U16BigEndian(uint16_t value);
    void U32BigEndian(uint32_t value);
    void Bytes(const void* data, size_t count);
    void Zeros(size_t count);
    // The text in a field of exactly count bytes, cut or zero-padded.
    void FixedString(std::string_view text, size_t count);

    size_t Position() const { return position_; }
    bool Ok() const { return ok_; }
    uint8_t* Data() { return buffer_; }

private:
    bool Room(size_t count);
    uint8_t* buffer_;
    size_t capacity_;
    size_t position_ = 0;
    bool ok_ = true;
};
