#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/SoundDecoder.h"

namespace platform::audio::detail {

// Where a voice takes its 16-bit interleaved frames from.
class PcmSource {
public:
    virtual ~PcmSource() = default;
    virtual uint32_t Channels() const = 0;
    virtual uint32_t Rate() const = 0;
    // Frames in the whole sound; 0 when unknown until its end is read.
    virtual uint64_t Frames() const = 0;
    // Reads up to `frames` frames at the current frame; fewer at the end.
    virtual size_t Read(int16_t* samples, size_t frames) = 0;
    virtual bool Seek(uint64_t frame) = 0;
    // True when a short read means "nothing yet" rather than the end.
    virtual bool IsFed() const { return false; }
};

// A sound decoded whole into memory.
class MemoryPcm final : public PcmSource {
public:
    MemoryPcm(uint32_t channels, uint32_t rate, std::vector<int16_t> samples);
    uint32_t Channels() const override { return channels_; }
    uint32_t Rate() const override { return rate_; }
    uint64_t Frames() const override { return samples_.size() / channels_; }
    size_t Read(int16_t* samples, size_t frames) override;
    bool Seek(uint64_t frame) override;

private:
    uint32_t channels_;
    uint32_t rate_;
    std::vector<int16_t> samples_;
    uint64_t frame_ = 0;
};

// Frames handed over by the caller while they play, first in first out.
class FedPcm final : public PcmSource {
public:
    FedPcm(uint32_t channels, uint32_t rate);
    uint32_t Channels() const override { return channels_; }
    uint32_t Rate() const override { return rate_; }
    uint64_t Frames() const override { return 0; }
    size_t Read(int16_t* samples, size_t frames) override;
    // The queue has no place to go back to.
    bool Seek(uint64_t frame) override;
    bool IsFed() const override { return true; }

    // Frames waiting to be read.
    uint64_t Waiting() const { return (samples_.size() - read_) / channels_; }
    // Appends whole interleaved frames.
    void Queue(std::span<const int16_t> samples);

private:
    uint32_t channels_;
    uint32_t rate_;
    std::vector<int16_t> samples_;
    // Samples of samples_ already read.
    size_t read_ = 0;
};

// A file decoded while it plays.
class DecoderPcm final : public PcmSource {
public:
    // Null when the file cannot be opened.
    static std::unique_ptr<DecoderPcm> Open(std::string_view path);
    uint32_t Channels() const override { return decoder_.Channels(); }
    uint32_t Rate() const override { return decoder_.Rate(); }
    uint64_t Frames() const override { return decoder_.Frames(); }
    size_t Read(int16_t* samples, size_t frames) override { return decoder_.Read(samples, frames); }
    bool Seek(uint64_t frame) override { return decoder_.Seek(frame); }

private:
    SoundDecoder decoder_;
};

}  // namespace platform::audio::detail
