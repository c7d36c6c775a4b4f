#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The set of sounds one owner holds and plays (a level, a thing, a game
// effect, a screen, the conversation voices). Until the audio subsystem is
// built no sound can be loaded: a package has no slots and nothing in it
// plays. Its filter list is kept, so a package carries the filters its owner
// put on it.
class cSoundPackage {
public:
    // Values a filter entry carries.
    static constexpr int FILTER_VALUES = 7;
    // The level reverb filter.
    static constexpr int32_t REVERB_FILTER = 14;

    struct SoundFilterEntry {
        int32_t filter = 0;
        std::array<float, FILTER_VALUES> values{};
    };

    cSoundPackage();
    ~cSoundPackage();
    cSoundPackage(const cSoundPackage&) = delete;
    cSoundPackage& operator=(const cSoundPackage&) = delete;

    // The number of slots.
    int32_t GetCount() const { return 0; }
    // Whether the sound of a slot plays; false outside the slots.
    bool IsPlaying(int32_t slot) const;
    // Records a filter for every sound of the package (playing ones and
    // those started later).
    void AddFilterToAll(int32_t filter, const std::array<float, FILTER_VALUES>& values);
    // Removes every filter.
    void ClearFilters();
    const std::vector<SoundFilterEntry>& GetFilters() const { return filters_; }

private:
    std::vector<SoundFilterEntry> filters_;
};
