/*
 * Decodes a whole JPEG stream from memory with the JPEG library. The library pulls its input
 * through a source manager that copies the caller's block piece by piece into a small window, and
 * its fatal errors come back by a long jump to the decode function. That function reads the
 * header, checks the declared size against the target, and only then starts decoding and writes
 * the rows. The block's position is the state shared by the source callbacks and never passes the
 * block's size.
 */
#include "engine/textures/detail/JpegStream.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

namespace {

constexpr size_t WINDOW_SIZE = 4096;
// Rows handed to the decoder at once: more than any row group it makes.
constexpr JDIMENSION MAX_ROWS_AT_ONCE = 32;
const JOCTET FAKE_END_OF_IMAGE[2] = {0xFF, JPEG_EOI};

// The manager must stay the first member: the library keeps only a pointer to it, and SourceOf
// casts that pointer back to the whole struct.
struct JpegMemorySource {
    jpeg_source_mgr manager;
    JpegMemoryBlock* block;
    JOCTET* window;
};

JpegMemorySource* SourceOf(j_decompress_ptr decompressor) {
    return reinterpret_cast<JpegMemorySource*>(decompressor->src);
}

void JpegMemoryInitSource(j_decompress_ptr decompressor) { SourceOf(decompressor)->block->position = 0; }

// Hands over the next piece of the block. A 5000-byte stream arrives as 4096 bytes, then 904, and
// a further call gets the end marker.
boolean JpegMemoryFillInputBuffer(j_decompress_ptr decompressor) {
    JpegMemorySource* source = SourceOf(decompressor);
    JpegMemoryBlock* block = source->block;
    const size_t left = block->size - block->position;
    if (left == 0) {
        // The stream is used up: end the image so the decoder stops, and
        // count it as a warning so the decode is reported as corrupt.
        WARNMS(decompressor, JWRN_JPEG_EOF);
        source->manager.next_input_byte = FAKE_END_OF_IMAGE;
        source->manager.bytes_in_buffer = sizeof(FAKE_END_OF_IMAGE);
        // TRUE tells the decoder that data is ready. The position has not moved, so each later
        // call ends up here again and supplies the marker anew.
        return TRUE;
    }
    const size_t count = left < WINDOW_SIZE ? left : WINDOW_SIZE;
    std::memcpy(source->window, block->base + block->position, count);
    block->position += count;
    source->manager.next_input_byte = source->window;
    source->manager.bytes_in_buffer = count;
    return TRUE;
}

// Skips first within the window, then in the block. With 100 bytes left in the window and a skip
// of 300, the window is emptied and the position moves on by 200.
void JpegMemorySkipInputData(j_decompress_ptr decompressor, long count) {
    if (count <= 0) return;
    JpegMemorySource* source = SourceOf(decompressor);
    const size_t wanted = static_cast<size_t>(count);
    if (wanted <= source->manager.bytes_in_buffer) {
        source->manager.next_input_byte += wanted;
        source->manager.bytes_in_buffer -= wanted;
        return;
    }
    const size_t remainder = wanted - source->manager.bytes_in_buffer;
    source->manager.bytes_in_buffer = 0;
    JpegMemoryBlock* block = source->block;
    const size_t left = block->size - block->position;
    // Stopping at the block's end keeps size minus position from wrapping around; a skip past the
    // end leads to the end marker at the next fill.
    block->position += remainder < left ? remainder : left;
}

void JpegMemoryTermSource(j_decompress_ptr) {}

// As with the source, the manager comes first so that the error handler can cast the library's
// pointer back and reach the jump buffer.
struct JpegErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// The library requires that this handler does not return to it, so control leaves by the jump.
[[noreturn]] void JpegErrorExit(j_common_ptr common) {
    std::longjmp(reinterpret_cast<JpegErrorTrap*>(common->err)->jump, 1);
}

// The decoder's own texts are not wanted; failures are reported by result.
void JpegOutputMessage(j_common_ptr) {}

}  // namespace

void SetJpegMemorySource(jpeg_decompress_struct* decompressor, JpegMemoryBlock* block) {
    // The source and its window come from the decompressor's permanent pool: they are made once,
    // reused if another block is set, and freed when the decompressor is destroyed.
    if (decompressor->src == nullptr) {
        auto* source = static_cast<JpegMemorySource*>((*decompressor->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(decompressor), JPOOL_PERMANENT, sizeof(JpegMemorySource)));
        source->window = static_cast<JOCTET*>((*decompressor->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(decompressor), JPOOL_PERMANENT, WINDOW_SIZE));
        decompressor->src = &source->manager;
    }
    JpegMemorySource* source = SourceOf(decompressor);
    source->block = block;
    source->manager.init_source = JpegMemoryInitSource;
    source->manager.fill_input_buffer = JpegMemoryFillInputBuffer;
    source->manager.skip_input_data = JpegMemorySkipInputData;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = JpegMemoryTermSource;
    // An empty window makes the decoder call the fill function for its first byte.
    source->manager.next_input_byte = nullptr;
    source->manager.bytes_in_buffer = 0;
}

// Only plain C objects live in this function's frame, so the long jump out
// of the decoder's error handler skips no destructor.
JpegDecodeResult DecodeJpegStream(const uint8_t* source, size_t size, JpegDecodeTarget& target) {
    jpeg_decompress_struct decompressor;
    JpegErrorTrap trap;
    JpegMemoryBlock block{source, 0, size};
    // Volatile because it changes after setjmp and is read after the jump, where an ordinary local
    // would have an indeterminate value.
    volatile bool headerRead = false;

    decompressor.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = JpegErrorExit;
    trap.manager.output_message = JpegOutputMessage;
    // This must be armed before the decompressor is created, because creation can already raise a
    // fatal error.
    if (setjmp(trap.jump) != 0) {
        jpeg_destroy_decompress(&decompressor);
        return headerRead ? JpegDecodeResult::CORRUPT : JpegDecodeResult::BAD_HEADER;
    }
    jpeg_create_decompress(&decompressor);
    SetJpegMemorySource(&decompressor, &block);
    if (jpeg_read_header(&decompressor, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&decompressor);
        return JpegDecodeResult::BAD_HEADER;
    }
    headerRead = true;
    if (target.fastDct) decompressor.dct_method = JDCT_IFAST;
    // The output size is known from the header alone. Everything is checked
    // against it before jpeg_start_decompress, which allocates whole-image
    // buffers for progressive streams: a few hundred bytes can declare
    // gigabytes of pixels.
    jpeg_calc_output_dimensions(&decompressor);
    target.width = decompressor.output_width;
    target.height = decompressor.output_height;
    target.components = static_cast<uint32_t>(decompressor.output_components);
    if (target.fixed == nullptr && (target.width > target.maxWidth || target.height > target.maxHeight)) {
        jpeg_destroy_decompress(&decompressor);
        return JpegDecodeResult::TOO_LARGE;
    }
    // The sums are done in 64 bits: 65500 x 65500 pixels of three bytes make 12,870,750,000,
    // beyond 32 bits.
    const uint64_t stride = uint64_t{target.width} * target.components;
    const uint64_t total = stride * target.height;
    // A grayscale stream comes out with one component and is refused here.
    bool fits = target.components == 3 && total > 0;
    if (target.requiredWidth != 0 && target.width != target.requiredWidth) fits = false;
    if (target.requiredHeight != 0 && target.height != target.requiredHeight) fits = false;
    if (target.fixed != nullptr && total != target.fixedSize) fits = false;
    if (!fits) {
        jpeg_destroy_decompress(&decompressor);
        return JpegDecodeResult::WRONG_SIZE;
    }
    jpeg_start_decompress(&decompressor);
    uint8_t* destination = target.fixed;
    if (destination == nullptr) {
        // The buffer belongs to the caller's target, so a jump out of the decoder later on does
        // not leak it.
        target.owned.reset(new (std::nothrow) uint8_t[total]);
        destination = target.owned.get();
        if (destination == nullptr) {
            jpeg_destroy_decompress(&decompressor);
            return JpegDecodeResult::WRONG_SIZE;
        }
    }

    // The decoder writes the rows in place, as many at a time as it makes.
    JSAMPROW rows[MAX_ROWS_AT_ONCE];
    while (decompressor.output_scanline < decompressor.output_height) {
        const JDIMENSION line = decompressor.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(decompressor.output_height - line, MAX_ROWS_AT_ONCE);
        // Row pointers are rebuilt on each pass from output_scanline, which the library advances
        // by the number of rows it wrote, possibly fewer than offered.
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = destination + (line + i) * stride;
        if (jpeg_read_scanlines(&decompressor, rows, count) == 0) break;
    }
    const bool complete = decompressor.output_scanline == decompressor.output_height;
    jpeg_finish_decompress(&decompressor);
    // Read after finishing, because that step reads on to the end marker and can add a warning: a
    // stream with all its rows but no end marker counts as corrupt.
    const long warnings = trap.manager.num_warnings;
    jpeg_destroy_decompress(&decompressor);
    return complete && warnings == 0 ? JpegDecodeResult::OK : JpegDecodeResult::CORRUPT;
}
