/*
 * Describes images made from raw pixels or a JPEG stream and turns them into file bytes: a header
 * of 17 words of 32 bits (68 bytes), then the data.
 */
#include "tools/forge/textures/InkWriter.h"

#include "core/ByteWriter.h"
#include "engine/textures/TextureFileLayout.h"
#include "tools/forge/ForgeFile.h"

namespace forge {

InkImage MakeRawInk(const ImagePixelFormat& format, uint32_t width, uint32_t height,
                    const std::vector<uint32_t>& pixels) {
    InkImage image;
    image.format = format;
    image.width = width;
    image.height = height;
    const uint32_t bytes = format.bitsPerPixel / 8;
    for (uint32_t word : pixels) {
        // Stores the low bytes of each word, lowest first: at 16 bits per pixel, 0x1234 becomes
        // 0x34, 0x12, and higher bits are dropped.
        for (uint32_t i = 0; i < bytes; ++i) image.data.push_back(static_cast<uint8_t>(word >> (8 * i)));
    }
    return image;
}

InkImage MakeJpegInk(const ImagePixelFormat& format, uint32_t width, uint32_t height, std::vector<uint8_t> stream) {
    InkImage image;
    image.format = format;
    image.width = width;
    image.height = height;
    image.compression = INK_COMPRESSION_JPEG;
    image.data = std::move(stream);
    return image;
}

std::vector<uint8_t> BuildInk(const InkImage& image) {
    ByteWriter out;
    out.U32(0);
    const ImagePixelFormat& f = image.format;
    // The order of this list is the order in the header, so changing it changes the file format.
    for (uint32_t word : {f.formatId, f.bitsPerPixel, f.xMask, f.aMask, f.rMask, f.gMask, f.bMask, f.xShift,
                          f.aShift, f.rShift, f.gShift, f.bShift}) {
        out.U32(word);
    }
    out.U32(image.width);
    out.U32(image.height);
    out.U32(image.compression);
    // The size word may differ from what follows: dataSizeField 5 with 100 data bytes writes 5,
    // and all 100 bytes are still appended.
    out.U32(image.dataSizeField < 0 ? static_cast<uint32_t>(image.data.size())
                                    : static_cast<uint32_t>(image.dataSizeField));
    out.Bytes(image.data.data(), image.data.size());
    return out.Take();
}

bool WriteInk(std::string_view path, const InkImage& image) { return WriteFile(path, BuildInk(image)); }

}  // namespace forge
