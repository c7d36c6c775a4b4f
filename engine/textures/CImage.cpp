/*
 * Keeps one picture in memory and moves it between image records in files, display surfaces and
 * TGA files. A record is read as raw pixels or as a JPEG stream, and the stream is decoded at once
 * to 24-bit pixels that replace it in the same buffer. The buffer, its byte count, the size, the
 * pixel format and the compression code describe one another, so the methods change them together,
 * mostly after the checks and allocations that can fail. Format conversion takes each pixel apart
 * by channel masks and shifts and builds a new buffer. Surface copies lock the surface directly
 * and fall back to a temporary surface and a blit when that lock fails.
 */
#include "engine/textures/CImage.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "engine/textures/TextureFileLayout.h"
#include "engine/textures/detail/JpegStream.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Surface.h"

namespace {

// The image descriptor bit of a TGA file whose rows run from the top.
constexpr uint8_t TGA_ORIGIN_UPPER_LEFT = 0x20;

// An image record's header with its values as the file gives them. ReadFromHandle compares them
// with the file before the image takes any of them over. dataSize counts the bytes after the
// header, be they raw pixels or a JPEG stream.
struct InkHeader {
    ImagePixelFormat format;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t compression = 0;
    uint32_t dataSize = 0;
};

// Reads sixteen consecutive 32-bit fields starting at INK_FORMAT_OFFSET. The order of the
// assignments is the file layout, so moving one shifts the meaning of the fields around it. The
// bytes passed in must number at least INK_HEADER_SIZE.
bool ParseInkHeader(const uint8_t* bytes, InkHeader& header) {
    ByteReader reader(bytes, INK_HEADER_SIZE);
    reader.Seek(INK_FORMAT_OFFSET);
    ImagePixelFormat& f = header.format;
    f.formatId = reader.U32();
    f.bitsPerPixel = reader.U32();
    f.xMask = reader.U32();
    f.aMask = reader.U32();
    f.rMask = reader.U32();
    f.gMask = reader.U32();
    f.bMask = reader.U32();
    f.xShift = reader.U32();
    f.aShift = reader.U32();
    f.rShift = reader.U32();
    f.gShift = reader.U32();
    f.bShift = reader.U32();
    header.width = reader.U32();
    header.height = reader.U32();
    header.compression = reader.U32();
    header.dataSize = reader.U32();
    return reader.Ok();
}

// Raw pixels are little-endian words of 2, 3 or 4 bytes; the reader and the
// conversions handle no other size.
bool IsPixelSize(uint32_t bitsPerPixel) {
    return bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
}

// Widening before multiplying keeps width times height from wrapping at 32 bits, where 65536 x
// 65536 would come out as 0. Rows carry no padding.
uint64_t RawSize(uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
    return uint64_t{width} * uint64_t{height} * (bitsPerPixel / 8);
}

// Builds the word byte by byte, so neither the host's byte order nor the address's alignment
// matters: the bytes 1F 7C give 0x7C1F. An unsupported size gives 0.
uint32_t ReadWord(const uint8_t* at, uint32_t bytes) {
    switch (bytes) {
        case 2:
            return uint32_t{at[0]} | uint32_t{at[1]} << 8;
        case 3:
            return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16;
        case 4:
            return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
        default:
            return 0;
    }
}

// The inverse of ReadWord, lowest byte first. With 3 bytes the top eight bits of the word are
// dropped; an unsupported size leaves the target untouched.
void WriteWord(uint8_t* at, uint32_t bytes, uint32_t word) {
    if (bytes < 2 || bytes > 4) return;
    for (uint32_t i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(word >> (8 * i));
}

// A channel's width from the shifts of the channel above it and its own
// (channels are packed A, R, G, B from the top bit down), kept to 0..8 so a
// format record from a file cannot make a shift out of range.
uint32_t ChannelWidth(uint32_t upperShift, uint32_t shift) {
    // Shifts of 10 and 5 give a 5-bit channel. Equal or reversed shifts count as an absent
    // channel, which also keeps the unsigned subtraction below from wrapping.
    if (upperShift <= shift) return 0;
    const uint32_t width = upperShift - shift;
    return width > 8 ? 8 : width;
}

// How one channel moves from a source pixel to a target pixel. Both widths must be 0 to 8, as
// ChannelWidth returns them, because ConvertChannel subtracts them from 8.
struct ChannelPlan {
    uint32_t sourceMask;
    uint32_t sourceShift;
    uint32_t sourceWidth;
    uint32_t targetShift;
    uint32_t targetWidth;
};

// Shifting a 32-bit value by 32 or more is undefined in C++, and the shifts may come straight from
// a file's format record, so such a shift gives 0 here.
uint32_t ShiftRight(uint32_t value, uint32_t shift) { return shift >= 32 ? 0 : value >> shift; }
uint32_t ShiftLeft(uint32_t value, uint32_t shift) { return shift >= 32 ? 0 : value << shift; }

// Scales a channel by way of 8 bits. A channel missing on either side gives 0, so converting from
// a format without alpha leaves the target's alpha at 0.
uint32_t ConvertChannel(uint32_t word, const ChannelPlan& plan) {
    if (plan.sourceWidth == 0 || plan.targetWidth == 0) return 0;
    uint32_t value = ShiftRight(word & plan.sourceMask, plan.sourceShift);
    // Lines the channel up with the top of a byte, and the next step keeps the target's upper
    // bits. A 5-bit 31 becomes 248, which is 62 in 6 bits and stays 248 in 8 bits, since the low
    // bits are filled with zeros.
    value = (value << (8 - plan.sourceWidth)) & 0xFF;
    value >>= 8 - plan.targetWidth;
    return ShiftLeft(value, plan.targetShift);
}

namespace gfx = platform::gfx;

// A temporary off-screen surface of the display's format with black as its
// source colour key, for copies when a surface cannot be locked itself.
gfx::Surface* CreateTemporarySurface(gfx::DrawSystem* drawSystem, uint32_t width, uint32_t height) {
    // The caller owns the returned surface and must Release it; null means it could not be made.
    // The draw system must not be null.
    gfx::SurfaceDesc desc;
    desc.fields = gfx::DESC_CAPS | gfx::DESC_HEIGHT | gfx::DESC_WIDTH | gfx::DESC_COLOR_KEY_SOURCE;
    desc.caps = gfx::CAPS_OFFSCREEN_PLAIN;
    desc.width = width;
    desc.height = height;
    desc.sourceKey = gfx::ColorKey{0, 0};
    gfx::Surface* surface = nullptr;
    const gfx::Result result = drawSystem->CreateSurface(desc, surface);
    if (gfx::Failed(result)) {
        DebugLog("CImage::copyToDDSurface : Failed to create temporary surface.\n");
        DebugLog("           fail_code %i\n", static_cast<int>(result));
        return nullptr;
    }
    return surface;
}

uint32_t LockedBits(const gfx::LockedRect& locked) { return gfx::BytesPerPixel(locked.layout) * 8; }

}  // namespace

CImage::CImage() : largestWidth_(gfx::MAX_TEXTURE_SIZE), largestHeight_(gfx::MAX_TEXTURE_SIZE) {}

CImage::~CImage() { Free(); }

// The limits are handed to the JPEG decoder, which reports a larger picture as TOO_LARGE. Raw
// records and Create are not held to them.
void CImage::SetLargestDecodedSize(uint32_t width, uint32_t height) {
    largestWidth_ = width;
    largestHeight_ = height;
}

// Leaves format_ and the decode limits as they were. With dataSize_ at 0, SaveTGA refuses the
// image, and with no buffer so do DecodeJPEG and ConvertFormat.
void CImage::Free() {
    pixels_.reset();
    width_ = 0;
    height_ = 0;
    compression_ = 0;
    dataSize_ = 0;
}

// Makes a zero-filled picture. The members change after the allocation has succeeded, so a failure
// leaves the previous picture whole.
bool CImage::Create(uint32_t width, uint32_t height, const ImagePixelFormat& format) {
    const uint64_t size = RawSize(width, height, format.bitsPerPixel);
    if (size > UINT32_MAX) return false;
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[size]());
    if (pixels == nullptr) return false;
    pixels_ = std::move(pixels);
    format_ = format;
    width_ = width;
    height_ = height;
    compression_ = 0;
    dataSize_ = static_cast<uint32_t>(size);
    return true;
}

bool CImage::LoadFromFile(const char* name) {
    cFileHandle handle;
    if (handle.OpenUntrusted(name, "rb") != 0) return false;
    const bool read = ReadFromHandle(&handle, 0);
    handle.Close();
    return read;
}

// Reads the record at offset, counted from the start of the file, and leaves the handle open for
// its owner to close. A failure up to the allocation leaves the earlier picture in place; a failed
// pixel read empties the image.
bool CImage::ReadFromHandle(cFileHandle* handle, long offset) {
    if (handle == nullptr || !handle->IsOpen() || offset < 0) return false;
    if (handle->Seek(0, 2) != 0) return false;
    const long fileSize = handle->Tell();
    if (handle->Seek(offset, 0) != 0) return false;
    uint8_t bytes[INK_HEADER_SIZE];
    InkHeader header;
    if (handle->Read(bytes, INK_HEADER_SIZE, 1) != 1 || !ParseInkHeader(bytes, header)) {
        DebugLog("CImage::ReadFromHandle : (ERROR) : %s: the image header at %ld is cut short\n",
                 handle->GetName().c_str(), offset);
        return false;
    }
    // The data must lie inside the file, and raw pixels must cover the
    // whole picture, so no later step reads past the buffer.
    const uint64_t bytesLeft = static_cast<uint64_t>(fileSize) - static_cast<uint64_t>(handle->Tell());
    if (header.dataSize > bytesLeft) {
        DebugLog("CImage::ReadFromHandle : (ERROR) : %s: data size %u runs past the end of the file\n",
                 handle->GetName().c_str(), header.dataSize);
        return false;
    }
    // The pixel size of a JPEG record is not checked, because decoding replaces its format. For
    // raw pixels this test must precede the size test below, which divides the bits into whole
    // bytes.
    if (header.compression != INK_COMPRESSION_JPEG && !IsPixelSize(header.format.bitsPerPixel)) {
        DebugLog("CImage::ReadFromHandle : (ERROR) : %s: raw pixels of %u bits are not 16, 24 or 32 bits wide\n",
                 handle->GetName().c_str(), header.format.bitsPerPixel);
        return false;
    }
    // A raw 64 x 64 picture of 16 bits needs 8192 bytes. More than that is accepted and kept; a
    // JPEG stream is exempt, as it is normally shorter than its pixels.
    if (header.compression != INK_COMPRESSION_JPEG &&
        header.dataSize < RawSize(header.width, header.height, header.format.bitsPerPixel)) {
        DebugLog("CImage::ReadFromHandle : (ERROR) : %s: data size %u is short of %u x %u pixels of %u bits\n",
                 handle->GetName().c_str(), header.dataSize, header.width, header.height,
                 header.format.bitsPerPixel);
        return false;
    }

    // A buffer of the same size is reused. The null test matters after Free, when dataSize_ is 0
    // and would match a header that declares no data.
    if (header.dataSize != dataSize_ || pixels_ == nullptr) {
        std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[header.dataSize]);
        if (pixels == nullptr) return false;
        pixels_ = std::move(pixels);
    }
    format_ = header.format;
    width_ = header.width;
    height_ = header.height;
    compression_ = header.compression;
    dataSize_ = header.dataSize;
    // An empty picture has nothing to read and still succeeds. A failed read may have overwritten
    // part of a reused buffer, so the picture is dropped.
    if (dataSize_ > 0 && handle->Read(pixels_.get(), dataSize_, 1) != 1) {
        Free();
        return false;
    }
    if (compression_ == INK_COMPRESSION_JPEG) return DecodeJPEG();
    return true;
}

// Replaces the JPEG stream in pixels_ with its decoded pixels. The stream is the decoder's input,
// so it is given up after decoding succeeds; on failure it stays with its compression code, and
// copyToDDSurface refuses it.
bool CImage::DecodeJPEG() {
    if (pixels_ == nullptr) return false;
    JpegDecodeTarget target;
    target.maxWidth = largestWidth_;
    target.maxHeight = largestHeight_;
    switch (DecodeJpegStream(pixels_.get(), dataSize_, target)) {
        case JpegDecodeResult::OK:
            break;
        case JpegDecodeResult::BAD_HEADER:
            DebugLog("IMAGE: JPG file header is invalid!\n");
            return false;
        case JpegDecodeResult::CORRUPT:
            DebugLog("IMAGE: decompress from JPG resulted in errors, possibly from corrupt data.\n");
            return false;
        case JpegDecodeResult::WRONG_SIZE:
            DebugLog("CImage::DecodeJPEG : (ERROR) : the stream does not decode to 24-bit colour pixels\n");
            return false;
        case JpegDecodeResult::TOO_LARGE:
            DebugLog("CImage::DecodeJPEG : (ERROR) : the stream declares %u x %u pixels, more than %u x %u\n",
                     target.width, target.height, largestWidth_, largestHeight_);
            return false;
    }
    const uint64_t size = uint64_t{target.width} * target.height * target.components;
    if (size > UINT32_MAX) return false;
    pixels_ = std::move(target.owned);
    width_ = target.width;
    height_ = target.height;
    format_ = g888PixelFormat;
    // The buffer now holds plain pixels. If the JPEG code stayed, the next ConvertFormat to
    // another format would try to decode them as a stream.
    compression_ = 0;
    dataSize_ = static_cast<uint32_t>(size);
    return true;
}

// Rebuilds the picture in the target format, matching formats by formatId alone. The new buffer is
// swapped in at the end, so a failure after any JPEG decoding leaves the pixels as they were.
bool CImage::ConvertFormat(const ImagePixelFormat& target) {
    if (pixels_ == nullptr) return false;
    if (format_.formatId == target.formatId) return true;
    // Decoding changes format_, the size and the byte count, so it has to come before the checks
    // and channel plans that use them.
    if (compression_ == INK_COMPRESSION_JPEG && !DecodeJPEG()) return false;

    if (!IsPixelSize(format_.bitsPerPixel) || !IsPixelSize(target.bitsPerPixel)) {
        DebugLog("CImage::ConvertFormat : (ERROR) : cannot convert %u-bit pixels to %u bits\n", format_.bitsPerPixel,
                 target.bitsPerPixel);
        return false;
    }
    const uint32_t sourceBytes = format_.bitsPerPixel / 8;
    const uint32_t targetBytes = target.bitsPerPixel / 8;
    const uint64_t pixelCount = uint64_t{width_} * height_;
    if (pixelCount * sourceBytes > dataSize_) {
        DebugLog("CImage::ConvertFormat : (ERROR) : %u bytes do not hold %u x %u pixels\n", dataSize_, width_,
                 height_);
        return false;
    }
    // The result can outgrow the 32-bit byte count though the source fits: going from 16 to 32
    // bits doubles it.
    const uint64_t size = pixelCount * targetBytes;
    if (size > UINT32_MAX) return false;
    std::unique_ptr<uint8_t[]> converted(new (std::nothrow) uint8_t[size]());
    if (converted == nullptr) return false;

    // Alpha, red, green, blue: each width is the distance to the shift above, and alpha is
    // measured from the pixel's top bit. In 16 bits, shifts of 15, 10, 5 and 0 give widths of 1,
    // 5, 5 and 5.
    const ChannelPlan plans[4] = {
        {format_.aMask, format_.aShift, ChannelWidth(format_.bitsPerPixel, format_.aShift), target.aShift,
         ChannelWidth(target.bitsPerPixel, target.aShift)},
        {format_.rMask, format_.rShift, ChannelWidth(format_.aShift, format_.rShift), target.rShift,
         ChannelWidth(target.aShift, target.rShift)},
        {format_.gMask, format_.gShift, ChannelWidth(format_.rShift, format_.gShift), target.gShift,
         ChannelWidth(target.rShift, target.gShift)},
        {format_.bMask, format_.bShift, ChannelWidth(format_.gShift, format_.bShift), target.bShift,
         ChannelWidth(target.gShift, target.bShift)},
    };
    const uint8_t* from = pixels_.get();
    uint8_t* to = converted.get();
    for (uint64_t i = 0; i < pixelCount; ++i) {
        const uint32_t word = ReadWord(from + i * sourceBytes, sourceBytes);
        uint32_t out = 0;
        for (const ChannelPlan& plan : plans) out |= ConvertChannel(word, plan);
        WriteWord(to + i * targetBytes, targetBytes, out);
    }
    pixels_ = std::move(converted);
    format_ = target;
    dataSize_ = static_cast<uint32_t>(size);
    return true;
}

// Writes a 16-bit TGA file. A picture in another format is converted in place first, so the image
// itself stays 1555 afterwards, even if the file cannot be written.
bool CImage::SaveTGA(const char* path) {
    if (dataSize_ == 0 || path == nullptr) return false;
    // The header holds 16-bit sizes.
    if (width_ > 0xFFFF || height_ > 0xFFFF) {
        DebugLog("CImage::SaveTGA : (ERROR) : %u x %u is too large for a TGA file\n", width_, height_);
        return false;
    }
    if (format_.formatId != IMAGE_FORMAT_1555 && !ConvertFormat(g1555PixelFormat)) return false;

    ByteWriter header;
    header.U8(0);  // no image id
    header.U8(0);  // no colour map
    header.U8(2);  // uncompressed true colour
    // The colour map description, unused here. It is followed by the x and y origin, the size, the
    // bits per pixel and the descriptor byte, 18 bytes in all.
    header.Zeros(5);
    header.U16(0);
    header.U16(0);
    header.U16(static_cast<uint16_t>(width_));
    header.U16(static_cast<uint16_t>(height_));
    header.U8(16);
    // The picture's top row first, and the origin at the upper left said so:
    // the image holds its rows from the bottom up, but a viewer that ignores
    // the origin of a TGA file (as many do) would show a picture stored that
    // way upside down.
    header.U8(TGA_ORIGIN_UPPER_LEFT);

    cFileHandle file;
    if (file.Open(path, "wb") != 0) return false;
    const size_t rowBytes = size_t{format_.bitsPerPixel / 8} * width_;
    bool written = file.Write(header.Data().data(), header.Size(), 1) == 1;
    // Counting from height_ down to 1 and using row - 1 keeps the unsigned counter from passing
    // below 0. For a height of 3, rows 2, 1 and 0 are written.
    for (uint32_t row = height_; written && row > 0 && rowBytes > 0; --row) {
        written = file.Write(pixels_.get() + size_t{row - 1} * rowBytes, rowBytes, 1) == 1;
    }
    file.Close();
    return written;
}

// Copies the pixels without converting them, so the caller must bring the image to the surface's
// size and bit depth beforehand. A mismatch on a surface that did lock returns false without
// trying the temporary one.
bool CImage::copyToDDSurface(gfx::Surface* surface) {
    if (surface == nullptr) return false;
    // Rows go top first; the size and depth must match exactly.
    auto copyRows = [this](const gfx::LockedRect& locked) {
        if (locked.width != width_ || locked.height != height_ || LockedBits(locked) != format_.bitsPerPixel ||
            pixels_ == nullptr || compression_ == INK_COMPRESSION_JPEG) {
            return false;
        }
        const size_t rowBytes = size_t{format_.bitsPerPixel / 8} * width_;
        if (uint64_t{rowBytes} * height_ > dataSize_) return false;
        for (uint32_t y = 0; y < height_; ++y) {
            // The pitch is the surface's own distance between rows and may exceed rowBytes. The
            // signed offset also allows for a negative pitch.
            std::memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch,
                        pixels_.get() + y * rowBytes, rowBytes);
        }
        return true;
    };

    gfx::LockedRect locked;
    const gfx::Result lockResult = surface->Lock(nullptr, locked, gfx::LOCK_WAIT);
    if (!gfx::Failed(lockResult)) {
        const bool copied = copyRows(locked);
        surface->Unlock();
        return copied;
    }
    DebugLog("CImage::copyToDDSurface : initial lock failed.\n");
    DebugLog("           fail_code %i\n", static_cast<int>(lockResult));
    gfx::DrawSystem* drawSystem = surface->GetDrawSystem();
    if (drawSystem == nullptr) return false;
    gfx::Surface* temporary = CreateTemporarySurface(drawSystem, width_, height_);
    if (temporary == nullptr) return false;
    if (gfx::Failed(temporary->Lock(nullptr, locked, gfx::LOCK_WAIT))) {
        temporary->Release();
        return false;
    }
    const bool copied = copyRows(locked);
    temporary->Unlock();
    bool blitted = false;
    // The blit waits until the temporary is unlocked and runs if the rows were copied, so a
    // mismatch leaves the target surface unchanged.
    if (copied) blitted = !gfx::Failed(surface->Blt(nullptr, temporary, nullptr, gfx::BLT_WAIT, nullptr));
    temporary->Release();
    return blitted;
}

// Takes over a surface's pixels. The image's own buffer and format are kept when the byte count
// already matches; otherwise the picture is made anew from the surface's layout.
bool CImage::CopyFromDDSurface(gfx::Surface* surface) {
    if (surface == nullptr) return false;
    gfx::Surface* locked = surface;
    gfx::Surface* temporary = nullptr;
    gfx::LockedRect area;
    if (gfx::Failed(surface->Lock(nullptr, area, gfx::LOCK_WAIT))) {
        gfx::DrawSystem* drawSystem = surface->GetDrawSystem();
        if (drawSystem == nullptr) return false;
        temporary = CreateTemporarySurface(drawSystem, width_, height_);
        if (temporary == nullptr) return false;
        if (gfx::Failed(temporary->Blt(nullptr, surface, nullptr, gfx::BLT_WAIT, nullptr)) ||
            gfx::Failed(temporary->Lock(nullptr, area, gfx::LOCK_WAIT))) {
            temporary->Release();
            return false;
        }
        locked = temporary;
    }
    // Once a lock is held, each return goes through here, so that whichever surface was locked
    // gets unlocked and a temporary is released after its unlock.
    auto finish = [&](bool result) {
        locked->Unlock();
        if (temporary != nullptr) temporary->Release();
        return result;
    };

    const uint32_t bits = LockedBits(area);
    if (uint64_t{bits / 8} * area.width * area.height != dataSize_) {
        const gfx::PixelFormat surfaceFormat = gfx::FormatOfLayout(area.layout);
        const ImagePixelFormat* format = nullptr;
        // The masks tell 1555 from the other 16-bit layouts, which are all taken as 565.
        if (bits == 16 && surfaceFormat.redMask == 0x7C00 && surfaceFormat.greenMask == 0x03E0 &&
            surfaceFormat.blueMask == 0x001F) {
            DebugLog("Pixel Format is:  g1555PixelFormat");
            format = &g1555PixelFormat;
        } else if (bits == 16) {
            format = &g565PixelFormat;
        } else if (bits == 24) {
            format = &g888PixelFormat;
        } else if (bits == 32) {
            format = &g8888PixelFormat;
        }
        // The old picture goes first, so a layout without a matching format leaves the image
        // empty.
        Free();
        if (format == nullptr || !Create(area.width, area.height, *format)) return finish(false);
    }
    // Equal byte counts do not prove equal shapes: 64 x 32 and 32 x 64 pixels of 16 bits both take
    // 4096 bytes. Such a pair is refused here.
    if (area.width != width_ || area.height != height_ || bits != format_.bitsPerPixel) return finish(false);
    const size_t rowBytes = size_t{bits / 8} * width_;
    for (uint32_t y = 0; y < height_; ++y) {
        // Rows are stored from the bottom up, the order SaveTGA expects: with a height of 4,
        // surface row 0 goes to image row 3.
        std::memcpy(pixels_.get() + (height_ - 1 - y) * rowBytes,
                    static_cast<const uint8_t*>(area.bits) + static_cast<ptrdiff_t>(y) * area.pitch, rowBytes);
    }
    return finish(true);
}
