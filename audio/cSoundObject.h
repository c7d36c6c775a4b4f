#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "audio/SoundTypes.h"

class cSoundSystem;

// One sound of a sound package: its file, its nine parameters, its request
// and its state, and the calls into the sound device that its kind makes.
// The package records requests and parameter changes on it; its Play,
// Pause, Resume, Stop and Update carry them out. Game thread only.
class cSoundObject {
public:
    // Made by its package for the slot, with a copy of the file name, on a
    // volume channel (0-3): parameter 1 takes that channel's level.
    cSoundObject(cSoundSystem& system, int32_t slot, const char* name, int32_t channel);
    virtual ~cSoundObject();
    cSoundObject(const cSoundObject&) = delete;
    cSoundObject& operator=(const cSoundObject&) = delete;

    // Starts the sound; true when it plays (also when it already did).
    virtual bool Play() = 0;
    // Whether the next Stop cuts the sound at once (positioned sounds keep
    // the flag; other kinds stop at once always).
    virtual void SetStopAtOnce(bool flag);
    virtual void Stop() = 0;
    virtual bool Pause() = 0;
    virtual bool Resume() = 0;
    // Once a frame while the package updates it: the fade step, changed
    // parameters, filters, the end of the sound. False without a file.
    virtual bool Update();
    // Filters: only the sample kinds take them; the others answer false.
    virtual bool SetFilter(int32_t filter, const SoundFilterValues& values);
    virtual bool ClearFilter();
    // The place of a positioned sound in world units; others have none.
    virtual void SetPosition(float x, float y, float z);
    virtual std::array<float, 3> GetPosition() const;

    // Starts a fade: -1 cancels any fade, 0 fades out, 1 fades in; other
    // modes change nothing. The steps run in Update, 5 per frame.
    void Fade(int32_t mode);
    // A new level of a volume channel: a sound of another channel is left
    // alone (true); level 0 asks to pause it (a looping sound remembers to
    // resume) and gives false; any other level asks a remembered sound to
    // resume and takes the level (true).
    bool ApplyChannelVolume(int32_t channel, int32_t level);
    // Sets a parameter and marks it changed (number 0-8).
    void SetParameter(int32_t number, int32_t value);

    bool HasImage() const { return hasImage_; }
    bool IsInTail() const { return tailRunning != 0; }
    const std::string& GetName() const { return name_; }

    int32_t request = SOUND_REQUEST_NONE;
    uint8_t playing = 0;
    uint8_t paused = 0;
    std::array<int32_t, SOUND_PARAMETER_COUNT> parameters{};
    std::array<uint8_t, SOUND_PARAMETER_COUNT> changed{};
    uint8_t fadingIn = 0;
    uint8_t fadingOut = 0;
    int32_t fadeLevel = 0;
    // One flag per filter number 0-19.
    std::array<uint8_t, SOUND_FILTER_COUNT> pendingFilters{};
    std::array<uint8_t, SOUND_FILTER_COUNT> appliedFilters{};
    uint8_t tailRunning = 0;
    uint8_t tailOver = 0;
    int32_t tailEndTime = 0;
    float reverbTime = 0.0f;
    int32_t channel = 0;
    uint8_t mutedByChannel = 0;
    int32_t slot = -1;

protected:
    // The loudness given to the device: channel level x volume x 0.01,
    // truncated (127 x 100 gives 126).
    int32_t Loudness() const;
    // The loop count given to the device: parameter 3 when looping, else 1.
    int32_t DeviceLoopCount() const;
    // The reverb level (parameter 5 / 127) and times given to the device.
    float ReverbLevel() const;
    // A float truncated toward zero into 32 bits; NaN gives 0 and values
    // beyond the range its nearest end.
    static int32_t Truncate(float value);

    enum class StartCheck { AlreadyPlaying, Refused, Go };
    // The start checks every kind makes first, in order: a playing sound
    // (Play gives true at once), no file (logged; refused), a silent channel
    // (refused; skipped with checkChannel false), both playing places of the
    // file taken (refused).
    StartCheck CheckStart(bool checkChannel = true);
    // Takes the file from the sample cache (sample kinds).
    void LoadImage();
    // Gives a playing place back (after a start that failed past the checks).
    void EndPlaying();
    // Plays an image the sound made itself in place of the cached one. The
    // cache entry stays held until the sound is destroyed, so that the
    // file's playing count can still be given back when the sound stops.
    void TakeOwnImage(std::vector<uint8_t> image);
    // Marks the sound as holding a file (streams hold no image).
    void MarkValid() { hasImage_ = true; }

    cSoundSystem& system_;
    std::span<const uint8_t> image_;
    uint32_t size_ = 0;

private:
    std::string name_;
    std::vector<uint8_t> ownImage_;
    bool hasImage_ = false;
    const uint8_t* cachedImage_ = nullptr;
};
