/*
 * Streams decoded samples through one OpenAL source with a fixed set of buffers, and maps volume,
 * pan, rate, place and effects onto that source. Fill reads from the PcmSource and takes loops,
 * QueueMore moves the result into free buffers, and Service has to be called regularly to refill,
 * restart after a gap and notice the end. cursor_ is the next frame to read, ahead of what is
 * heard; queuedStarts_ holds the first frame of each queued buffer, to turn the source's offset
 * back into a position. Public positions and loop bounds are in bytes of the sound's data.
 */
#include "platform/audio/detail/AlVoice.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform::audio::detail {

namespace {

// The pan range: 0 full left, 64 centre, 127 full right.
constexpr float PAN_CENTRE = 64.0f;
constexpr float PAN_HALF_RANGE = 63.0f;
constexpr float MAX_LEVEL = 127.0f;
// Stereo sounds keep their channels 30 degrees off centre at pan 64.
constexpr float STEREO_SPREAD = std::numbers::pi_v<float> / 6.0f;
constexpr float QUARTER_TURN = std::numbers::pi_v<float> / 2.0f;
// Extension enum for the angles of a stereo source's two channels.
constexpr ALenum STEREO_ANGLES = 0x1030;
// Loops taken within one fill before giving up on a block too short to play.
constexpr int MAX_LOOPS_PER_FILL = 64;
// The reference frequency of the effect extension's pass filters.
constexpr float FILTER_REFERENCE_HZ = 5000.0f;
constexpr float HIGH_PASS_REFERENCE_HZ = 250.0f;

float Clamp(float value, float low, float high) { return std::min(std::max(value, low), high); }

}  // namespace

AlVoice::AlVoice(const Efx& efx, bool positioned) : efx_(efx), positioned_(positioned) {
    // Clears an older error so that the checks below report on their own calls. On failure source_
    // ends as 0, which the destructor takes as nothing to release.
    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
        source_ = 0;
        return;
    }
    alGenBuffers(BUFFER_COUNT, buffers_.data());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source_);
        source_ = 0;
        return;
    }
    free_.assign(buffers_.begin(), buffers_.end());
    if (positioned_) {
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcef(source_, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // Relative to the listener and without rolloff, the position set by SetPan gives direction
        // alone and distance does not change the level.
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
        SetPan(static_cast<int32_t>(PAN_CENTRE));
    }
}

AlVoice::~AlVoice() {
    if (source_ == 0) return;
    // Order matters: OpenAL refuses to delete buffers still queued on a source and effect slots
    // still in use, so both are detached first.
    Flush();
    ReleaseEffects();
    alDeleteSources(1, &source_);
    alDeleteBuffers(BUFFER_COUNT, buffers_.data());
}

void AlVoice::SetSource(std::unique_ptr<PcmSource> pcm, uint32_t dataBytes) {
    Flush();
    pcm_ = std::move(pcm);
    dataBytes_ = dataBytes;
    cursor_ = 0;
    exhausted_ = false;
    status_ = PlayStatus::Free;
    if (pcm_) scratch_.assign(BUFFER_FRAMES * pcm_->Channels(), 0);
    // Pitch is relative to the source's own rate, so it is worked out again for the new source.
    SetRate(rate_);
}

uint64_t AlVoice::FrameOf(uint32_t bytes) const {
    if (!pcm_) return 0;
    const uint64_t total = pcm_->Frames();
    // Positions scale by share of the data, which also fits compressed data: with 1000 data bytes
    // and 4000 frames, byte 250 is frame 1000. When either total is 0, bytes count as 16-bit
    // samples instead: 400 bytes of stereo are 100 frames.
    if (dataBytes_ == 0 || total == 0) return bytes / (2ull * pcm_->Channels());
    return std::min<uint64_t>(static_cast<uint64_t>(bytes) * total / dataBytes_, total);
}

uint32_t AlVoice::BytesOf(uint64_t frame) const {
    if (!pcm_) return 0;
    const uint64_t total = pcm_->Frames();
    if (dataBytes_ == 0 || total == 0) return static_cast<uint32_t>(frame * 2ull * pcm_->Channels());
    return static_cast<uint32_t>(std::min<uint64_t>(frame, total) * dataBytes_ / total);
}

void AlVoice::Flush() {
    // A playing source does not let go of its queue, so it is stopped before the buffers are
    // detached. cursor_ stays put; a caller that wants other frames next moves it itself.
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    free_.assign(buffers_.begin(), buffers_.end());
    queuedStarts_.clear();
}

size_t AlVoice::Fill(int16_t* samples, size_t frames) {
    const uint32_t channels = pcm_->Channels();
    size_t produced = 0;
    int loops = 0;
    while (produced < frames) {
        // An unknown length counts as endless, and a short read then marks the end. A loop start
        // at or past the block's end falls back to frame 0.
        const uint64_t total = pcm_->Frames() > 0 ? pcm_->Frames() : std::numeric_limits<uint64_t>::max();
        const uint64_t blockEnd = loopEndBytes_ > 0 ? std::min(FrameOf(loopEndBytes_), total) : total;
        const uint64_t blockStart = FrameOf(loopStartBytes_) < blockEnd ? FrameOf(loopStartBytes_) : 0;
        const bool looping = LoopsLeft();
        // While loops are left, reading stops at the block's end; after the last one it runs on
        // through the rest of the sound.
        const uint64_t end = looping ? blockEnd : total;
        bool atEnd = cursor_ >= end;
        if (!atEnd) {
            const size_t want = static_cast<size_t>(std::min<uint64_t>(frames - produced, end - cursor_));
            const size_t got = pcm_->Read(samples + produced * channels, want);
            cursor_ += got;
            produced += got;
            atEnd = got < want || cursor_ >= end;
        }
        if (!atEnd) continue;
        // A fed source has run dry: more frames may come later.
        if (pcm_->IsFed()) break;
        // exhausted_ stops QueueMore from asking again and lets Service report Done once the queue
        // has drained.
        if (!looping || blockEnd <= blockStart) {
            exhausted_ = true;
            break;
        }
        // A 10-frame block read from its start yields at most 650 frames per call: the first pass
        // and 64 repeats.
        if (++loops > MAX_LOOPS_PER_FILL) break;
        cursor_ = blockStart;
        pcm_->Seek(cursor_);
        if (loopCount_ != 0) ++loopsDone_;
    }
    return produced;
}

void AlVoice::QueueMore() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // Buffers come back in the order they were queued, so the front of queuedStarts_ belongs to
    // the one taken off. The two must shrink together or GetPosition counts from the wrong frame.
    while (processed-- > 0 && !queuedStarts_.empty()) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        free_.push_back(buffer);
        queuedStarts_.pop_front();
    }
    if (!pcm_) return;
    const ALenum format = pcm_->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    while (!free_.empty() && !exhausted_) {
        const uint64_t start = cursor_;
        const size_t frames = Fill(scratch_.data(), BUFFER_FRAMES);
        if (frames == 0) break;
        const ALuint buffer = free_.back();
        free_.pop_back();
        alBufferData(buffer, format, scratch_.data(), static_cast<ALsizei>(frames * pcm_->Channels() * sizeof(int16_t)),
                     static_cast<ALsizei>(pcm_->Rate()));
        alSourceQueueBuffers(source_, 1, &buffer);
        queuedStarts_.push_back(start);
    }
}

void AlVoice::Start() {
    if (!pcm_) return;
    Flush();
    cursor_ = 0;
    pcm_->Seek(0);
    loopsDone_ = 0;
    exhausted_ = false;
    status_ = PlayStatus::Playing;
    // Queued before play: a source started with an empty queue stops at once.
    QueueMore();
    alSourcePlay(source_);
}

void AlVoice::Halt() {
    if (status_ != PlayStatus::Playing) return;
    alSourcePause(source_);
    status_ = PlayStatus::Stopped;
}

void AlVoice::Resume() {
    if (status_ != PlayStatus::Stopped) return;
    status_ = PlayStatus::Playing;
    QueueMore();
    alSourcePlay(source_);
}

void AlVoice::End() {
    Flush();
    status_ = PlayStatus::Done;
}

void AlVoice::Service() {
    if (status_ != PlayStatus::Playing) return;
    QueueMore();
    ALint state = AL_STOPPED;
    ALint queued = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    if (state == AL_PLAYING) return;
    // A source that ran dry before this refill has stopped with new buffers waiting and must be
    // started again. With nothing queued and exhausted_ unset, as with a fed source between
    // deliveries, the voice stays Playing.
    if (queued > 0) {
        alSourcePlay(source_);
    } else if (exhausted_) {
        status_ = PlayStatus::Done;
    }
}

void AlVoice::SetVolume(int32_t volume) {
    alSourcef(source_, AL_GAIN, Clamp(static_cast<float>(volume), 0.0f, MAX_LEVEL) / MAX_LEVEL);
}

void AlVoice::SetPan(int32_t pan) {
    if (positioned_) return;
    // Pan 0 gives -64/63, hence the clamp; 127 gives exactly 1. The position lies on a unit circle
    // around the listener: 64 is straight ahead at (0, 0, -1), 127 fully right at about (1, 0, 0).
    const float side = Clamp((static_cast<float>(pan) - PAN_CENTRE) / PAN_HALF_RANGE, -1.0f, 1.0f);
    const float angle = side * QUARTER_TURN;
    alSource3f(source_, AL_POSITION, std::sin(angle), 0.0f, -std::cos(angle));
    // Angles count counter-clockwise: left is positive.
    float left = STEREO_SPREAD;
    float right = -STEREO_SPREAD;
    // Both channels swing round until they meet at the side: at pan 127, left goes from 30 to 30 -
    // 120 = -90 degrees and right from -30 to -30 - 60 = -90.
    if (side < 0.0f) {
        left += -side * (QUARTER_TURN - STEREO_SPREAD);
        right += -side * (QUARTER_TURN + STEREO_SPREAD);
    } else {
        left -= side * (QUARTER_TURN + STEREO_SPREAD);
        right -= side * (QUARTER_TURN - STEREO_SPREAD);
    }
    const ALfloat angles[2] = {left, right};
    alSourcefv(source_, STEREO_ANGLES, angles);
}

void AlVoice::SetLoopCount(int32_t count) {
    loopCount_ = count < 0 ? 1 : count;
    loopsDone_ = 0;
}

void AlVoice::SetLoopBlock(int32_t start, int32_t end) {
    loopStartBytes_ = start > 0 ? static_cast<uint32_t>(start) : 0;
    loopEndBytes_ = end > 0 ? static_cast<uint32_t>(end) : 0;
}

uint32_t AlVoice::GetPosition() const {
    if (queuedStarts_.empty()) return BytesOf(cursor_);
    // The offset counts from the first buffer still queued, played ones included: with front 8192
    // and offset 500 the frame is 8692.
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    return BytesOf(queuedStarts_.front() + static_cast<uint64_t>(std::max(offset, 0)));
}

uint64_t AlVoice::HeardFrame() const {
    if (queuedStarts_.empty()) return cursor_;
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // A source that has stopped by itself has played all it was given.
    if (state == AL_STOPPED && status_ == PlayStatus::Playing) return cursor_;
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    return queuedStarts_.front() + static_cast<uint64_t>(std::max(offset, 0));
}

void AlVoice::SetPosition(uint32_t position) {
    if (!pcm_) return;
    const bool playing = status_ == PlayStatus::Playing;
    Flush();
    cursor_ = FrameOf(position);
    pcm_->Seek(cursor_);
    exhausted_ = false;
    // A halted voice keeps the new cursor with an empty queue, and Resume fills from there.
    if (!playing) return;
    QueueMore();
    alSourcePlay(source_);
}

void AlVoice::SetRate(int32_t rate) {
    rate_ = rate;
    float pitch = 1.0f;
    // 44100 asked of a 22050 Hz source is pitch 2. A rate of 0 or less plays at the source's own
    // speed.
    if (rate > 0 && pcm_ && pcm_->Rate() > 0) pitch = Clamp(static_cast<float>(rate) / pcm_->Rate(), 0.0625f, 16.0f);
    alSourcef(source_, AL_PITCH, pitch);
}

void AlVoice::SetReverb(float level, float reflectTime, float decayTime) {
    reverbLevel_ = level;
    reflectTime_ = reflectTime;
    decayTime_ = decayTime;
    ApplyEffects();
}

void AlVoice::SetPlace(float x, float y, float z) {
    if (positioned_) alSource3f(source_, AL_POSITION, x, y, z);
}

void AlVoice::SetDistances(float largest, float smallest) {
    const float reference = std::max(smallest, 0.0001f);
    alSourcef(source_, AL_REFERENCE_DISTANCE, reference);
    alSourcef(source_, AL_MAX_DISTANCE, std::max(largest, reference));
}

void AlVoice::SetFilter(int32_t filter) {
    filter_ = filter;
    ApplyEffects();
}

void AlVoice::SetFilterValue(std::string_view attribute, float value) {
    if (attribute == REVERB_TIME) filterTime_ = value;
    if (attribute == REVERB_MIX) filterMix_ = value;
    if (attribute == REVERB_DAMPING) filterDamping_ = value;
    if (attribute == CUTOFF_FREQUENCY) cutoff_ = value;
    ApplyEffects();
}

void AlVoice::ApplyEffects() {
    if (!efx_.Available()) return;
    const FilterEntry* filter = FindFilter(filter_);
    const FilterKind kind = filter != nullptr ? filter->kind : FilterKind::Reverb;
    float level = reverbLevel_;
    float decay = decayTime_;
    float reflect = reflectTime_;
    float highGain = 1.0f;
    // A reverb filter replaces the voice's own reverb settings; a low-pass or high-pass filter
    // leaves them in force and works on the direct path below.
    if (filter != nullptr && kind == FilterKind::Reverb) {
        level = filterMix_;
        // Filter time is in milliseconds, while OpenAL wants seconds. A damping of 25 leaves a
        // high-frequency gain of 0.75.
        decay = filterTime_ / 1000.0f;
        reflect = 0.0f;
        highGain = 1.0f - Clamp(filterDamping_, 0.0f, 100.0f) / 100.0f;
    }
    if (level > 0.0f) {
        if (effect_ == 0) efx_.genEffects(1, &effect_);
        if (slot_ == 0) efx_.genSlots(1, &slot_);
        efx_.effecti(effect_, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
        efx_.effectf(effect_, AL_REVERB_DECAY_TIME, Clamp(decay, AL_REVERB_MIN_DECAY_TIME, AL_REVERB_MAX_DECAY_TIME));
        efx_.effectf(effect_, AL_REVERB_REFLECTIONS_DELAY,
                     Clamp(reflect, AL_REVERB_MIN_REFLECTIONS_DELAY, AL_REVERB_MAX_REFLECTIONS_DELAY));
        efx_.effectf(effect_, AL_REVERB_GAINHF, Clamp(highGain, AL_REVERB_MIN_GAINHF, AL_REVERB_MAX_GAINHF));
        // The slot copies the effect's values when it is attached, so it is attached again after
        // each change.
        efx_.sloti(slot_, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect_));
        efx_.slotf(slot_, AL_EFFECTSLOT_GAIN, Clamp(level, 0.0f, 1.0f));
        alSource3i(source_, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(slot_), 0, AL_FILTER_NULL);
    } else {
        alSource3i(source_, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, 0, AL_FILTER_NULL);
    }
    if (filter != nullptr && kind != FilterKind::Reverb && cutoff_ > 0.0f) {
        if (directFilter_ == 0) efx_.genFilters(1, &directFilter_);
        // The cutoff becomes a gain at a reference frequency: a low-pass at 2500 Hz gives 2500 /
        // 5000 = 0.5, a high-pass at 1000 Hz gives 250 / 1000 = 0.25. The test for a cutoff above
        // 0 also keeps the second division valid.
        if (kind == FilterKind::LowPass) {
            efx_.filteri(directFilter_, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
            efx_.filterf(directFilter_, AL_LOWPASS_GAINHF, Clamp(cutoff_ / FILTER_REFERENCE_HZ, 0.0f, 1.0f));
        } else {
            efx_.filteri(directFilter_, AL_FILTER_TYPE, AL_FILTER_HIGHPASS);
            efx_.filterf(directFilter_, AL_HIGHPASS_GAINLF, Clamp(HIGH_PASS_REFERENCE_HZ / cutoff_, 0.0f, 1.0f));
        }
        alSourcei(source_, AL_DIRECT_FILTER, static_cast<ALint>(directFilter_));
    } else {
        alSourcei(source_, AL_DIRECT_FILTER, AL_FILTER_NULL);
    }
}

void AlVoice::ReleaseEffects() {
    if (!efx_.Available()) return;
    alSource3i(source_, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, 0, AL_FILTER_NULL);
    alSourcei(source_, AL_DIRECT_FILTER, AL_FILTER_NULL);
    if (slot_ != 0) efx_.deleteSlots(1, &slot_);
    if (effect_ != 0) efx_.deleteEffects(1, &effect_);
    if (directFilter_ != 0) efx_.deleteFilters(1, &directFilter_);
    slot_ = effect_ = directFilter_ = 0;
}

}  // namespace platform::audio::detail
