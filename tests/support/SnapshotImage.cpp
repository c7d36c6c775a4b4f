#include "tests/support/SnapshotImage.h"

#include "tests/support/ByteFile.h"

namespace testsupport {

namespace {

constexpr size_t HEADER_SIZE = 18;
constexpr uint8_t TRUE_COLOUR = 2;
constexpr uint8_t BITS = 16;

}  // namespace

bool SnapshotImage::Read(const std::string& path) {
    bytes_ = ReadFileBytes(path);
    width = 0;
    height = 0;
    if (bytes_.size() < HEADER_SIZE || bytes_[2] != TRUE_COLOUR || bytes_[16] != BITS) return false;
    const uint32_t w = bytes_[12] | (bytes_[13] << 8);
    const uint32_t h = bytes_[14] | (bytes_[15] << 8);
    if (bytes_.size() < HEADER_SIZE + size_t{w} * h * 2) return false;
    width = w;
    height = h;
    return true;
}

uint16_t SnapshotImage::Pixel(uint32_t x, uint32_t y) const {
    if (x >= width || y >= height) return 0;
    const size_t at = HEADER_SIZE + (size_t{height - 1 - y} * width + x) * 2;
    return static_cast<uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
}

}  // namespace testsupport
