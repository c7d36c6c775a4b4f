#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/SoundTypes.h"

class cSoundObject;
class cSoundSystem;

// The set of sounds one owner holds and plays (a level, a thing, a game
// effect, a sound marker, a screen, the interface, the conversation voices).
// The owner adds sounds by file name and kind and names each by the slot
// number AddSound returned; slots are never removed or renumbered. Play,
// Stop, Pause and Resume only record a request on the sound; Update, run by
// the sound system once a frame, carries the requests out together with the
// fades, parameter changes and filters. Game thread only.
class cSoundPackage {
public:
    // Values a filter entry carries.
    static constexpr int FILTER_VALUES = SOUND_FILTER_VALUES;
    // The level reverb filter.
    static constexpr int32_t REVERB_FILTER = SOUND_FILTER_REVERB;

    // A package of the sound system; without one no sound can be added.
    explicit cSoundPackage(cSoundSystem* system = nullptr);
    // Stops every playing sound at once and frees the sounds and filters.
    ~cSoundPackage();
    cSoundPackage(const cSoundPackage&) = delete;
    cSoundPackage& operator=(const cSoundPackage&) = delete;

    // Adds a sound and returns its slot, or -1 for a kind above 5, a file
    // that is missing or unreadable. Of loop only the low byte counts.
    // Which arguments each kind keeps: 2D and stream channel, loop, count,
    // volume, pan; 3D channel, loop, count, volume, place and largest
    // distance (radius); positioned channel, loop, count, place, radius (the
    // distance at which it falls silent) and full volume; XMI channel, loop,
    // count, volume; DLS the channel only. Sample kinds read the file from
    // ".\Data\Sound\" through the sample cache; streams open it as a path
    // from the working directory.
    int32_t AddSound(const char* name, int32_t kind, int32_t channel, int32_t loop, int32_t loopCount, int32_t volume,
                     int32_t pan, float x, float y, float z, float radius, uint8_t fullVolume);
    // Puts a new sound into an existing slot (the old one stops at once);
    // -1 for a bad slot or kind, and -1 with three log lines when the new
    // file cannot be had, the old sound staying in the slot untouched.
    int32_t ReplaceSound(int32_t slot, const char* name, int32_t kind, int32_t channel, int32_t loop,
                         int32_t loopCount, int32_t volume, int32_t pan, float x, float y, float z, float radius);

    // Requests; false and nothing changed for a slot outside the package.
    bool Play(int32_t slot);
    bool Stop(int32_t slot, bool atOnce);
    bool Pause(int32_t slot);
    bool Resume(int32_t slot);
    // True while the sound plays or a play request waits; false outside.
    bool IsPlaying(int32_t slot) const;
    bool IsPaused(int32_t slot) const;
    bool StopAll();
    bool PauseAll();
    bool ResumeAll();

    // Fade mode (-1 cancel, 0 out, 1 in), a parameter (0-8) and the place of
    // a positioned sound; a slot outside the package is ignored.
    void Fade(int32_t slot, int32_t mode);
    void SetParameter(int32_t slot, int32_t parameter, int32_t value);
    void SetSoundPosition(int32_t slot, float x, float y, float z);

    // A channel's new level for every sound (the sound system calls it).
    void SetChannelVolume(int32_t channel, int32_t level);
    // Once a frame (the sound system calls it).
    void Update();

    // Filters (numbers 0-19; others are ignored). AddFilterToAll puts the
    // filter on the playing sounds too; sounds started later get the list
    // when they start.
    void AddFilter(int32_t filter, const SoundFilterValues& values);
    void AddFilterToAll(int32_t filter, const SoundFilterValues& values);
    void ClearFilters();
    void ApplyFilters(int32_t slot);
    bool ApplyFilter(int32_t slot, int32_t filter, const SoundFilterValues& values);
    const std::vector<SoundFilterEntry>& GetFilters() const { return filters_; }

    int32_t GetCount() const { return static_cast<int32_t>(sounds_.size()); }
    // The sound of a slot, null outside the package.
    cSoundObject* GetSound(int32_t slot) const;

private:
    std::unique_ptr<cSoundObject> MakeSound(int32_t slot, const char* name, int32_t kind, int32_t channel,
                                            int32_t loop, int32_t loopCount, int32_t volume, int32_t pan, float x,
                                            float y, float z, float radius, uint8_t fullVolume) const;
    void UpdateSound(int32_t slot, cSoundObject& sound);

    cSoundSystem* system_;
    std::vector<std::unique_ptr<cSoundObject>> sounds_;
    std::vector<SoundFilterEntry> filters_;
};
