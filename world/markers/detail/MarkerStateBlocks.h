#pragma once

#include <cstdint>
#include <vector>

class cFileHandle;

// Fired states as saved games keep them: a block count (4 bytes), then per
// block its byte count (4 bytes) and that many state bytes, little-endian.
// The current level's marker states and every entry of the world's storage
// are such a list of blocks, one block per partition.
using MarkerStateBlocks = std::vector<std::vector<uint8_t>>;

// False with one log line naming the owner when a write is short.
bool WriteMarkerStateBlocks(cFileHandle* file, const MarkerStateBlocks& blocks, const char* owner);
// Reads one list of blocks. Every count is checked against the bytes left
// in the file before anything is allocated; false with one log line naming
// the owner when the list is cut short or claims more than the file holds
// (blocks then holds what was read so far).
bool ReadMarkerStateBlocks(cFileHandle* file, MarkerStateBlocks& blocks, const char* owner);
