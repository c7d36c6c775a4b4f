/*
 * Names the kind of a sound image from its first bytes and digs a DLS collection out of a larger
 * image. Both functions read tags as little-endian words through U32, which does no bounds check,
 * so its callers must make sure first that the bytes are there. Nothing is kept between calls.
 */
#include "platform/audio/SoundFileType.h"

#include "platform/audio/WaveLayout.h"
#include "platform/audio/XmiLayout.h"

namespace platform::audio {

namespace {

uint32_t U32(std::span<const uint8_t> b, size_t at) {
    return b[at] | (static_cast<uint32_t>(b[at + 1]) << 8) | (static_cast<uint32_t>(b[at + 2]) << 16) |
           (static_cast<uint32_t>(b[at + 3]) << 24);
}

// MPEG audio frame sync: eleven set bits.
bool IsFrameSync(std::span<const uint8_t> b) { return b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0; }

}  // namespace

FileType DetectFileType(std::span<const uint8_t> image) {
    if (image.size() >= 3 && image[0] == 'I' && image[1] == 'D' && image[2] == '3') return FileType::Mp3;
    if (IsFrameSync(image)) return FileType::Mp3;
    // The MP3 tests above need just 3 and 2 bytes; from here on the reads reach offset 11, so 12
    // bytes must be present.
    if (image.size() < wave::RIFF_HEADER_SIZE) return FileType::Unknown;
    const uint32_t tag = U32(image, 0);
    const uint32_t form = U32(image, 8);
    if (tag == wave::RIFF_TAG) {
        if (form == wave::WAVE_TAG) return FileType::Wave;
        if (form == wave::DLS_FORM) return FileType::InstrumentSet;
        if (form == wave::SOUNDFONT_FORM) return FileType::SoundFont;
        return FileType::Unknown;
    }
    if ((tag == xmi::FORM_TAG || tag == xmi::CAT_TAG) && (form == xmi::XDIR_FORM || form == xmi::XMID_FORM))
        return FileType::Xmi;
    return FileType::Unknown;
}

bool FindInstrumentSet(std::span<const uint8_t> image, std::vector<uint8_t>& set) {
    for (size_t at = 0; image.size() - at >= wave::RIFF_HEADER_SIZE; ++at) {
        if (U32(image, at) != wave::RIFF_TAG || U32(image, at + 8) != wave::DLS_FORM) continue;
        const uint32_t size = U32(image, at + 4);
        // The size does not count the 8-byte chunk header: a size field of 100 copies 108 bytes. A
        // match that claims more than the image holds is passed over and the scan goes on one byte
        // later.
        if (size > image.size() - at - wave::CHUNK_HEADER_SIZE) continue;
        set.assign(image.begin() + static_cast<std::ptrdiff_t>(at),
                   image.begin() + static_cast<std::ptrdiff_t>(at + wave::CHUNK_HEADER_SIZE + size));
        return true;
    }
    return false;
}

}  // namespace platform::audio
