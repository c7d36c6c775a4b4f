#pragma once

#include <AL/al.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/FilterCatalogue.h"
#include "platform/audio/detail/Efx.h"
#include "platform/audio/detail/PcmSource.h"

namespace platform::audio::detail {

// One playing object of the real device: an OpenAL source fed from a PCM
// source through a short queue of buffers, which this class refills with the
// loop block and loop count applied. Panned voices (samples, streams,
// sequences) sit around the listener by their pan; positioned voices (3D
// samples) at their place in the world. Not thread-safe: the device locks.
class AlVoice {
public:
    static constexpr int BUFFER_COUNT = 3;
    static constexpr size_t BUFFER_FRAMES = 2048;

    AlVoice(const Efx& efx, bool positioned);
    ~AlVoice();
    AlVoice(const AlVoice&) = delete;
    AlVoice& operator=(const AlVoice&) = delete;

    bool IsValid() const { return source_ != 0; }
    // Takes the frames to play; `dataBytes` is the length of the sound's data
    // in the byte units of positions and loop blocks (0: its frames x 2 x
    // channels). Anything queued is dropped.
    void SetSource(std::unique_ptr<PcmSource> pcm, uint32_t dataBytes);
    bool HasSource() const { return pcm_ != nullptr; }
    uint32_t Channels() const { return pcm_ ? pcm_->Channels() : 0; }

    // From the first frame; Halt keeps the place, Resume goes on from it.
    void Start();
    void Halt();
    void Resume();
    // Stops for good: the voice is done and keeps nothing queued.
    void End();
    PlayStatus Status() const { return status_; }

    void SetVolume(int32_t volume);
    void SetPan(int32_t pan);
    void SetLoopCount(int32_t count);
    void SetLoopBlock(int32_t start, int32_t end);
    uint32_t GetPosition() const;
    // The frame of the source being heard, counted from the start.
    uint64_t HeardFrame() const;
    void SetPosition(uint32_t position);
    void SetRate(int32_t rate);
    void SetReverb(float level, float reflectTime, float decayTime);
    void SetPlace(float x, float y, float z);
    void SetDistances(float largest, float smallest);
    // Filters: the one installed (none: NO_HANDLE) and its attribute values.
    void SetFilter(int32_t filter);
    void SetFilterValue(std::string_view attribute, float value);

    // Refills the queue and notices the end; run often while playing.
    void Service();

private:
    uint64_t FrameOf(uint32_t bytes) const;
    uint32_t BytesOf(uint64_t frame) const;
    bool LoopsLeft() const { return loopCount_ == 0 || loopsDone_ + 1 < loopCount_; }
    // Fills `frames` frames from the cursor on, looping as asked; fewer at
    // the end of the sound.
    size_t Fill(int16_t* samples, size_t frames);
    void Flush();
    void QueueMore();
    void ApplyEffects();
    void ReleaseEffects();

    const Efx& efx_;
    bool positioned_;
    ALuint source_ = 0;
    std::array<ALuint, BUFFER_COUNT> buffers_{};
    std::vector<ALuint> free_;
    // Starting frame of each queued buffer, oldest first.
    std::deque<uint64_t> queuedStarts_;
    std::unique_ptr<PcmSource> pcm_;
    std::vector<int16_t> scratch_;
    uint32_t dataBytes_ = 0;
    uint64_t cursor_ = 0;
    bool exhausted_ = false;
    PlayStatus status_ = PlayStatus::Free;
    int32_t loopCount_ = 1;
    int32_t loopsDone_ = 0;
    uint32_t loopStartBytes_ = 0;
    uint32_t loopEndBytes_ = 0;
    int32_t rate_ = 0;
    // Reverb send and the installed filter.
    float reverbLevel_ = 0.0f;
    float reflectTime_ = 0.0f;
    float decayTime_ = 1.0f;
    int32_t filter_ = NO_HANDLE;
    float filterMix_ = 0.0f;
    float filterTime_ = 0.0f;
    float filterDamping_ = 0.0f;
    float cutoff_ = 0.0f;
    ALuint effect_ = 0;
    ALuint slot_ = 0;
    ALuint directFilter_ = 0;
};

}  // namespace platform::audio::detail
