#pragma once

#include <cstdint>

// A pixel layout shared by images, textures and surfaces: twelve 32-bit
// words, in this order in memory and in ".ink" files. A channel a format
// lacks has mask 0 and a shift equal to the bit count. X is a whole-pixel
// channel (formats 0, 4 and 6) that no conversion carries.
struct ImagePixelFormat {
    uint32_t formatId = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t xMask = 0;
    uint32_t aMask = 0;
    uint32_t rMask = 0;
    uint32_t gMask = 0;
    uint32_t bMask = 0;
    uint32_t xShift = 0;
    uint32_t aShift = 0;
    uint32_t rShift = 0;
    uint32_t gShift = 0;
    uint32_t bShift = 0;

    bool operator==(const ImagePixelFormat&) const = default;
};

// Format ids the texture manager and the image code know by number.
enum ImagePixelFormatId : uint32_t {
    IMAGE_FORMAT_X16 = 0,
    IMAGE_FORMAT_1555 = 1,
    IMAGE_FORMAT_565 = 2,
    IMAGE_FORMAT_4444 = 3,
    IMAGE_FORMAT_X24 = 4,
    IMAGE_FORMAT_888 = 5,
    IMAGE_FORMAT_X32 = 6,
    IMAGE_FORMAT_8888 = 7,
};

// The constant records. 4444 reaches an image only through a file header;
// its record is kept for the texture manager's templates.
extern const ImagePixelFormat gX16PixelFormat;
extern const ImagePixelFormat g1555PixelFormat;
extern const ImagePixelFormat g565PixelFormat;
extern const ImagePixelFormat g4444PixelFormat;
extern const ImagePixelFormat gX24PixelFormat;
extern const ImagePixelFormat g888PixelFormat;
extern const ImagePixelFormat gX32PixelFormat;
extern const ImagePixelFormat g8888PixelFormat;
