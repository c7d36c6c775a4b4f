/*
 * Gives a flat sample a place by working out its pan and volume from its offset to the listener,
 * at the start and in each update while it plays. Loops run only up to LoopEnd(); the bytes from
 * there to size_ are kept as a tail. When a sound with the reverb filter stops, the first Stop
 * only switches to that tail and leaves the sound playing, so the echo can die away. Update
 * watches the clock and calls Stop again when the time is over, and this second call really ends
 * the sound.
 */
#include "audio/cSoundFake3DObject.h"

#include <cmath>

#include "audio/cSound3DObject.h"
#include "audio/cSoundSystem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/time/Clock.h"

namespace {

constexpr uint32_t TAIL_BYTES = 1000;
constexpr int32_t FULL_VOLUME = 100;
constexpr float SMALLEST_LENGTH = 1e-10f;
constexpr float HUNDREDTH = 0.01f;

float Dot(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

cSoundFake3DObject::cSoundFake3DObject(cSoundSystem& system, int32_t slot, const char* name, int32_t channel,
                                       int32_t loop, int32_t loopCount, float x, float y, float z, float radius,
                                       uint8_t fullVolume)
    : cSound2DObject(system, slot, name, channel), firstPosition_{x, y, z}, radius_(radius), fullVolume_(fullVolume) {
    parameters[SOUND_PARAMETER_LOOP] = loop & 0xFF;
    parameters[SOUND_PARAMETER_LOOP_COUNT] = loopCount;
    LoadImage();
}

// The tail is at most half the file: 5000 bytes give 1000, while 1500 bytes give 750.
uint32_t cSoundFake3DObject::TailBytes() const { return size_ >= 2 * TAIL_BYTES ? TAIL_BYTES : size_ / 2; }

void cSoundFake3DObject::ClearTail() {
    tailRunning = 0;
    tailOver = 0;
    tailEndTime = 0;
}

// Changes the loop with the sample halted. A position past LoopEnd(), as after a tail, lies
// outside the new loop block and goes back to 0; any other position is kept, so the sound
// continues where it was.
void cSoundFake3DObject::RestartLoop() {
    platform::audio::AudioDevice& device = system_.Device();
    device.StopSample(sample_);
    if (device.GetSamplePosition(sample_) > LoopEnd()) device.SetSamplePosition(sample_, 0);
    device.SetSampleLoopBlock(sample_, 0, static_cast<int32_t>(LoopEnd()));
    device.SetSampleLoopCount(sample_, DeviceLoopCount());
    device.ResumeSample(sample_);
}

bool cSoundFake3DObject::Play() {
    SetParameter(SOUND_PARAMETER_VOLUME, FULL_VOLUME);
    Fade(-1);
    // Cancels a running tail. The sound still counts as playing then, so RestartLoop below takes
    // it back into its loop without a new handle.
    ClearTail();
    if (playing != 0) {
        RestartLoop();
        return true;
    }
    // A position_ of exactly 0, 0, 0 means not placed yet. The ground point is thus looked up at
    // the first start and not in the constructor, and a place set before that is kept.
    if (position_ == std::array<float, 3>{0.0f, 0.0f, 0.0f})
        position_ = cSound3DObject::GroundPoint(firstPosition_[0], firstPosition_[1], firstPosition_[2]);
    if (CheckStart() != StartCheck::Go) return false;
    if (!LoadSampleFile()) {
        EndPlaying();
        return false;
    }
    platform::audio::AudioDevice& device = system_.Device();
    // Done before the start, so the sample does not begin with the pan of another place.
    UpdatePanAndVolume();
    device.SetSampleLoopBlock(sample_, 0, static_cast<int32_t>(LoopEnd()));
    device.SetSampleLoopCount(sample_, DeviceLoopCount());
    device.StartSample(sample_);
    device.SetSampleVolume(sample_, Loudness());
    playing = 1;
    return true;
}

void cSoundFake3DObject::UpdatePanAndVolume() {
    platform::audio::AudioDevice& device = system_.Device();
    const std::array<float, 3>& listener = system_.GetListenerPosition();
    const std::array<float, 3> offset{position_[0] - listener[0], position_[1] - listener[1],
                                      position_[2] - listener[2]};
    const float length = std::sqrt(Dot(offset, offset));
    // Held at the radius, so share below stays between 0 and 1.
    const float distance = length < radius_ ? length : radius_;
    std::array<float, 3> direction = offset;
    // Avoids a division by zero for a sound at the listener's own place. Its offset is kept as it
    // is, and with a share of 0 the pan comes out as 64, the centre.
    if (length > SMALLEST_LENGTH) direction = {offset[0] / length, offset[1] / length, offset[2] / length};
    // A sound without a radius is heard nowhere: centred and silent.
    const float share = radius_ > 0.0f ? distance / radius_ : 1.0f;
    int32_t pan = 64;
    if (radius_ > 0.0f) {
        // The side vector picks left or right, and the distance alone sets how far. Left runs from
        // 64 down to 0, right from 64 up to 127: at half the radius the values before truncation
        // are 32 and 95.5.
        pan = Dot(system_.GetListenerSide(), direction) < 0.0f ? Truncate((1.0f - share) * 64.0f)
                                                               : Truncate(share * 63.0f + 64.0f);
    }
    device.SetSamplePan(sample_, pan);

    int32_t volume = SOUND_MAX_LEVEL;
    // With fullVolume_ set, the volume is 127 at any distance, and the channel level is not used.
    if (fullVolume_ == 0) {
        const int32_t level = system_.GetChannelVolume(channel);
        // Taking these cases first also keeps a radius of 0 out of the division below.
        if (level == 0 || radius_ <= 0.0f || distance >= radius_) {
            volume = 0;
        } else {
            // Falls evenly from 1 at the listener to 0 at the radius. With radius 200, distance
            // 50, level 100 and volume 100 percent it is 0.75, for a volume of about 75; behind
            // the listener it is halved to 0.375.
            float attenuation = (radius_ - distance) / radius_;
            // Sources behind the listener, measured from the listener.
            if (Dot(system_.GetListenerFace(), offset) < 0.0f) attenuation *= 0.5f;
            attenuation = attenuation < 0.0f ? 0.0f : (attenuation > 1.0f ? 1.0f : attenuation);
            const float loudness = static_cast<float>(level) *
                                   static_cast<float>(parameters[SOUND_PARAMETER_VOLUME]) * HUNDREDTH;
            volume = Truncate(attenuation * loudness);
        }
    }
    device.SetSampleVolume(sample_, volume);
}

bool cSoundFake3DObject::Update() {
    if (!HasImage()) return false;
    if (playing == 0) return true;
    cSoundObject::Update();
    platform::audio::AudioDevice& device = system_.Device();
    if (changed[SOUND_PARAMETER_LOOP] != 0 || changed[SOUND_PARAMETER_LOOP_COUNT] != 0) RestartLoop();
    if (changed[SOUND_PARAMETER_REVERB_LEVEL] != 0 || changed[SOUND_PARAMETER_REVERB_REFLECT] != 0 ||
        changed[SOUND_PARAMETER_REVERB_DECAY] != 0) {
        device.SetSampleReverb(sample_, ReverbLevel(), static_cast<float>(parameters[SOUND_PARAMETER_REVERB_REFLECT]),
                               static_cast<float>(parameters[SOUND_PARAMETER_REVERB_DECAY]));
    }
    if (changed[SOUND_PARAMETER_PLAYBACK_RATE] != 0)
        device.SetSamplePlaybackRate(sample_, parameters[SOUND_PARAMETER_PLAYBACK_RATE]);
    changed.fill(0);
    InstallPendingFilter();
    UpdatePanAndVolume();
    // During the tail only the clock ends the sound; the status of the sample is not asked.
    if (tailRunning != 0) {
        const uint32_t now = platform::TimeMs();
        // The signed difference stays right when the millisecond clock wraps. With an end time of
        // 10, a clock at 0xFFFFFFF6 gives -20, not over yet, and a clock at 11 gives 1, over.
        if (static_cast<int32_t>(now - static_cast<uint32_t>(tailEndTime)) > 0) {
            tailOver = 1;
            Stop();
        }
    } else if (device.GetSampleStatus(sample_) == platform::audio::PlayStatus::Done) {
        Stop();
    }
    return true;
}

void cSoundFake3DObject::Stop() {
    if (!HasImage()) return;
    // A tail needs the reverb filter applied and is started once per stop: a call made while it
    // runs falls through to the real stop, as does any call with stopAtOnce_ set.
    if (stopAtOnce_ == 0 && appliedFilters[SOUND_FILTER_REVERB] != 0 && tailRunning == 0 && tailOver == 0) {
        platform::audio::AudioDevice& device = system_.Device();
        device.StopSample(sample_);
        device.SetSamplePosition(sample_, LoopEnd());
        device.SetSampleLoopCount(sample_, 0);
        device.SetSampleLoopBlock(sample_, static_cast<int32_t>(LoopEnd()), static_cast<int32_t>(size_));
        device.ResumeSample(sample_);
        // The playing mark, the handle and the cache's playing count all stay as they are, so
        // Update keeps following the listener during the tail.
        tailRunning = 1;
        tailOver = 0;
        // reverbTime is added to a millisecond clock, so 1500 keeps the tail for a second and a
        // half.
        tailEndTime = static_cast<int32_t>(platform::TimeMs() + static_cast<uint32_t>(Truncate(reverbTime)));
        return;
    }
    // This calls ClearFilter virtually, so the version below runs and sets reverbTime back to 0 as
    // well.
    cSound2DObject::Stop();
    ClearTail();
}

bool cSoundFake3DObject::SetFilter(int32_t filter, const SoundFilterValues& values) {
    const bool result = cSound2DObject::SetFilter(filter, values);
    // The first value of the reverb filter also serves as the length of the tail in Stop.
    if (filter == SOUND_FILTER_REVERB) reverbTime = values[0];
    return result;
}

bool cSoundFake3DObject::ClearFilter() {
    const bool result = cSound2DObject::ClearFilter();
    reverbTime = 0.0f;
    return result;
}
