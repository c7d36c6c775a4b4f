#pragma once

#include <cstddef>
#include <cstdint>

// Decodes a JPEG stream from memory into the caller's buffer: rows one after
// another, top row first, each output width x 3 bytes in the decoder's
// component order; fast integer DCT. The decoded image must fill the buffer
// exactly: a stream whose decoded size differs from destinationSize (or that
// has other than three components) is refused before anything is written.
// 1 on success, 0 on failure (bad header, corrupt or cut data, wrong size),
// with a line on the debugger output.
int DecodeJPEGToBuffer(uint8_t* destination, size_t destinationSize, const uint8_t* source, size_t sourceSize);

// As DecodeJPEGToBuffer for a picture of a known shape: the stream must
// decode to exactly width x height pixels of three components, and the
// buffer holds width x height x 3 bytes. A stream of any other shape (even
// one of the same byte count) is refused before anything is written.
int DecodeJPEGToImage(uint8_t* destination, uint32_t width, uint32_t height, const uint8_t* source,
                      size_t sourceSize);
