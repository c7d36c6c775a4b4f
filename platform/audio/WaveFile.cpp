/*
 * Parses the header chunks of a wave image into a WaveInfo and, the other way, writes 16-bit
 * samples out behind a plain PCM header. The reader walks the chunk list once, gathers values in a
 * local copy and checks their ranges after the walk. Multi-byte values are put together and taken
 * apart byte by byte, so the result does not depend on the host's byte order.
 */
#include "platform/audio/WaveFile.h"

#include <string>

#include "platform/audio/WaveLayout.h"
#include "platform/debug/DebugOutput.h"

namespace platform::audio {

namespace {

uint32_t U16(std::span<const uint8_t> b, size_t at) { return b[at] | (static_cast<uint32_t>(b[at + 1]) << 8); }
uint32_t U32(std::span<const uint8_t> b, size_t at) {
    return b[at] | (static_cast<uint32_t>(b[at + 1]) << 8) | (static_cast<uint32_t>(b[at + 2]) << 16) |
           (static_cast<uint32_t>(b[at + 3]) << 24);
}

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

bool Fail(const std::string& what) {
    WriteLogLine("ReadWaveInfo : (ERROR) : " + what + "\n");
    return false;
}

}  // namespace

// The walk ends at the first data chunk, so the format chunk has to come before it. Format code
// and bit depth are passed on as read; whether they can be played is for the caller to decide.
bool ReadWaveInfo(std::span<const uint8_t> image, WaveInfo& info) {
    if (image.size() < wave::RIFF_HEADER_SIZE || U32(image, 0) != wave::RIFF_TAG || U32(image, 8) != wave::WAVE_TAG)
        return Fail("not a wave file");
    WaveInfo found;
    bool haveFormat = false;
    bool haveData = false;
    size_t at = wave::RIFF_HEADER_SIZE;
    // `at` never exceeds the image size, so the subtraction cannot wrap.
    while (!haveData && image.size() - at >= wave::CHUNK_HEADER_SIZE) {
        const uint32_t tag = U32(image, at);
        const uint32_t size = U32(image, at + 4);
        const size_t body = at + wave::CHUNK_HEADER_SIZE;
        const size_t available = image.size() - body;
        if (tag == wave::FORMAT_TAG) {
            // Unlike a data chunk, a format chunk is not cut to fit: its 16 bytes are read just
            // below and must be there.
            if (size < wave::FORMAT_SIZE || size > available) return Fail("format chunk cut short");
            found.format = U16(image, body + wave::FORMAT_TAG_AT);
            found.channels = U16(image, body + wave::CHANNELS_AT);
            found.rate = U32(image, body + wave::RATE_AT);
            found.blockAlign = U16(image, body + wave::BLOCK_ALIGN_AT);
            found.bits = U16(image, body + wave::BITS_AT);
            haveFormat = true;
        } else if (tag == wave::DATA_TAG) {
            found.dataOffset = static_cast<uint32_t>(body);
            found.dataBytes = static_cast<uint32_t>(size < available ? size : available);
            haveData = true;
        }
        // A chunk that ends at or past the end of the image (its pad byte
        // included) is the last one.
        const size_t next = body + size + (size & 1u);
        // Odd bodies have a pad byte: a body of 5 bytes at offset 20 puts the next header at 26.
        if (next > image.size()) break;
        at = next;
    }
    if (!haveFormat) return Fail("no format chunk");
    if (!haveData) return Fail("no data chunk");
    if (found.channels == 0 || found.channels > wave::MAX_CHANNELS)
        return Fail("channel count " + std::to_string(found.channels));
    if (found.rate < wave::MIN_RATE || found.rate > wave::MAX_RATE) return Fail("rate " + std::to_string(found.rate));
    if (found.blockAlign == 0) return Fail("block size 0");
    // Written after the last check, so a failed call leaves the caller's `info` as it was.
    info = found;
    return true;
}

std::vector<uint8_t> BuildPcmWave(uint32_t channels, uint32_t rate, std::span<const int16_t> samples) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(wave::PCM_HEADER_SIZE + dataBytes);
    Put32(out, wave::RIFF_TAG);
    // The RIFF size leaves out its own tag and size field: 100 samples give 44 - 8 + 200 = 236.
    Put32(out, wave::PCM_HEADER_SIZE - wave::CHUNK_HEADER_SIZE + dataBytes);
    Put32(out, wave::WAVE_TAG);
    Put32(out, wave::FORMAT_TAG);
    Put32(out, wave::FORMAT_SIZE);
    Put16(out, wave::FORMAT_PCM);
    Put16(out, channels);
    Put32(out, rate);
    // Byte rate, then bytes per frame: 22050 Hz stereo gives 88200 and 4.
    Put32(out, rate * channels * 2);
    Put16(out, channels * 2);
    Put16(out, 16);
    Put32(out, wave::DATA_TAG);
    Put32(out, dataBytes);
    for (int16_t sample : samples) Put16(out, static_cast<uint16_t>(sample));
    return out;
}

}  // namespace platform::audio
