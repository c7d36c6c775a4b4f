#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class cSoundPackage;

// The game's sound system. Until the audio subsystem is built it runs on the
// silent device: it starts, keeps the volume of each channel and the
// listener's place, and plays nothing.
class cSoundSystem {
public:
    static constexpr int CHANNEL_COUNT = 8;
    static constexpr int32_t MAX_VOLUME = 127;

    cSoundSystem();
    virtual ~cSoundSystem();
    cSoundSystem(const cSoundSystem&) = delete;
    cSoundSystem& operator=(const cSoundSystem&) = delete;

    // Starts on the silent device; true. The folder of the sound drivers is
    // kept for the real device.
    virtual bool Init(const char* redistFolder);
    void Shutdown();
    bool IsStarted() const { return started_; }

    // A new empty package, owned by the sound system until DestroyPackage.
    cSoundPackage* CreatePackage();
    // Destroys a package of this system and returns null; a package the
    // system does not hold is returned untouched. Owners store the result
    // back into their package pointer.
    cSoundPackage* DestroyPackage(cSoundPackage* package);
    int GetPackageCount() const { return static_cast<int>(packages_.size()); }

    // Every sound package advances its fades and streams; none exist yet.
    void UpdateAll();
    void StopAll();
    void PauseAll();
    void ResumeAll();

    // Volume of a channel, 0-127; 0 for an unknown channel.
    int32_t GetChannelVolume(int channel) const;
    // Clamped to 0-127; an unknown channel is ignored.
    void SetChannelVolume(int channel, int32_t level);

    void SetListenerPosition(float x, float y, float z);
    void SetListenerOrientation(float faceX, float faceY, float faceZ, float upX, float upY, float upZ);
    const std::array<float, 3>& GetListenerPosition() const { return listenerPosition_; }
    const std::array<float, 6>& GetListenerOrientation() const { return listenerOrientation_; }

private:
    bool started_ = false;
    std::vector<std::unique_ptr<cSoundPackage>> packages_;
    std::array<int32_t, CHANNEL_COUNT> volumes_{};
    std::array<float, 3> listenerPosition_{};
    std::array<float, 6> listenerOrientation_{};
};
