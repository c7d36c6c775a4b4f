/*
 * Decodes sound from a memory image or a file into 16-bit samples through libsndfile. Both ways of
 * opening first close what was open, then copy the shape of the sound from the library and let
 * Finish accept or reject it. A memory image is read through the callbacks below, which share one
 * MemoryImage as their user pointer. Read and Seek count in frames and do nothing useful until an
 * open has succeeded.
 */
#include "platform/audio/SoundDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/audio/SoundFileType.h"
#include "platform/audio/WaveLayout.h"
#include "platform/debug/DebugOutput.h"
#include "platform/fs/PathResolver.h"

namespace platform::audio {

namespace {

// The bytes of an image being decoded and the read position in them.
struct MemoryImage {
    // Only a view: the caller's bytes must stay alive and unchanged until Close.
    std::span<const uint8_t> image;
    sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryImage*>(user)->image.size()); }

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
    auto* state = static_cast<MemoryImage*>(user);
    const auto size = static_cast<sf_count_t>(state->image.size());
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = state->position;
    if (whence == SEEK_END) base = size;
    const sf_count_t target = base + offset;
    // The end itself is a valid target. With 100 bytes, SEEK_END and -10 gives 90, and 0 gives
    // 100, but 1 is refused and leaves the position alone.
    if (target < 0 || target > size) return -1;
    state->position = target;
    return target;
}

sf_count_t MemoryRead(void* buffer, sf_count_t count, void* user) {
    auto* state = static_cast<MemoryImage*>(user);
    const sf_count_t left = static_cast<sf_count_t>(state->image.size()) - state->position;
    // At position 90 of 100, a request for 40 yields 10; at the end it yields 0. MemorySeek keeps
    // the position within the image, so `left` is never negative, which clamp relies on.
    const sf_count_t take = std::clamp<sf_count_t>(count, 0, left);
    if (take > 0) std::memcpy(buffer, state->image.data() + state->position, static_cast<size_t>(take));
    state->position += take;
    return take;
}

sf_count_t MemoryTell(void* user) { return static_cast<MemoryImage*>(user)->position; }

}  // namespace

// Held on the heap because libsndfile keeps the address of `memory` for as long as the handle is
// open.
struct SoundDecoder::State {
    SNDFILE* file = nullptr;
    MemoryImage memory;
    SF_VIRTUAL_IO io{};
};

SoundDecoder::SoundDecoder() = default;

SoundDecoder::~SoundDecoder() { Close(); }

bool SoundDecoder::IsOpen() const { return state_ != nullptr && state_->file != nullptr; }

void SoundDecoder::Close() {
    // The handle goes first, since it still refers to the state freed on the next line.
    if (state_ && state_->file != nullptr) sf_close(state_->file);
    state_.reset();
    channels_ = rate_ = 0;
    frames_ = 0;
}

bool SoundDecoder::OpenMemory(std::span<const uint8_t> image, Accept accept) {
    Close();
    const FileType type = DetectFileType(image);
    if (accept == Accept::Wave && type != FileType::Wave) return false;
    // MPEG data has no firm signature beyond its frame sync; anything but a
    // recognised other kind is handed to the decoder.
    if (accept == Accept::Mp3 && type != FileType::Mp3 && type != FileType::Unknown) return false;
    state_ = std::make_unique<State>();
    state_->memory.image = image;
    // The null entry is the write callback, not needed when opening with SFM_READ.
    state_->io = SF_VIRTUAL_IO{MemoryLength, MemorySeek, MemoryRead, nullptr, MemoryTell};
    SF_INFO info{};
    state_->file = sf_open_virtual(&state_->io, SFM_READ, &info, &state_->memory);
    // Unknown data was let through above, so the library's own verdict on the container settles
    // whether it is MPEG.
    if (state_->file != nullptr && accept == Accept::Mp3 && (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG) {
        sf_close(state_->file);
        state_->file = nullptr;
    }
    channels_ = static_cast<uint32_t>(std::max(info.channels, 0));
    rate_ = static_cast<uint32_t>(std::max(info.samplerate, 0));
    frames_ = static_cast<uint64_t>(std::max<sf_count_t>(info.frames, 0));
    return Finish();
}

bool SoundDecoder::OpenFile(std::string_view path) {
    Close();
    state_ = std::make_unique<State>();
    SF_INFO info{};
    const std::string resolved = ResolvePath(path);
    state_->file = sf_open(resolved.c_str(), SFM_READ, &info);
    if (state_->file == nullptr) {
        // With no handle to ask, a null argument fetches the error of the failed open.
        WriteLogLine("SoundDecoder::OpenFile : (ERROR) : " + resolved + ": " + sf_strerror(nullptr) + "\n");
    }
    channels_ = static_cast<uint32_t>(std::max(info.channels, 0));
    rate_ = static_cast<uint32_t>(std::max(info.samplerate, 0));
    frames_ = static_cast<uint64_t>(std::max<sf_count_t>(info.frames, 0));
    return Finish();
}

// Keeps an opened file only when its shape can be played.
bool SoundDecoder::Finish() {
    // A failed open also ends here, and Close then clears the shape and state together.
    if (state_->file != nullptr && channels_ >= 1 && channels_ <= wave::MAX_CHANNELS && rate_ >= wave::MIN_RATE &&
        rate_ <= wave::MAX_RATE) {
        return true;
    }
    Close();
    return false;
}

size_t SoundDecoder::Read(int16_t* samples, size_t frames) {
    if (!IsOpen() || frames == 0) return 0;
    // Samples are interleaved, so the buffer must hold `frames` times the channel count: 512
    // stereo frames fill 1024 values.
    const sf_count_t read = sf_readf_short(state_->file, samples, static_cast<sf_count_t>(frames));
    return read > 0 ? static_cast<size_t>(read) : 0;
}

bool SoundDecoder::Seek(uint64_t frame) {
    if (!IsOpen()) return false;
    return sf_seek(state_->file, static_cast<sf_count_t>(frame), SEEK_SET) >= 0;
}

}  // namespace platform::audio
