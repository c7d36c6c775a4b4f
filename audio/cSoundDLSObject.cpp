/*
 * Loads an instrument set for as long as the sound "plays". Start opens the instrument device,
 * takes the set out of its container file where needed, loads it and stores both handles in the
 * sound system; Stop unloads the set, closes the device and clears them. The object keeps no
 * handle of its own, so those two fields of the system decide whether a set can start. Update
 * looks for no natural end and only passes on reverb changes.
 */
#include "audio/cSoundDLSObject.h"

#include "audio/cSampleCache.h"
#include "audio/cSoundSystem.h"
#include "platform/audio/AudioDevice.h"

namespace {

// The format the instrument device renders in.
constexpr uint32_t DEVICE_RATE = 44000;
constexpr uint32_t DEVICE_BITS = 16;
constexpr uint32_t DEVICE_CHANNELS = 2;

}  // namespace

cSoundDLSObject::cSoundDLSObject(cSoundSystem& system, int32_t slot, const char* name, int32_t channel)
    : cSoundObject(system, slot, name, channel) {
    LoadImage();
}

bool cSoundDLSObject::Play() {
    switch (CheckStart(false)) {
        case StartCheck::AlreadyPlaying: return true;
        case StartCheck::Refused: return false;
        case StartCheck::Go: break;
    }
    // Start closes whatever it opened before it fails, so only the start itself is undone here.
    if (!Start()) {
        EndPlaying();
        return false;
    }
    return true;
}

bool cSoundDLSObject::Start() {
    platform::audio::AudioDevice& device = system_.Device();
    // Both fields must be free. Otherwise a second set would overwrite the handles that the first
    // one's Stop needs to unload and close.
    if (!system_.IsMidiOpen() || system_.instrumentSet != platform::audio::NO_HANDLE ||
        system_.instrumentDevice != platform::audio::NO_HANDLE) {
        return false;
    }
    // Kept in a local until the set is loaded. Each failure below closes this device and leaves
    // the system's fields at NO_HANDLE, so another start can be tried.
    const int32_t instruments = device.OpenInstrumentDevice(DEVICE_RATE, DEVICE_BITS, DEVICE_CHANNELS);
    if (instruments == platform::audio::NO_HANDLE) return false;
    if (device.GetFileType(image_) != platform::audio::FileType::InstrumentSet) {
        std::vector<uint8_t> set;
        if (!device.ExtractInstrumentSet(image_, set)) {
            device.CloseInstrumentDevice(instruments);
            return false;
        }
        // The extracted set becomes the image that LoadInstrumentSet reads below.
        TakeOwnImage(std::move(set));
    }
    const int32_t set = device.LoadInstrumentSet(instruments, image_);
    if (set == platform::audio::NO_HANDLE) {
        device.CloseInstrumentDevice(instruments);
        return false;
    }
    system_.instrumentDevice = instruments;
    system_.instrumentSet = set;
    playing = 1;
    return true;
}

void cSoundDLSObject::Stop() {
    if (!HasImage() || !GetSampleCache().EndPlaying(GetName().c_str())) return;
    platform::audio::AudioDevice& device = system_.Device();
    // The set is unloaded while its device is still open, and the device is closed last. Both
    // handles are read from the system, so they may be reset only after these calls; the reset is
    // what lets the next set start.
    device.UnloadInstrumentSet(system_.instrumentDevice, system_.instrumentSet);
    device.CompactInstruments(system_.instrumentDevice);
    device.CloseInstrumentDevice(system_.instrumentDevice);
    system_.instrumentDevice = platform::audio::NO_HANDLE;
    system_.instrumentSet = platform::audio::NO_HANDLE;
    playing = 0;
}

bool cSoundDLSObject::Update() {
    if (!HasImage()) return false;
    // Leaves the flags alone, so a change flagged while the set is stopped waits for an update
    // after the start.
    if (playing == 0) return true;
    cSoundObject::Update();
    // The device takes the three reverb values in one call, so a change of the decay alone sends
    // level and reflection again too.
    if (changed[SOUND_PARAMETER_REVERB_LEVEL] != 0 || changed[SOUND_PARAMETER_REVERB_REFLECT] != 0 ||
        changed[SOUND_PARAMETER_REVERB_DECAY] != 0) {
        system_.Device().SetInstrumentReverb(system_.instrumentDevice, ReverbLevel(),
                                             static_cast<float>(parameters[SOUND_PARAMETER_REVERB_REFLECT]),
                                             static_cast<float>(parameters[SOUND_PARAMETER_REVERB_DECAY]));
    }
    changed.fill(0);
    return true;
}
