#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The field access of every record size is one function with the size as a
// value: one copy per size let the optimiser fold them into each other and
// then report the larger size's reads as out of bounds of the smaller record.
namespace packed_record {

inline uint32_t ReadField(const uint8_t* bytes, size_t size, size_t offset, size_t width) {
    if (offset > size || size - offset < width) return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) value |= uint32_t{bytes[offset + i]} << (8 * i);
    return value;
}

inline void WriteField(uint8_t* bytes, size_t size, size_t offset, size_t width, uint32_t value) {
    if (offset > size || size - offset < width) return;
    for (size_t i = 0; i < width; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace packed_record

// A fixed-size record kept as its stored bytes, read and written field by
// field as little-endian values at byte offsets (fields need not be
// aligned). A field that would reach past the end reads as zero and is not
// written.
template <size_t Size>
class tPackedRecord {
public:
    static constexpr size_t SIZE = Size;

    // Copies Size stored bytes into the record.
    void Assign(const uint8_t* stored) { std::memcpy(bytes, stored, Size); }

    uint8_t U8(size_t offset) const { return static_cast<uint8_t>(Field(offset, 1)); }
    int8_t I8(size_t offset) const { return static_cast<int8_t>(U8(offset)); }
    uint16_t U16(size_t offset) const { return static_cast<uint16_t>(Field(offset, 2)); }
    int16_t I16(size_t offset) const { return static_cast<int16_t>(U16(offset)); }
    uint32_t U32(size_t offset) const { return static_cast<uint32_t>(Field(offset, 4)); }
    int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
    float F32(size_t offset) const {
        const uint32_t word = U32(offset);
        float value;
        std::memcpy(&value, &word, sizeof value);
        return value;
    }
    // Text of a field of length bytes, up to its first zero byte.
    std::string Text(size_t offset, size_t length) const {
        if (offset >= Size) return std::string();
        const size_t available = length < Size - offset ? length : Size - offset;
        const char* start = reinterpret_cast<const char*>(bytes + offset);
        return std::string(start, strnlen(start, available));
    }

    void SetU8(size_t offset, uint8_t value) { SetField(offset, 1, value); }
    void SetU16(size_t offset, uint16_t value) { SetField(offset, 2, value); }
    void SetU32(size_t offset, uint32_t value) { SetField(offset, 4, value); }
    void SetI32(size_t offset, int32_t value) { SetField(offset, 4, static_cast<uint32_t>(value)); }
    void SetF32(size_t offset, float value) {
        uint32_t word;
        std::memcpy(&word, &value, sizeof word);
        SetU32(offset, word);
    }
    // The text cut or zero-padded to the field's length.
    void SetText(size_t offset, size_t length, std::string_view text) {
        for (size_t i = 0; i < length && offset + i < Size; ++i) {
            bytes[offset + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
        }
    }

    uint8_t bytes[Size] = {};

private:
    uint32_t Field(size_t offset, size_t width) const { return packed_record::ReadField(bytes, Size, offset, width); }
    void SetField(size_t offset, size_t width, uint32_t value) {
        packed_record::WriteField(bytes, Size, offset, width, value);
    }
};
