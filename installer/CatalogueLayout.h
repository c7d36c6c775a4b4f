#pragma once

#include <cstddef>
#include <cstdint>

// Layout of the patch catalogue "data.cat", shared by the installer's reader
// and the content builder's writer so the two cannot drift.
//
// Every number is an unsigned 32-bit little-endian word. Header: entry count
// n (at most MAX_ENTRIES), then the end offset (the file offset just past the
// last entry's data). Then n records of RECORD_SIZE bytes: the name of the
// game file relative to the install folder (backslashes, zero-terminated
// inside NAME_SIZE bytes), the absolute offset of the entry's data, and the
// CRC-32 of that data. The data follow, entry after entry in record order:
// entry i runs from its offset to the next entry's offset, the last one to
// the end offset.
namespace catalogue {

// Where the installer finds the catalogue, relative to its working folder.
inline constexpr const char* FILE_PATH = ".\\data\\data.cat";

inline constexpr size_t HEADER_SIZE = 8;
inline constexpr size_t NAME_SIZE = 52;
inline constexpr size_t RECORD_SIZE = 60;
inline constexpr size_t OFFSET_FIELD = 52;
inline constexpr size_t CRC_FIELD = 56;
inline constexpr uint32_t MAX_ENTRIES = 3000;

// Offset of the first byte after the header and n records.
inline constexpr uint64_t TableEnd(uint32_t count) { return HEADER_SIZE + uint64_t{RECORD_SIZE} * count; }

}  // namespace catalogue
