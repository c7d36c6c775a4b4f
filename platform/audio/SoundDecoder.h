#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace platform::audio {

// Decodes a sound file (wave files with PCM or ADPCM data, MP3) into 16-bit
// interleaved samples, from memory or from a file on disk. Mono and stereo
// only. Game thread or the device's service thread, one at a time.
class SoundDecoder {
public:
    enum class Accept { Wave, Mp3 };

    SoundDecoder();
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // Opens an image that must outlive the decoder; false when its bytes are
    // not of the accepted kind or cannot be decoded.
    bool OpenMemory(std::span<const uint8_t> image, Accept accept);
    // Opens a file, resolved like every data path; any kind the library reads.
    bool OpenFile(std::string_view path);
    void Close();
    bool IsOpen() const;

    uint32_t Channels() const { return channels_; }
    uint32_t Rate() const { return rate_; }
    // Frames (one sample per channel) in the file, as the library counts them.
    uint64_t Frames() const { return frames_; }

    // Reads up to `frames` frames; the number read, 0 at the end.
    size_t Read(int16_t* samples, size_t frames);
    bool Seek(uint64_t frame);

private:
    struct State;
    bool Finish();

    std::unique_ptr<State> state_;
    uint32_t channels_ = 0;
    uint32_t rate_ = 0;
    uint64_t frames_ = 0;
};

}  // namespace platform::audio
