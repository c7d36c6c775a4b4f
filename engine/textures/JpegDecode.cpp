#include "engine/textures/JpegDecode.h"

#include "engine/textures/detail/JpegStream.h"
#include "platform/debug/DebugOutput.h"

int DecodeJPEGToBuffer(uint8_t* destination, size_t destinationSize, const uint8_t* source, size_t sourceSize) {
    if (destination == nullptr || source == nullptr) return 0;
    JpegDecodeTarget target;
    target.fixed = destination;
    target.fixedSize = destinationSize;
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
        case JpegDecodeResult::WRONG_SIZE:
            platform::WriteDebugOutput("IMAGE: decoded JPG size differs from the expected size.\n");
            return 0;
    }
    return 0;
}
