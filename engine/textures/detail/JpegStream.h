#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct jpeg_decompress_struct;

// The memory a JPEG memory source reads: the stream, the bytes already
// handed to the decoder's window, and the stream's size.
struct JpegMemoryBlock {
    const uint8_t* base = nullptr;
    size_t position = 0;
    size_t size = 0;
};

// Installs a source manager on the decompressor that reads the block through
// a 4096-byte window. Past the end of the block it supplies an end-of-image
// marker and counts a warning, so a cut stream never reads outside the block.
void SetJpegMemorySource(jpeg_decompress_struct* decompressor, JpegMemoryBlock* block);

// Where a decoded image goes: the caller's buffer of a fixed size, or (when
// fixed is null) a buffer allocated to the decoded size.
struct JpegDecodeTarget {
    uint8_t* fixed = nullptr;
    size_t fixedSize = 0;
    // When not 0, the decoded image must have exactly this width and height
    // (checked before anything is written).
    uint32_t requiredWidth = 0;
    uint32_t requiredHeight = 0;
    // The largest image allocated for: a stream that declares more pixels
    // in either direction is refused before the decoder or this code
    // allocates anything for it. Only read when fixed is null.
    uint32_t maxWidth = 0;
    uint32_t maxHeight = 0;
    bool fastDct = false;
    std::unique_ptr<uint8_t[]> owned;
    // The decoded size; also filled when the declared size is refused.
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t components = 0;
};

enum class JpegDecodeResult {
    OK,
    // The stream has no valid JPEG header.
    BAD_HEADER,
    // The decoder reported errors or warnings (corrupt or cut data).
    CORRUPT,
    // The decoded image does not fit the target: its size differs from the
    // fixed buffer's or the required width and height, it does not have
    // three components, or memory is short.
    WRONG_SIZE,
    // The stream declares a size beyond the target's maximum.
    TOO_LARGE,
};

// Decodes one whole stream into the target, top row first, rows packed at
// width x components bytes. Fatal decoder errors come back as a result; the
// process never ends.
JpegDecodeResult DecodeJpegStream(const uint8_t* source, size_t size, JpegDecodeTarget& target);
