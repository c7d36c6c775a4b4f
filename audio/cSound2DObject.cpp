/*
 * Plays a cached image through one device sample handle. Play asks CheckStart, loads the image
 * into a fresh handle, sends pan, loop count and volume and marks the sound as playing. Update
 * then sends the parameters flagged in changed, installs one pending filter and calls Stop once
 * the device reports the sample done. Stop gives back both the cache's playing count and the
 * handle, so the next Play allocates again. cSoundFake3DObject builds on the loading, filter and
 * stop steps but sends its own parameters.
 */
#include "audio/cSound2DObject.h"

#include "audio/SoundFilters.h"
#include "audio/cSampleCache.h"
#include "audio/cSoundSystem.h"
#include "platform/audio/AudioDevice.h"

namespace {

// Every filter goes into the same processing stage of a sample.
constexpr int32_t FILTER_STAGE = 1;

}  // namespace

// Sets no parameters and loads no image; the derived constructor does both.
cSound2DObject::cSound2DObject(cSoundSystem& system, int32_t slot, const char* name, int32_t channel)
    : cSoundObject(system, slot, name, channel) {}

cSound2DObject::cSound2DObject(cSoundSystem& system, int32_t slot, const char* name, int32_t channel, int32_t loop,
                               int32_t loopCount, int32_t volume, int32_t pan)
    : cSound2DObject(system, slot, name, channel) {
    // Only the low byte of the flag counts: 1 stays 1, while 0x100 becomes 0.
    parameters[SOUND_PARAMETER_LOOP] = loop & 0xFF;
    parameters[SOUND_PARAMETER_LOOP_COUNT] = loopCount;
    parameters[SOUND_PARAMETER_VOLUME] = volume;
    parameters[SOUND_PARAMETER_PAN] = pan;
    LoadImage();
}

cSound2DObject::~cSound2DObject() { ReleaseSampleHandle(); }

void cSound2DObject::ReleaseSampleHandle() {
    // Makes a second call do nothing, so Stop, a failed load and the destructor can each call this
    // without tracking who came first.
    if (sample_ == platform::audio::NO_HANDLE) return;
    system_.Device().ReleaseSample(sample_);
    sample_ = platform::audio::NO_HANDLE;
}

bool cSound2DObject::LoadSampleFile() {
    platform::audio::AudioDevice& device = system_.Device();
    sample_ = device.AllocateSample();
    if (sample_ == platform::audio::NO_HANDLE) return false;
    device.InitSample(sample_);
    if (device.SetSampleFile(sample_, image_)) return true;
    // The handle is initialised again so that the MP3 try does not start from the state of the
    // failed one.
    device.InitSample(sample_);
    if (device.SetSampleFileAs(sample_, ".mp3", image_)) return true;
    ReleaseSampleHandle();
    return false;
}

bool cSound2DObject::Play() {
    switch (CheckStart()) {
        case StartCheck::AlreadyPlaying: return true;
        case StartCheck::Refused: return false;
        case StartCheck::Go: break;
    }
    if (!LoadSampleFile()) {
        // LoadSampleFile has already given its handle back, so only the start itself is left to
        // undo.
        EndPlaying();
        return false;
    }
    platform::audio::AudioDevice& device = system_.Device();
    // Pan and loop count go out before the start, so the first sound heard already has them. The
    // volume follows the start, and this flag makes the next Update send it once more.
    changed[SOUND_PARAMETER_VOLUME] = 1;
    device.SetSamplePan(sample_, parameters[SOUND_PARAMETER_PAN]);
    device.SetSampleLoopCount(sample_, DeviceLoopCount());
    device.StartSample(sample_);
    device.SetSampleVolume(sample_, Loudness());
    playing = 1;
    return true;
}

void cSound2DObject::Stop() {
    if (!HasImage() || !GetSampleCache().EndPlaying(GetName().c_str())) return;
    // The filter and the sample are dealt with while sample_ still names them; the release resets
    // it to NO_HANDLE.
    ClearFilter();
    system_.Device().StopSample(sample_);
    ReleaseSampleHandle();
    playing = 0;
    paused = 0;
}

// Keeps the handle, the playing mark and the cache's playing count, so a paused sound still takes
// one of the two places for its file.
bool cSound2DObject::Pause() {
    if (!HasImage()) return false;
    system_.Device().StopSample(sample_);
    paused = 1;
    return true;
}

bool cSound2DObject::Resume() {
    if (!HasImage() || paused == 0) return false;
    system_.Device().ResumeSample(sample_);
    paused = 0;
    return true;
}

void cSound2DObject::SendChangedParameters() {
    platform::audio::AudioDevice& device = system_.Device();
    for (int32_t number = 0; number < SOUND_PARAMETER_COUNT; ++number) {
        if (changed[static_cast<size_t>(number)] == 0) continue;
        switch (number) {
            case SOUND_PARAMETER_VOLUME:
            case SOUND_PARAMETER_CHANNEL_LEVEL:
                device.SetSampleVolume(sample_, Loudness());
                // One call carries both values, so both flags are cleared here; otherwise the loop
                // would send the same loudness again at number 1. The three reverb flags are
                // cleared together for the same reason.
                changed[SOUND_PARAMETER_VOLUME] = changed[SOUND_PARAMETER_CHANNEL_LEVEL] = 0;
                break;
            case SOUND_PARAMETER_LOOP:
            case SOUND_PARAMETER_LOOP_COUNT:
                device.SetSampleLoopCount(sample_, DeviceLoopCount());
                break;
            case SOUND_PARAMETER_PAN: device.SetSamplePan(sample_, parameters[SOUND_PARAMETER_PAN]); break;
            case SOUND_PARAMETER_REVERB_LEVEL:
            case SOUND_PARAMETER_REVERB_REFLECT:
            case SOUND_PARAMETER_REVERB_DECAY:
                device.SetSampleReverb(sample_, ReverbLevel(),
                                       static_cast<float>(parameters[SOUND_PARAMETER_REVERB_REFLECT]),
                                       static_cast<float>(parameters[SOUND_PARAMETER_REVERB_DECAY]));
                changed[SOUND_PARAMETER_REVERB_LEVEL] = changed[SOUND_PARAMETER_REVERB_REFLECT] =
                    changed[SOUND_PARAMETER_REVERB_DECAY] = 0;
                break;
            // Only number 8 gets here, since 0 to 7 have cases of their own. A new parameter
            // without a case would be sent as a playback rate.
            default: device.SetSamplePlaybackRate(sample_, parameters[SOUND_PARAMETER_PLAYBACK_RATE]); break;
        }
        changed[static_cast<size_t>(number)] = 0;
    }
}

// With filters 3 and 14 pending, one update installs 3 and the next installs 14, both into the
// same stage. Both stay marked in appliedFilters until ClearFilter.
void cSound2DObject::InstallPendingFilter() {
    for (int32_t filter = 0; filter < SOUND_FILTER_COUNT; ++filter) {
        const auto index = static_cast<size_t>(filter);
        if (pendingFilters[index] == 0) continue;
        system_.Device().SetSampleProcessor(sample_, FILTER_STAGE, SoundFilterProviders()[index]);
        pendingFilters[index] = 0;
        appliedFilters[index] = 1;
        return;
    }
}

bool cSound2DObject::Update() {
    if (!HasImage()) return false;
    if (playing == 0) return true;
    cSoundObject::Update();
    SendChangedParameters();
    InstallPendingFilter();
    // Asked last, because Stop releases the handle that the steps above use.
    if (system_.Device().GetSampleStatus(sample_) == platform::audio::PlayStatus::Done) Stop();
    return true;
}

bool cSound2DObject::SetFilter(int32_t filter, const SoundFilterValues& values) {
    if (sample_ == platform::audio::NO_HANDLE || filter < 0 || filter >= SOUND_FILTER_COUNT) return false;
    platform::audio::AudioDevice& device = system_.Device();
    const int32_t provider = SoundFilterProviders()[static_cast<size_t>(filter)];
    size_t next = 0;
    for (const platform::audio::FilterAttribute& attribute : device.ListFilterAttributes(provider)) {
        if (next == values.size()) break;
        // Values are matched to attributes by the device's listing order. An attribute of another
        // kind still uses up its value: for float, other, integer, values 0 and 2 are sent and
        // value 1 is skipped. Attributes after the seventh get nothing.
        const float value = values[next++];
        if (attribute.kind == platform::audio::AttributeKind::Integer) {
            device.SetSampleFilterInteger(sample_, attribute.name, Truncate(value));
        } else if (attribute.kind == platform::audio::AttributeKind::Float) {
            device.SetSampleFilterValue(sample_, attribute.name, value);
        }
    }
    // The values are sent at once, but the filter itself goes onto the sample in a later Update.
    pendingFilters[static_cast<size_t>(filter)] = 1;
    return true;
}

bool cSound2DObject::ClearFilter() {
    system_.Device().SetSampleProcessor(sample_, FILTER_STAGE, platform::audio::NO_HANDLE);
    appliedFilters.fill(0);
    return true;
}
