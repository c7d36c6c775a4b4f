/*
 * Holds the state and default behaviour that the sound kinds build on: parameters with changed
 * flags, one pending request, a fade level and the hold on a cached file image. Setters only store
 * a value and raise its flag; a derived Update passes the flagged values to the device. Fades run
 * inside Update and end in volume changes and pause or resume requests that the package acts on
 * later. A start that passes CheckStart has taken a playing place in the sample cache, which must
 * be given back through EndPlaying.
 */
#include "audio/cSoundObject.h"

#include <cstdint>

#include "audio/SoundFilters.h"
#include "audio/cSampleCache.h"
#include "audio/cSoundSystem.h"
#include "core/DebugLog.h"

namespace {

constexpr int32_t FADE_STEP = 5;
constexpr int32_t FULL_VOLUME = 100;
// The single-precision hundredth that scales volume percent.
constexpr double HUNDREDTH = static_cast<double>(0.01f);
constexpr float REVERB_SCALE = 1.0f / 127.0f;

}  // namespace

cSoundObject::cSoundObject(cSoundSystem& system, int32_t slotNumber, const char* name, int32_t channelNumber)
    : channel(channelNumber), slot(slotNumber), system_(system), name_(name != nullptr ? name : "") {
    FillSoundFilterProviders();
    // Stored directly and not through ApplyChannelVolume, so making a sound on a silent channel
    // raises no pause request.
    SetParameter(SOUND_PARAMETER_CHANNEL_LEVEL, system_.GetChannelVolume(channel));
}

cSoundObject::~cSoundObject() {
    // Null unless LoadImage got data. It is kept apart from image_ because TakeOwnImage points
    // that one elsewhere.
    if (cachedImage_ != nullptr) GetSampleCache().Release(cachedImage_);
}

void cSoundObject::SetStopAtOnce(bool flag) { static_cast<void>(flag); }

bool cSoundObject::Update() {
    if (fadingOut != 0) {
        // A fade from volume 12 goes 7, 2, 0 and asks for the pause on the third update.
        if (fadeLevel > FADE_STEP) {
            fadeLevel -= FADE_STEP;
            parameters[SOUND_PARAMETER_VOLUME] = fadeLevel;
        } else {
            fadeLevel = 0;
            parameters[SOUND_PARAMETER_VOLUME] = 0;
            fadingOut = 0;
            request = SOUND_REQUEST_PAUSE;
        }
        changed[SOUND_PARAMETER_VOLUME] = 1;
    } else if (fadingIn != 0) {
        // Level 0 is where a finished fade-out leaves the volume, so a fade-in from there has to
        // wake the paused sound.
        if (fadeLevel == 0) request = SOUND_REQUEST_RESUME;
        if (fadeLevel < FULL_VOLUME - FADE_STEP) {
            fadeLevel += FADE_STEP;
        } else {
            fadeLevel = FULL_VOLUME;
            fadingIn = 0;
        }
        parameters[SOUND_PARAMETER_VOLUME] = fadeLevel;
        changed[SOUND_PARAMETER_VOLUME] = 1;
    }
    return true;
}

bool cSoundObject::SetFilter(int32_t filter, const SoundFilterValues& values) {
    static_cast<void>(filter);
    static_cast<void>(values);
    return false;
}

bool cSoundObject::ClearFilter() { return false; }

void cSoundObject::SetPosition(float x, float y, float z) {
    static_cast<void>(x);
    static_cast<void>(y);
    static_cast<void>(z);
}

std::array<float, 3> cSoundObject::GetPosition() const { return {0.0f, 0.0f, 0.0f}; }

void cSoundObject::Fade(int32_t mode) {
    if (mode == -1) {
        fadingIn = 0;
        fadingOut = 0;
        fadeLevel = 0;
    } else if (mode == 0) {
        fadingOut = 1;
        fadingIn = 0;
        // Starting from the current volume lets a fade be reversed halfway without a jump.
        fadeLevel = parameters[SOUND_PARAMETER_VOLUME];
    } else if (mode == 1) {
        fadingIn = 1;
        fadingOut = 0;
        fadeLevel = parameters[SOUND_PARAMETER_VOLUME];
    }
}

bool cSoundObject::ApplyChannelVolume(int32_t channelNumber, int32_t level) {
    if (channelNumber != channel) return true;
    if (level == 0) {
        request = SOUND_REQUEST_PAUSE;
        // Only a looping sound is remembered; a one-shot sound stays paused when the channel comes
        // back.
        mutedByChannel = parameters[SOUND_PARAMETER_LOOP] != 0 ? 1 : 0;
        SetParameter(SOUND_PARAMETER_CHANNEL_LEVEL, 0);
        return false;
    }
    if (mutedByChannel != 0) request = SOUND_REQUEST_RESUME;
    mutedByChannel = 0;
    SetParameter(SOUND_PARAMETER_CHANNEL_LEVEL, level);
    return true;
}

void cSoundObject::SetParameter(int32_t number, int32_t value) {
    if (number < 0 || number >= SOUND_PARAMETER_COUNT) return;
    parameters[static_cast<size_t>(number)] = value;
    changed[static_cast<size_t>(number)] = 1;
}

int32_t cSoundObject::Loudness() const {
    // The single-precision hundredth lies slightly under 0.01, so 127 x 100 comes to just below
    // 127 before truncation.
    const double loudness = static_cast<double>(parameters[SOUND_PARAMETER_CHANNEL_LEVEL]) *
                            static_cast<double>(parameters[SOUND_PARAMETER_VOLUME]) * HUNDREDTH;
    if (!(loudness > 0.0)) return 0;
    return loudness >= SOUND_MAX_LEVEL ? SOUND_MAX_LEVEL : static_cast<int32_t>(loudness);
}

int32_t cSoundObject::DeviceLoopCount() const {
    return parameters[SOUND_PARAMETER_LOOP] != 0 ? parameters[SOUND_PARAMETER_LOOP_COUNT] : 1;
}

float cSoundObject::ReverbLevel() const {
    return static_cast<float>(parameters[SOUND_PARAMETER_REVERB_LEVEL]) * REVERB_SCALE;
}

int32_t cSoundObject::Truncate(float value) {
    // NaN is the one value unequal to itself. These checks precede the cast because converting NaN
    // or an out-of-range float to an integer is undefined.
    if (!(value == value)) return 0;
    if (value >= 2147483520.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

cSoundObject::StartCheck cSoundObject::CheckStart(bool checkChannel) {
    if (playing != 0) return StartCheck::AlreadyPlaying;
    if (!hasImage_) {
        DebugLog("SOUND: Tried playing invalid sound file: %s\n", name_.c_str());
        return StartCheck::Refused;
    }
    if (checkChannel && !ApplyChannelVolume(channel, system_.GetChannelVolume(channel))) return StartCheck::Refused;
    // Last because it takes a playing place: a refusal by the earlier checks leaves nothing to
    // give back.
    if (!GetSampleCache().BeginPlaying(name_.c_str())) return StartCheck::Refused;
    return StartCheck::Go;
}

void cSoundObject::LoadImage() {
    image_ = GetSampleCache().Load(name_.c_str());
    // hasImage_ stays false here, which makes the package drop the sound.
    if (image_.empty()) return;
    cachedImage_ = image_.data();
    hasImage_ = true;
    size_ = GetSampleCache().GetFileSize(name_.c_str());
}

void cSoundObject::EndPlaying() { GetSampleCache().EndPlaying(name_.c_str()); }

void cSoundObject::TakeOwnImage(std::vector<uint8_t> image) {
    ownImage_ = std::move(image);
    // The span must view the member, which lives as long as the sound, and be set after the move.
    // size_ is left as it was.
    image_ = ownImage_;
    hasImage_ = true;
}
