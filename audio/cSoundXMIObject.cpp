/*
 * Plays a cached XMI image through a device sequence that exists only from a successful start to
 * the stop. Play asks CheckStart first and undoes a failed start; Update sends changed volume and
 * loop settings to the device and calls Stop once the sequence is done. The sample cache is told
 * when playing ends, both after a failed start and in Stop.
 */
#include "audio/cSoundXMIObject.h"

#include "audio/cSampleCache.h"
#include "audio/cSoundSystem.h"
#include "platform/audio/AudioDevice.h"

cSoundXMIObject::cSoundXMIObject(cSoundSystem& system, int32_t slot, const char* name, int32_t channel, int32_t loop,
                                 int32_t loopCount, int32_t volume)
    : cSoundObject(system, slot, name, channel) {
    // Only the low byte is kept, so a loop value of 256 counts as 0.
    parameters[SOUND_PARAMETER_LOOP] = loop & 0xFF;
    parameters[SOUND_PARAMETER_LOOP_COUNT] = loopCount;
    parameters[SOUND_PARAMETER_VOLUME] = volume;
    LoadImage();
}

cSoundXMIObject::~cSoundXMIObject() { ReleaseHandle(); }

// Does nothing without a handle, so the failure path, Stop and the destructor can all call it.
void cSoundXMIObject::ReleaseHandle() {
    if (sequence_ == platform::audio::NO_HANDLE) return;
    system_.Device().ReleaseSequence(sequence_);
    sequence_ = platform::audio::NO_HANDLE;
}

bool cSoundXMIObject::Play() {
    switch (CheckStart()) {
        case StartCheck::AlreadyPlaying: return true;
        case StartCheck::Refused: return false;
        case StartCheck::Go: break;
    }
    if (!Start()) {
        // Start may fail before or after it has allocated a sequence, and leaves the cleaning up
        // to this branch. EndPlaying balances the start that CheckStart let through.
        ReleaseHandle();
        EndPlaying();
        return false;
    }
    return true;
}

bool cSoundXMIObject::Start() {
    platform::audio::AudioDevice& device = system_.Device();
    if (!system_.IsMidiOpen() || device.GetFileType(image_) != platform::audio::FileType::Xmi) return false;
    sequence_ = device.AllocateSequence();
    if (sequence_ == platform::audio::NO_HANDLE || !device.InitSequence(sequence_, image_, 0)) return false;
    // Marks the volume as changed, so the first Update sends it once more.
    changed[SOUND_PARAMETER_VOLUME] = 1;
    device.SetSequenceLoopCount(sequence_, DeviceLoopCount());
    device.StartSequence(sequence_);
    device.SetSequenceVolume(sequence_, Loudness(), 0);
    playing = 1;
    return true;
}

void cSoundXMIObject::Stop() {
    // When the cache reports no playing entry to end, the sequence and the flags are left as they
    // are.
    if (!HasImage() || !GetSampleCache().EndPlaying(GetName().c_str())) return;
    system_.Device().EndSequence(sequence_);
    ReleaseHandle();
    playing = 0;
    paused = 0;
}

bool cSoundXMIObject::Pause() {
    if (!HasImage()) return false;
    system_.Device().StopSequence(sequence_);
    paused = 1;
    return true;
}

bool cSoundXMIObject::Resume() {
    if (!HasImage() || paused == 0) return false;
    system_.Device().ResumeSequence(sequence_);
    paused = 0;
    return true;
}

// False means there is no image; an object that is merely not playing returns true. Changes are
// sent before the marks are cleared, and the status is read last because Stop gives up the handle
// the earlier calls need.
bool cSoundXMIObject::Update() {
    if (!HasImage()) return false;
    if (playing == 0) return true;
    cSoundObject::Update();
    platform::audio::AudioDevice& device = system_.Device();
    if (changed[SOUND_PARAMETER_VOLUME] != 0 || changed[SOUND_PARAMETER_CHANNEL_LEVEL] != 0)
        device.SetSequenceVolume(sequence_, Loudness(), 0);
    if (changed[SOUND_PARAMETER_LOOP] != 0 || changed[SOUND_PARAMETER_LOOP_COUNT] != 0)
        device.SetSequenceLoopCount(sequence_, DeviceLoopCount());
    changed.fill(0);
    if (device.GetSequenceStatus(sequence_) == platform::audio::PlayStatus::Done) Stop();
    return true;
}
