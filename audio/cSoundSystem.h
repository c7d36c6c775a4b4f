#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/SoundTypes.h"

class cSoundPackage;

namespace platform::audio {
class AudioDevice;
}  // namespace platform::audio

// The game's sound system: starts the sound device (digital output, voice
// input, a 3D provider with its listener, music output), keeps the four
// volume channels, the list of sound packages it services once a frame, and
// the listener's place and orientation. Game thread only.
class cSoundSystem {
public:
    static constexpr int CHANNEL_COUNT = SOUND_CHANNEL_COUNT;
    static constexpr int32_t MAX_VOLUME = SOUND_MAX_LEVEL;
    // Tries of the digital output before Init gives up.
    static constexpr int OUTPUT_TRIES = 4;
    // Playback buffers prepared for voice input.
    static constexpr int VOICE_BUFFER_COUNT = 4;

    // Empty package list, all flags clear, every channel at 127, the
    // listener at the origin facing (0, 0, 1) with up (0, 1, 0). Works with
    // the sound device in force (platform::audio::GetAudioDevice).
    cSoundSystem();
    virtual ~cSoundSystem();
    cSoundSystem(const cSoundSystem&) = delete;
    cSoundSystem& operator=(const cSoundSystem&) = delete;

    // Starts the device; false when it does not start or no output opens
    // after four tries. Voice input, 3D and music may fail without failing
    // Init. The folder of the device's drivers is kept for nothing else.
    virtual bool Init(const char* redistFolder);
    // Destroys every package and closes what Init opened.
    void Shutdown();
    bool IsStarted() const { return digitalOpen_ != 0; }

    // A new empty package at the end of the list, owned by the system until
    // DestroyPackage.
    cSoundPackage* CreatePackage();
    // Destroys a package of this system (its sounds stop at once) and
    // returns null; a package the system does not hold is returned
    // untouched. Owners store the result back into their package pointer.
    cSoundPackage* DestroyPackage(cSoundPackage* package);
    int GetPackageCount() const { return static_cast<int>(packages_.size()); }

    // Every package, first to last: its update; its stop (at once), pause or
    // resume requests, carried out at the next UpdateAll.
    void UpdateAll();
    bool StopAll();
    bool PauseAll();
    bool ResumeAll();

    // Level of a channel (0-3), 0-127; 0 for an unknown channel.
    int32_t GetChannelVolume(int channel) const;
    // Clamps the level to 0-127 and hands it to every package; an unknown
    // channel is ignored.
    void SetChannelVolume(int channel, int32_t level);

    // The listener: its position in world units, and its face and up vectors
    // (stored divided by their lengths; a vector of length 1e-10 or less is
    // kept as passed). The side vector is face x up.
    void SetListenerPosition(float x, float y, float z);
    void SetListenerOrientation(float faceX, float faceY, float faceZ, float upX, float upY, float upZ);
    const std::array<float, 3>& GetListenerPosition() const { return listenerPosition_; }
    // Face then up.
    std::array<float, 6> GetListenerOrientation() const;
    const std::array<float, 3>& GetListenerFace() const { return face_; }
    const std::array<float, 3>& GetListenerSide() const { return side_; }

    // What the sound objects use of the device.
    platform::audio::AudioDevice& Device() const { return *device_; }
    bool IsDigitalOpen() const { return digitalOpen_ != 0; }
    bool Is3DOpen() const { return open3D_ != 0; }
    bool IsMidiOpen() const { return midiOpen_ != 0; }
    bool IsVoiceReady() const { return voiceReady_ != 0; }
    int32_t Get3DProvider() const { return provider_; }
    int32_t GetVoiceInput() const { return voiceInput_; }
    // The instrument device and the set loaded into it; -1 when none. Only
    // one instrument set plays at a time.
    int32_t instrumentDevice = -1;
    int32_t instrumentSet = -1;

private:
    bool OpenOutputWithRetries();
    void PrepareVoice();
    bool Open3DProvider();

    platform::audio::AudioDevice* device_;
    bool startedUp_ = false;
    std::vector<std::unique_ptr<cSoundPackage>> packages_;
    uint8_t digitalOpen_ = 0;
    uint8_t open3D_ = 0;
    uint8_t midiOpen_ = 0;
    uint8_t voiceReady_ = 0;
    int32_t provider_ = -1;
    int32_t listener_ = -1;
    int32_t voiceInput_ = -1;
    int32_t voiceSample_ = -1;
    std::array<std::vector<uint8_t>, VOICE_BUFFER_COUNT> voiceBuffers_;
    std::array<int32_t, CHANNEL_COUNT> volumes_{};
    std::array<float, 3> listenerPosition_{};
    std::array<float, 3> face_{};
    std::array<float, 3> up_{};
    std::array<float, 3> side_{};
};
