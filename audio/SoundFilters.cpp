/*
 * Links the fixed filter numbers to the handles of the sound device. FillSoundFilterProviders
 * turns the name of each filter the device lists into a number with FilterIndexFromName and stores
 * its handle in one shared table, which sounds then read by number when they set or install a
 * filter.
 */
#include "audio/SoundFilters.h"

#include "platform/audio/AudioDevice.h"

namespace {

// Filled with NO_HANDLE because zeroed storage would not read as "none"; numbers the device does
// not list keep this value.
std::array<int32_t, SOUND_FILTER_COUNT> providers = [] {
    std::array<int32_t, SOUND_FILTER_COUNT> none{};
    none.fill(platform::audio::NO_HANDLE);
    return none;
}();
bool filled = false;

}  // namespace

const std::array<std::string_view, SOUND_FILTER_COUNT - 1> SoundFilterNames{
    "Autopan Filter",      "BandPass Filter",   "Capture Filter",       "Chorus Filter",
    "Compressor Filter",   "Flange Filter",     "HighPass Filter",      "Lagrangian Interpolator",
    "LowPass Filter",      "Mono Delay Filter", "Parametric EQ Filter", "Phaser Filter",
    "Resonator EQ Filter", "Reverb1 Filter",    "Reverb2 Filter",       "Reverb3 Filter",
    "Ring Modulator Filter", "ShelvingEQ Filter", "Stereo Delay Filter",
};

int32_t FilterIndexFromName(std::string_view name) {
    for (size_t i = 0; i < SoundFilterNames.size(); ++i) {
        if (SoundFilterNames[i] == name) return static_cast<int32_t>(i);
    }
    return SOUND_FILTER_COUNT - 1;
}

const std::array<int32_t, SOUND_FILTER_COUNT>& SoundFilterProviders() { return providers; }

void FillSoundFilterProviders() {
    if (filled) return;
    // Set before the listing, so a device that lists nothing is not asked again.
    filled = true;
    for (const platform::audio::FilterInfo& filter : platform::audio::GetAudioDevice().ListFilters())
        providers[static_cast<size_t>(FilterIndexFromName(filter.name))] = filter.handle;
}
