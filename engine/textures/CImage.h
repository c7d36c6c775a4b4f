#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/textures/ImagePixelFormat.h"

class cFileHandle;
namespace platform::gfx {
class Surface;
}

// One bitmap in memory: a pixel format, a size, a compression kind and the
// pixel buffer. Raw pixels are rows of width x (bits / 8) bytes, row 0
// first, each pixel a little-endian word; compression 2 means the buffer
// holds a JPEG stream instead. Reads ".ink" images, converts between pixel
// formats and writes uncompressed TGA files.
class CImage {
public:
    CImage();
    ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // Releases the pixels; width, height, compression and data size become 0.
    void Free();
    // Allocates zeroed (bits / 8) x width x height bytes in the format,
    // compression 0. False when memory is short.
    bool Create(uint32_t width, uint32_t height, const ImagePixelFormat& format);

    // Reads the ".ink" file of that name through the data-file layer. The
    // name may come from a content file: one that leaves the data folders is
    // refused.
    bool LoadFromFile(const char* name);
    // Reads an ".ink" image that starts at the offset of an open file (a
    // texture bank holds several). A JPEG stream is decoded at once. Raw
    // pixels must be 16, 24 or 32 bits wide. False for a cut or inconsistent
    // file; the image then keeps what it held, except that a data read that
    // comes up short frees it.
    bool ReadFromHandle(cFileHandle* handle, long offset);
    // Decodes the JPEG stream held in the buffer into 24-bit pixels of
    // format 5 at the decoder's width and height. A stream that declares
    // more than the largest decoded size is refused (logged) before anything
    // is allocated for it.
    bool DecodeJPEG();
    // The largest width and height a JPEG stream may decode to; by default
    // the CPU device's largest texture. The texture manager narrows it to
    // its device's.
    void SetLargestDecodedSize(uint32_t width, uint32_t height);
    // Converts the pixels to the target format, channel by channel (widened
    // to 8 bits with zero low bits, then cut to the target's width). A target
    // with the same id changes nothing. Both formats must be 16, 24 or 32
    // bits wide, and the buffer must hold every pixel.
    bool ConvertFormat(const ImagePixelFormat& target);
    // Writes a 16-bit uncompressed TGA file (row 0 is the bottom row),
    // converting the image to 1555 first.
    bool SaveTGA(const char* path);
    // Copies the pixels into a surface of the same size and bit depth, row 0
    // at the top. When the surface cannot be locked the pixels go through a
    // temporary surface in the display's format and are blitted across.
    bool copyToDDSurface(platform::gfx::Surface* surface);
    // Copies a surface's pixels into the image, bottom row first (image row
    // 0 is the surface's last row), taking the surface's size and a format
    // chosen by its bit depth when the sizes differ (a screenshot).
    bool CopyFromDDSurface(platform::gfx::Surface* surface);

    const ImagePixelFormat& GetFormat() const { return format_; }
    uint32_t GetWidth() const { return width_; }
    uint32_t GetHeight() const { return height_; }
    uint32_t GetCompression() const { return compression_; }
    uint32_t GetDataSize() const { return dataSize_; }
    uint8_t* GetPixels() { return pixels_.get(); }
    const uint8_t* GetPixels() const { return pixels_.get(); }

private:
    ImagePixelFormat format_;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint32_t compression_ = 0;
    std::unique_ptr<uint8_t[]> pixels_;
    uint32_t dataSize_ = 0;
    uint32_t largestWidth_;
    uint32_t largestHeight_;
};
