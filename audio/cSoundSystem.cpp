/*
 * Opens the sound device in stages, closes it again, and passes frame updates, stop, pause and
 * resume requests and channel levels on to the packages it owns. Init starts the device, opens
 * voice input, then the digital output, then a 3D provider and music; a flag per stage records
 * what opened, and Shutdown reads those flags to decide what to close. A device that does not
 * start or an output that does not open ends Init. The listener's place and vectors are stored
 * here whether or not 3D is open, and also go to the device when it is.
 */
#include "audio/cSoundSystem.h"

#include <cmath>
#include <string>

#include "audio/VoiceInputRing.h"
#include "audio/cSoundPackage.h"
#include "core/DebugLog.h"
#include "platform/audio/AudioDevice.h"

namespace {

using platform::audio::NO_HANDLE;

// The voice input: mono 16-bit at 8000 samples per second, in blocks of one
// ring buffer.
constexpr uint32_t VOICE_RATE = 8000;

// Vectors of this length or less are not normalised.
constexpr float SMALLEST_LENGTH = 1e-10f;

// The device's text goes through "%s", so a percent sign in it is printed and not read as a
// format.
void LogDeviceError(const char* prefix, const platform::audio::AudioDevice& device) {
    DebugLog("%s", prefix);
    DebugLog("%s", device.LastError().c_str());
    DebugLog("\n");
}

// Example: (0, 3, 4) has length 5 and gives (0, 0.6, 0.8). A zero vector comes back as zero, which
// avoids a division by zero.
std::array<float, 3> Normalised(float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length <= SMALLEST_LENGTH) return {x, y, z};
    return {x / length, y / length, z / length};
}

}  // namespace

// No 3D provider is open yet, so the two listener calls just fill the stored vectors; the side
// vector is worked out there too.
cSoundSystem::cSoundSystem() : device_(&platform::audio::GetAudioDevice()) {
    volumes_.fill(MAX_VOLUME);
    SetListenerPosition(0.0f, 0.0f, 0.0f);
    SetListenerOrientation(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f);
}

cSoundSystem::~cSoundSystem() { Shutdown(); }

bool cSoundSystem::Init(const char* redistFolder) {
    static_cast<void>(redistFolder);
    digitalOpen_ = open3D_ = midiOpen_ = voiceReady_ = 0;
    if (!device_->Startup()) return false;
    // Set before the later stages, so that Shutdown still stops the device when Init goes on to
    // fail for want of an output.
    startedUp_ = true;

    platform::audio::InputSettings input;
    input.rate = VOICE_RATE;
    input.bufferBytes = VoiceInputRing::BUFFER_SIZE;
    input.callback = VoiceInputCallback;
    // The input is opened ahead of the output because OpenOutputWithRetries may close it again;
    // the test of voiceInput_ below therefore covers both an input that did not open and one given
    // up during the tries.
    voiceInput_ = device_->OpenInput(input);

    if (!OpenOutputWithRetries()) return false;

    if (voiceInput_ == NO_HANDLE) {
        LogDeviceError("VOXCHAT: INIT ERROR: Couldn't open input system: ", *device_);
    } else {
        PrepareVoice();
    }

    if (Open3DProvider()) listener_ = device_->Open3DListener(provider_);

    // The second device number is tried only when the first one fails.
    if (device_->OpenMusicOutput(-1) || device_->OpenMusicOutput(-2)) {
        midiOpen_ = 1;
        instrumentDevice = NO_HANDLE;
    }
    return true;
}

// Each failed try but the last closes the output and switches the alternate setting: the first try
// uses the setting in force, the second the alternate output, the third not, the fourth again.
// After the fourth failure nothing is logged or closed here.
bool cSoundSystem::OpenOutputWithRetries() {
    for (int attempt = 1; attempt <= OUTPUT_TRIES; ++attempt) {
        if (device_->OpenOutput()) {
            digitalOpen_ = 1;
            return true;
        }
        if (attempt == OUTPUT_TRIES) break;
        LogDeviceError("SOUND INIT:", *device_);
        if (attempt == 2) {
            // A second failure gives the input device up for the whole run.
            device_->CloseInput(voiceInput_);
            voiceInput_ = NO_HANDLE;
        }
        device_->CloseOutput();
        device_->SetAlternateOutput(attempt != 2);
    }
    return false;
}

// Sets voiceReady_ only at the end, so a failed allocation leaves it 0 and Shutdown has no sample
// to release. The buffers start as zeros, which is silence in signed 16-bit sound.
void cSoundSystem::PrepareVoice() {
    voiceSample_ = device_->AllocateSample();
    if (voiceSample_ == NO_HANDLE) {
        LogDeviceError("VOXCHAT: INIT ERROR: Couldn't create a playback stream for local input: ", *device_);
        return;
    }
    device_->InitSample(voiceSample_);
    device_->SetSamplePlaybackRate(voiceSample_, static_cast<int32_t>(VOICE_RATE));
    device_->SetSampleType(voiceSample_, platform::audio::SAMPLE_FORMAT_MONO_16);
    const uint32_t size = device_->MinimumSampleBufferSize(VOICE_RATE, platform::audio::SAMPLE_FORMAT_MONO_16);
    for (std::vector<uint8_t>& buffer : voiceBuffers_) buffer.assign(size, 0);
    voiceReady_ = 1;
}

// Takes the first provider in the device's list that opens. One already open is closed before the
// search and asked for again when no other opens; from Init there is none, so a fruitless search
// just returns false.
bool cSoundSystem::Open3DProvider() {
    const bool wasOpen = open3D_ != 0;
    const int32_t previous = provider_;
    if (wasOpen) device_->Close3DProvider(provider_);
    for (int32_t provider : device_->List3DProviders()) {
        if (device_->Open3DProvider(provider)) {
            provider_ = provider;
            open3D_ = 1;
            return true;
        }
    }
    if (wasOpen) device_->Open3DProvider(previous);
    return false;
}

// Packages go first, while the device is still running, because their sounds release device
// handles as they are destroyed. The listener is closed before its provider, and the device itself
// is stopped last. The flags are cleared at the end, so a second call, such as the destructor's
// after an explicit one, does nothing.
void cSoundSystem::Shutdown() {
    packages_.clear();
    if (midiOpen_ != 0) device_->CloseMusicOutput();
    if (open3D_ != 0) {
        device_->Close3DListener(listener_);
        device_->Close3DProvider(provider_);
    }
    if (voiceReady_ != 0) {
        device_->ReleaseSample(voiceSample_);
        for (std::vector<uint8_t>& buffer : voiceBuffers_) buffer.clear();
    }
    if (digitalOpen_ != 0) device_->CloseOutput();
    if (startedUp_) device_->Shutdown();
    startedUp_ = false;
    digitalOpen_ = open3D_ = midiOpen_ = voiceReady_ = 0;
    provider_ = listener_ = voiceInput_ = voiceSample_ = NO_HANDLE;
}

// The list holds pointers to the packages, so the returned pointer stays valid when the list
// grows.
cSoundPackage* cSoundSystem::CreatePackage() {
    packages_.push_back(std::make_unique<cSoundPackage>(this));
    return packages_.back().get();
}

cSoundPackage* cSoundSystem::DestroyPackage(cSoundPackage* package) {
    for (auto held = packages_.begin(); held != packages_.end(); ++held) {
        if (held->get() == package) {
            packages_.erase(held);
            return nullptr;
        }
    }
    return package;
}

// The loop walks the list itself, so a package's update must not create or destroy packages.
void cSoundSystem::UpdateAll() {
    for (const std::unique_ptr<cSoundPackage>& package : packages_) package->Update();
}

bool cSoundSystem::StopAll() {
    for (const std::unique_ptr<cSoundPackage>& package : packages_) package->StopAll();
    return true;
}

bool cSoundSystem::PauseAll() {
    for (const std::unique_ptr<cSoundPackage>& package : packages_) package->PauseAll();
    return true;
}

bool cSoundSystem::ResumeAll() {
    for (const std::unique_ptr<cSoundPackage>& package : packages_) package->ResumeAll();
    return true;
}

int32_t cSoundSystem::GetChannelVolume(int channel) const {
    if (channel < 0 || channel >= CHANNEL_COUNT) return 0;
    return volumes_[static_cast<size_t>(channel)];
}

void cSoundSystem::SetChannelVolume(int channel, int32_t level) {
    if (channel < 0 || channel >= CHANNEL_COUNT) return;
    // With a top level of 127, 200 is stored as 127 and -5 as 0; packages get the clamped value,
    // not the one passed.
    const int32_t stored = level >= MAX_VOLUME ? MAX_VOLUME : (level <= 0 ? 0 : level);
    volumes_[static_cast<size_t>(channel)] = stored;
    for (const std::unique_ptr<cSoundPackage>& package : packages_) package->SetChannelVolume(channel, stored);
}

void cSoundSystem::SetListenerPosition(float x, float y, float z) {
    if (open3D_ != 0) device_->SetListenerPosition(listener_, x, y, z);
    listenerPosition_ = {x, y, z};
}

// The device gets the vectors as passed, while the stored copies are normalised. For the starting
// face (0, 0, 1) and up (0, 1, 0) the side is (-1, 0, 0). Its length is 1 only while face and up
// are at right angles, which is not enforced here.
void cSoundSystem::SetListenerOrientation(float faceX, float faceY, float faceZ, float upX, float upY, float upZ) {
    if (open3D_ != 0) device_->SetListenerOrientation(listener_, faceX, faceY, faceZ, upX, upY, upZ);
    face_ = Normalised(faceX, faceY, faceZ);
    up_ = Normalised(upX, upY, upZ);
    side_ = {face_[1] * up_[2] - face_[2] * up_[1], face_[2] * up_[0] - face_[0] * up_[2],
             face_[0] * up_[1] - face_[1] * up_[0]};
}

std::array<float, 6> cSoundSystem::GetListenerOrientation() const {
    return {face_[0], face_[1], face_[2], up_[0], up_[1], up_[2]};
}
