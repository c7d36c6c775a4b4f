#pragma once

#include <cstdint>

// The key of marker m of partition p: (p x 256 + m) + 1. Every object a
// marker creates carries it as its handle; 0 never occurs. Markers of a
// partition are fewer than 256, so the index keeps to the low byte.
constexpr uint32_t MakeMarkerKey(uint32_t partition, uint32_t index) { return ((partition << 8) | index) + 1; }
// The partition and the index of a key (key 0 names no marker).
constexpr uint32_t MarkerKeyPartition(uint32_t key) { return (key - 1) >> 8; }
constexpr uint32_t MarkerKeyIndex(uint32_t key) { return (key - 1) & 0xFFu; }
