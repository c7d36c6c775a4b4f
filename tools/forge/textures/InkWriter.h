#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/textures/ImagePixelFormat.h"

namespace forge {

// One ".ink" image: the header's fields and the data (raw pixels, or a JPEG
// stream with compression 2).
struct InkImage {
    ImagePixelFormat format;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t compression = 0;
    std::vector<uint8_t> data;
    // The data-size field; negative writes data.size(). A hostile fixture
    // sets it to something else.
    int64_t dataSizeField = -1;
};

// A raw image in the format with the pixel words given row by row.
InkImage MakeRawInk(const ImagePixelFormat& format, uint32_t width, uint32_t height,
                    const std::vector<uint32_t>& pixels);
// A compressed image around a JPEG stream, with the header's format, width
// and height as given (the reader replaces them by the decoder's).
InkImage MakeJpegInk(const ImagePixelFormat& format, uint32_t width, uint32_t height, std::vector<uint8_t> stream);

std::vector<uint8_t> BuildInk(const InkImage& image);
bool WriteInk(std::string_view path, const InkImage& image);

}  // namespace forge
