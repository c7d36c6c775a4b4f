#pragma once

#include <cstddef>
#include <cstdint>

// Byte layouts of the texture files: the ".ink" image (a header and raw
// pixels or one JPEG stream) and the ".cnk" texture bank (a table of names
// and offsets of embedded ".ink" images). Shared by the readers and the
// content builder's writers. All values are little-endian.

// ".ink": 4 bytes not interpreted, the 48-byte pixel format record, width,
// height, compression, data size, then the data.
constexpr size_t INK_HEADER_SIZE = 68;
constexpr size_t INK_FORMAT_OFFSET = 4;
constexpr size_t INK_FORMAT_SIZE = 48;
constexpr size_t INK_WIDTH_OFFSET = 52;
constexpr size_t INK_HEIGHT_OFFSET = 56;
constexpr size_t INK_COMPRESSION_OFFSET = 60;
constexpr size_t INK_DATA_SIZE_OFFSET = 64;
// Compression value of a JPEG stream; any other value means raw pixels.
constexpr uint32_t INK_COMPRESSION_JPEG = 2;

// ".cnk": entry count, 4 bytes not interpreted, then the entries: a
// zero-terminated name in a 52-byte field and the offset of the embedded
// image from the start of the bank.
constexpr size_t CNK_HEADER_SIZE = 8;
constexpr size_t CNK_NAME_SIZE = 52;
constexpr size_t CNK_ENTRY_SIZE = 56;
constexpr uint32_t CNK_MAX_ENTRIES = 750;

// Texture names hold at most 79 characters plus the terminating zero.
constexpr size_t TEXTURE_NAME_SIZE = 80;
