#pragma once

#include <cstdint>

// Byte layout of the Windows bitmap files the game reads (uncompressed, 8-bit
// with a palette or 24-bit), shared by the reader and the content builder's
// writer.
namespace platform::gfx::bmp {

inline constexpr uint16_t SIGNATURE = 0x4D42;  // "BM"
inline constexpr uint32_t FILE_HEADER_SIZE = 14;
// File header: signature u16, file size u32, two reserved u16, pixel offset u32.
inline constexpr uint32_t FILE_PIXEL_OFFSET_AT = 10;
// Info header (at 14): size u32, width i32, height i32 (negative: rows run
// top-down), planes u16, bit count u16, compression u32, image size u32,
// x and y pixels per metre i32, colours used u32, colours important u32.
inline constexpr uint32_t INFO_HEADER_SIZE = 40;
inline constexpr uint32_t COMPRESSION_NONE = 0;
// Palette entries follow the info header: blue, green, red, reserved.
inline constexpr uint32_t PALETTE_ENTRY_SIZE = 4;
inline constexpr uint32_t MAX_PALETTE_ENTRIES = 256;
// Rows are padded to a multiple of four bytes.
inline constexpr uint32_t ROW_ALIGNMENT = 4;
inline constexpr int32_t MAX_DIMENSION = 16384;

}  // namespace platform::gfx::bmp
