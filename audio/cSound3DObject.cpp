/*
 * Plays a mono wave image on the 3D provider of the sound system. Play asks CheckStart and then
 * runs Start, which checks the format, decodes it where needed, allocates a 3D handle and sends
 * distances, place, loop count and volume. Update sends later parameter changes and calls Stop
 * when the sample is done. Ground placing goes through one function pointer shared by all sounds
 * and installed with SetSoundGroundPoint.
 */
#include "audio/cSound3DObject.h"

#include "audio/cSampleCache.h"
#include "audio/cSoundSystem.h"
#include "core/MissingService.h"
#include "platform/audio/AudioDevice.h"

namespace {

constexpr float SMALLEST_DISTANCE = 1.0f;

SoundGroundPoint groundPoint = nullptr;

}  // namespace

cSound3DObject::cSound3DObject(cSoundSystem& system, int32_t slot, const char* name, int32_t channel, int32_t loop,
                               int32_t loopCount, int32_t volume, float x, float y, float z, float radius)
    : cSoundObject(system, slot, name, channel), largestDistance_(radius) {
    parameters[SOUND_PARAMETER_LOOP] = loop & 0xFF;
    parameters[SOUND_PARAMETER_LOOP_COUNT] = loopCount;
    parameters[SOUND_PARAMETER_VOLUME] = volume;
    // The ground point is worked out here and stored, so a source installed later does not move
    // this sound.
    SetGroundPosition(x, y, z);
    LoadImage();
}

cSound3DObject::~cSound3DObject() { ReleaseHandle(); }

void cSound3DObject::ReleaseHandle() {
    if (sample_ == platform::audio::NO_HANDLE) return;
    system_.Device().Release3DSample(sample_);
    sample_ = platform::audio::NO_HANDLE;
}

// Null is accepted and removes the source; GroundPoint then returns the point it was given.
void SetSoundGroundPoint(SoundGroundPoint source) {
    groundPoint = source;
    ForgetMissingService("SoundGroundPoint");
}

SoundGroundPoint GetSoundGroundPoint() { return groundPoint; }

std::array<float, 3> cSound3DObject::GroundPoint(float x, float y, float z) {
    if (groundPoint == nullptr) {
        ReportMissingService("SoundGroundPoint", "GroundPoint");
        return {x, y, z};
    }
    return groundPoint(x, y, z);
}

void cSound3DObject::SetGroundPosition(float x, float y, float z) { position_ = GroundPoint(x, y, z); }

// Stores the point without the ground step. Only Start sends position_ to the device, so a sample
// already started stays where it is until the next start.
void cSound3DObject::SetPosition(float x, float y, float z) { position_ = {x, y, z}; }

bool cSound3DObject::Play() {
    switch (CheckStart()) {
        case StartCheck::AlreadyPlaying: return true;
        case StartCheck::Refused: return false;
        case StartCheck::Go: break;
    }
    if (!Start()) {
        // Start can fail after it has allocated a handle, for instance when the device refuses the
        // image. The handle is therefore released here, which does nothing if none was obtained.
        ReleaseHandle();
        EndPlaying();
        return false;
    }
    return true;
}

bool cSound3DObject::Start() {
    platform::audio::AudioDevice& device = system_.Device();
    platform::audio::WaveInfo info;
    if (!system_.Is3DOpen() || !device.GetWaveInfo(image_, info) || info.channels != 1) return false;
    // Format 2 is ADPCM and 1 is plain PCM; any other is refused. The decoded bytes have to take
    // the place of image_ before Set3DSampleFile is given it below.
    if (info.format == 2) {
        std::vector<uint8_t> decoded;
        if (!device.DecompressAdpcm(image_, decoded)) return false;
        TakeOwnImage(std::move(decoded));
    } else if (info.format != 1) {
        return false;
    }
    sample_ = device.Allocate3DSample(system_.Get3DProvider());
    if (sample_ == platform::audio::NO_HANDLE || !device.Set3DSampleFile(sample_, image_)) return false;
    changed[SOUND_PARAMETER_VOLUME] = 1;
    device.Set3DSampleDistances(sample_, largestDistance_, SMALLEST_DISTANCE);
    device.Set3DSamplePosition(sample_, position_[0], position_[1], position_[2]);
    device.Set3DSampleOrientation(sample_, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    device.Set3DSampleLoopCount(sample_, DeviceLoopCount());
    device.Start3DSample(sample_);
    device.Set3DSampleVolume(sample_, Loudness());
    playing = 1;
    return true;
}

void cSound3DObject::Stop() {
    // EndPlaying stands last because it lowers the count: it must not run when an earlier test
    // already ends the call. A false result means no playing count was left for the file, and the
    // device is then not touched.
    if (!system_.Is3DOpen() || !HasImage() || !GetSampleCache().EndPlaying(GetName().c_str())) return;
    system_.Device().Stop3DSample(sample_);
    ReleaseHandle();
    playing = 0;
    paused = 0;
}

bool cSound3DObject::Pause() {
    if (!HasImage()) return false;
    system_.Device().Stop3DSample(sample_);
    paused = 1;
    return true;
}

bool cSound3DObject::Resume() {
    if (!HasImage() || paused == 0) return false;
    system_.Device().Resume3DSample(sample_);
    paused = 0;
    return true;
}

bool cSound3DObject::Update() {
    if (!HasImage()) return false;
    if (playing == 0) return true;
    // Returns before the flags are read, so they stay set while the provider is closed.
    if (!system_.Is3DOpen()) return false;
    cSoundObject::Update();
    platform::audio::AudioDevice& device = system_.Device();
    if (changed[SOUND_PARAMETER_VOLUME] != 0 || changed[SOUND_PARAMETER_CHANNEL_LEVEL] != 0)
        device.Set3DSampleVolume(sample_, Loudness());
    if (changed[SOUND_PARAMETER_LOOP] != 0 || changed[SOUND_PARAMETER_LOOP_COUNT] != 0)
        device.Set3DSampleLoopCount(sample_, DeviceLoopCount());
    if (changed[SOUND_PARAMETER_PLAYBACK_RATE] != 0)
        device.Set3DSamplePlaybackRate(sample_, parameters[SOUND_PARAMETER_PLAYBACK_RATE]);
    // Also drops flags of parameters this kind does not send, such as pan and reverb, which would
    // otherwise stay set.
    changed.fill(0);
    if (device.Get3DSampleStatus(sample_) == platform::audio::PlayStatus::Done) Stop();
    return true;
}
