/*
 * Compresses samples into an in-memory JPEG stream with libjpeg, and can change the size that an
 * existing stream declares. EncodeJpeg checks the input and copies the result into a vector, while
 * Encode makes the library calls. A fatal library error jumps from EncoderErrorExit back into
 * Encode, which cleans up and returns false.
 */
#include "tools/forge/textures/JpegEncoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace forge {
namespace {

// manager has to stay the first member: libjpeg keeps a pointer to it, and EncoderErrorExit casts
// that pointer to the whole struct to reach jump.
struct EncoderErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg does not allow error_exit to return, and its default handler ends the process; the jump
// turns the error into a failed call.
[[noreturn]] void EncoderErrorExit(j_common_ptr common) {
    std::longjmp(reinterpret_cast<EncoderErrorTrap*>(common->err)->jump, 1);
}

// Plain C objects only in this frame: the error handler jumps back here.
bool Encode(uint32_t width, uint32_t height, const uint8_t* samples, int components, int quality, bool progressive,
            unsigned char** output, unsigned long* outputSize) {
    jpeg_compress_struct compressor;
    EncoderErrorTrap trap;
    // The error manager and the jump target are in place before jpeg_create_compress, which can
    // itself report an error.
    compressor.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = EncoderErrorExit;
    if (setjmp(trap.jump) != 0) {
        jpeg_destroy_compress(&compressor);
        return false;
    }
    jpeg_create_compress(&compressor);
    jpeg_mem_dest(&compressor, output, outputSize);
    compressor.image_width = width;
    compressor.image_height = height;
    compressor.input_components = components;
    compressor.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults are derived from in_color_space, so it is set first. They also reset the
    // quality tables and the scan script, so those calls come after.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    if (progressive) jpeg_simple_progression(&compressor);
    jpeg_start_compress(&compressor, TRUE);
    const size_t stride = size_t{width} * static_cast<size_t>(components);
    while (compressor.next_scanline < compressor.image_height) {
        // The cast is needed because JSAMPROW is not const; compression only reads the row.
        // jpeg_write_scanlines advances next_scanline, which ends the loop.
        JSAMPROW row = const_cast<JSAMPROW>(samples + compressor.next_scanline * stride);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    return true;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(uint32_t width, uint32_t height, const std::vector<uint8_t>& samples, int components,
                                int quality, bool progressive) {
    // A 4 x 2 picture with 3 components needs 24 bytes; with fewer, Encode would read past the
    // vector. Surplus bytes are ignored.
    if ((components != 1 && components != 3) || width == 0 || height == 0 ||
        samples.size() < size_t{width} * height * static_cast<size_t>(components)) {
        return {};
    }
    // Starting from null makes jpeg_mem_dest allocate the buffer with malloc, hence free below.
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    std::vector<uint8_t> stream;
    if (Encode(width, height, samples.data(), components, quality, progressive, &output, &outputSize)) {
        stream.assign(output, output + outputSize);
    }
    std::free(output);
    return stream;
}

bool SetJpegDeclaredSize(std::vector<uint8_t>& stream, uint16_t width, uint16_t height) {
    // Markers after the start of image: 0xFF, a code, a big-endian length
    // that counts itself. Frame headers are codes 0xC0 to 0xCF except 0xC4
    // (Huffman tables), 0xC8 and 0xCC; they hold precision, height, width.
    size_t at = 2;
    while (at + 4 <= stream.size() && stream[at] == 0xFF) {
        const uint8_t code = stream[at + 1];
        const size_t length = size_t{stream[at + 2]} << 8 | stream[at + 3];
        const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        // 7 is the least length that covers the length itself (2), precision (1), height (2) and
        // width (2); at + 8 is the last byte written.
        if (frame && length >= 7 && at + 9 <= stream.size()) {
            stream[at + 5] = static_cast<uint8_t>(height >> 8);
            stream[at + 6] = static_cast<uint8_t>(height);
            stream[at + 7] = static_cast<uint8_t>(width >> 8);
            stream[at + 8] = static_cast<uint8_t>(width);
            return true;
        }
        // The length leaves out the two marker bytes: after a segment at 2 with length 16 comes
        // the one at 20.
        at += 2 + length;
    }
    return false;
}

}  // namespace forge
