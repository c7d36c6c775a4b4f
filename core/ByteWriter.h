#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Appends little-endian fields to a growing byte buffer. The counterpart of
// ByteReader for files and packets the program or the content builder writes.
class ByteWriter {
public:
    void U8(uint8_t value) { bytes_.push_back(value); }
    void I8(int8_t value) { U8(static_cast<uint8_t>(value)); }
    void U16(uint16_t value);
    void I16(int16_t value) { U16(static_cast<uint16_t>(value)); }
    void U32(uint32_t value);
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value);
    void Bytes(const void* data, size_t count);
    // Writes the text into a field of exactly count bytes, cut or zero-padded.
    void FixedString(std::string_view text, size_t count);
    void Zeros(size_t count);
    // Overwrites a 32-bit field written earlier (a count or offset known late).
    void PatchU32(size_t offset, uint32_t value);

    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Data() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};
