/*
 * Supplies interleaved 16-bit frames from memory, from a queue the caller feeds, or from a file
 * being decoded. Read copies what is there, moves the place on and returns the frames delivered,
 * which may be fewer than asked.
 */
#include "platform/audio/detail/PcmSource.h"

#include <algorithm>
#include <cstring>

namespace platform::audio::detail {

MemoryPcm::MemoryPcm(uint32_t channels, uint32_t rate, std::vector<int16_t> samples)
    : channels_(channels), rate_(rate), samples_(std::move(samples)) {}

size_t MemoryPcm::Read(int16_t* samples, size_t frames) {
    const uint64_t left = Frames() - std::min(frame_, Frames());
    const size_t take = static_cast<size_t>(std::min<uint64_t>(frames, left));
    if (take > 0) std::memcpy(samples, samples_.data() + frame_ * channels_, take * channels_ * sizeof(int16_t));
    frame_ += take;
    return take;
}

bool MemoryPcm::Seek(uint64_t frame) {
    // The frame just past the end is accepted, and the next Read then returns 0.
    if (frame > Frames()) return false;
    frame_ = frame;
    return true;
}

FedPcm::FedPcm(uint32_t channels, uint32_t rate) : channels_(channels), rate_(rate) {}

size_t FedPcm::Read(int16_t* samples, size_t frames) {
    const size_t take = static_cast<size_t>(std::min<uint64_t>(frames, Waiting()));
    if (take > 0) std::memcpy(samples, samples_.data() + read_, take * channels_ * sizeof(int16_t));
    // read_ counts samples, not frames: 100 stereo frames move it by 200.
    read_ += take * channels_;
    return take;
}

bool FedPcm::Seek(uint64_t frame) {
    static_cast<void>(frame);
    return false;
}

void FedPcm::Queue(std::span<const int16_t> samples) {
    // What was read is dropped before the buffer grows, so it holds no more
    // than the frames waiting and the new block.
    samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(read_));
    read_ = 0;
    samples_.insert(samples_.end(), samples.begin(), samples.end());
}

std::unique_ptr<DecoderPcm> DecoderPcm::Open(std::string_view path) {
    auto source = std::make_unique<DecoderPcm>();
    // On failure the half-made source is destroyed with its pointer.
    if (!source->decoder_.OpenFile(path)) return nullptr;
    return source;
}

}  // namespace platform::audio::detail
