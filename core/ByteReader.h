#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Reads little-endian fields from a byte span. Every read checks the bytes
// left; a read past the end sets a sticky failure flag, returns zero and
// leaves the position at the end, so a reader can read a whole header and
// check Ok() once.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    ByteReader(const void* data, size_t size)
        : bytes_(static_cast<const uint8_t*>(data), size) {}

    uint8_t U8();
    int8_t I8() { return static_cast<int8_t>(U8()); }
    uint16_t U16();
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32();
    // Copies count bytes; on failure the destination is zero-filled.
    bool Bytes(void* destination, size_t count);
    // A fixed field of count bytes holding text up to its first zero byte.
    std::string FixedString(size_t count);
    bool Skip(size_t count);
    // Moves to an absolute offset; fails (sticky) past the end.
    bool Seek(size_t offset);

    // True when the next count bytes can be read.
    bool Has(size_t count) const { return ok_ && bytes_.size() - position_ >= count; }
    size_t Position() const { return position_; }
    size_t Remaining() const { return bytes_.size() - position_; }
    size_t Size() const { return bytes_.size(); }
    bool Ok() const { return ok_; }
    // Marks the read as failed (a value out of its allowed range, say).
    void Fail() { ok_ = false; }
    std::span<const uint8_t> Rest() const { return bytes_.subspan(position_); }

private:
    bool Take(size_t count);
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    bool ok_ = true;
};
