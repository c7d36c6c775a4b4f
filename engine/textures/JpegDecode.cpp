/*
 * Decodes JPEG streams held in memory into a buffer the caller owns. Both entry points describe
 * that buffer in a target and hand it to one shared helper, which runs the stream decoder and
 * turns its result into 1 or 0.
 */
#include "engine/textures/JpegDecode.h"

#include "engine/textures/detail/JpegStream.h"
#include "platform/debug/DebugOutput.h"

namespace {

int Decode(JpegDecodeTarget& target, const uint8_t* source, size_t sourceSize) {
    target.fastDct = true;
    switch (DecodeJpegStream(source, sourceSize, target)) {
        case JpegDecodeResult::OK:
            return 1;
        case JpegDecodeResult::BAD_HEADER:
            platform::WriteDebugOutput("IMAGE: JPG file header is invalid!\n");
            return 0;
        case JpegDecodeResult::CORRUPT:
            platform::WriteDebugOutput("IMAGE: decompress from JPG resulted in errors, possibly from corrupt data.\n");
            return 0;
        // Both callers set a fixed buffer, and the size limit behind TOO_LARGE is read only
        // without one.
        case JpegDecodeResult::WRONG_SIZE:
        case JpegDecodeResult::TOO_LARGE:
            platform::WriteDebugOutput("IMAGE: decoded JPG size differs from the expected size.\n");
            return 0;
    }
    return 0;
}

}  // namespace

int DecodeJPEGToBuffer(uint8_t* destination, size_t destinationSize, const uint8_t* source, size_t sourceSize) {
    if (destination == nullptr || source == nullptr) return 0;
    JpegDecodeTarget target;
    target.fixed = destination;
    target.fixedSize = destinationSize;
    return Decode(target, source, sourceSize);
}

int DecodeJPEGToImage(uint8_t* destination, uint32_t width, uint32_t height, const uint8_t* source,
                      size_t sourceSize) {
    // A zero width or height must stop here, since 0 in the target means that nothing is required.
    if (destination == nullptr || source == nullptr || width == 0 || height == 0) return 0;
    JpegDecodeTarget target;
    target.fixed = destination;
    // Widening first keeps the product out of 32-bit arithmetic.
    target.fixedSize = size_t{width} * height * 3;
    target.requiredWidth = width;
    target.requiredHeight = height;
    return Decode(target, source, sourceSize);
}
