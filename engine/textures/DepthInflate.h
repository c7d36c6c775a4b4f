#pragma once

#include <cstddef>
#include <cstdint>

// A backdrop tile's depth part is a zlib stream (a two-byte header, the
// deflated words and the Adler-32 checksum of the words, big-endian).
// InflateDepthWords takes what the library's one-call decode takes: a
// stream the library reads (header, no preset dictionary) that inflates to
// exactly `size` bytes and carries the checksum of those bytes; bytes after
// the checksum are ignored. False on anything else (out may hold part of
// the words then). The checksum is worked out here sixteen bytes at a time,
// the same value as the library's.
bool InflateDepthWords(const uint8_t* stream, size_t streamSize, uint8_t* out, size_t size);

// The Adler-32 checksum of size bytes (1 for none).
uint32_t DepthAdler32(const uint8_t* data, size_t size);
