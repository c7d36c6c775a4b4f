/*
 * Plays a sound through a device stream that is opened by name at each start, without the sample
 * cache or its playing places. Play opens and sets up the stream, Update sends changed parameters
 * and notices the end, and Stop closes it, so an open handle exists only from a start to its stop.
 */
#include "audio/cSoundStreamObject.h"

#include "audio/cSoundSystem.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "platform/audio/AudioDevice.h"

cSoundStreamObject::cSoundStreamObject(cSoundSystem& system, int32_t slot, const char* name, int32_t channel,
                                       int32_t loop, int32_t loopCount, int32_t volume, int32_t pan)
    : cSoundObject(system, slot, name, channel) {
    // Only the low byte counts: 256 becomes 0 and does not loop.
    parameters[SOUND_PARAMETER_LOOP] = loop & 0xFF;
    parameters[SOUND_PARAMETER_LOOP_COUNT] = loopCount;
    parameters[SOUND_PARAMETER_VOLUME] = volume;
    parameters[SOUND_PARAMETER_PAN] = pan;
    // Nothing is opened yet, so the package accepts any name and a missing file shows only when
    // Play fails.
    MarkValid();
}

cSoundStreamObject::~cSoundStreamObject() {
    if (stream_ != platform::audio::NO_HANDLE) system_.Device().CloseStream(stream_);
}

bool cSoundStreamObject::Play() {
    if (playing != 0) return true;
    {
        // Names come from level files: the data-file layer refuses paths
        // that leave the game's folders.
        cFileHandle file;
        if (file.OpenUntrusted(GetName().c_str(), "rb") != 0) {
            DebugLog("SOUND: Tried playing invalid sound file: %s\n", GetName().c_str());
            return false;
        }
    }
    // Done before the stream is opened, so a silent channel leaves no handle to close.
    if (!ApplyChannelVolume(channel, system_.GetChannelVolume(channel))) return false;
    platform::audio::AudioDevice& device = system_.Device();
    stream_ = device.OpenStream(GetName());
    if (stream_ == platform::audio::NO_HANDLE) return false;
    changed[SOUND_PARAMETER_VOLUME] = 1;
    device.SetStreamPan(stream_, parameters[SOUND_PARAMETER_PAN]);
    device.SetStreamLoopCount(stream_, DeviceLoopCount());
    device.StartStream(stream_);
    device.SetStreamVolume(stream_, Loudness());
    playing = 1;
    return true;
}

void cSoundStreamObject::Stop() {
    system_.Device().CloseStream(stream_);
    // Resetting the handle keeps the destructor from closing the stream a second time.
    stream_ = platform::audio::NO_HANDLE;
    playing = 0;
    paused = 0;
}

bool cSoundStreamObject::Pause() {
    system_.Device().PauseStream(stream_, true);
    // playing stays set, so the package goes on updating the paused stream.
    paused = 1;
    return true;
}

bool cSoundStreamObject::Resume() {
    if (paused == 0) return false;
    system_.Device().PauseStream(stream_, false);
    paused = 0;
    return true;
}

bool cSoundStreamObject::Update() {
    if (!HasImage()) return false;
    // Returning before the flags are cleared keeps changes made while idle, such as a playback
    // rate, for the first update after a start.
    if (playing == 0) return true;
    // The fade step runs first so that its new volume is sent in this same frame.
    cSoundObject::Update();
    platform::audio::AudioDevice& device = system_.Device();
    if (changed[SOUND_PARAMETER_VOLUME] != 0 || changed[SOUND_PARAMETER_CHANNEL_LEVEL] != 0)
        device.SetStreamVolume(stream_, Loudness());
    if (changed[SOUND_PARAMETER_LOOP] != 0 || changed[SOUND_PARAMETER_LOOP_COUNT] != 0)
        device.SetStreamLoopCount(stream_, DeviceLoopCount());
    if (changed[SOUND_PARAMETER_PAN] != 0) device.SetStreamPan(stream_, parameters[SOUND_PARAMETER_PAN]);
    // The device takes the three reverb values in one call, so a change to one sends all.
    if (changed[SOUND_PARAMETER_REVERB_LEVEL] != 0 || changed[SOUND_PARAMETER_REVERB_REFLECT] != 0 ||
        changed[SOUND_PARAMETER_REVERB_DECAY] != 0) {
        device.SetStreamReverb(stream_, ReverbLevel(), static_cast<float>(parameters[SOUND_PARAMETER_REVERB_REFLECT]),
                               static_cast<float>(parameters[SOUND_PARAMETER_REVERB_DECAY]));
    }
    if (changed[SOUND_PARAMETER_PLAYBACK_RATE] != 0)
        device.SetStreamPlaybackRate(stream_, parameters[SOUND_PARAMETER_PLAYBACK_RATE]);
    changed.fill(0);
    device.ServiceStream(stream_);
    // Must stay last, as Stop gives up the handle used above. It also clears playing, so the slot
    // can be started again.
    if (device.GetStreamStatus(stream_) == platform::audio::PlayStatus::Done) Stop();
    return true;
}
