#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "audio/SoundTypes.h"

// The names by which filter numbers 0-18 find the sound device's filters.
extern const std::array<std::string_view, SOUND_FILTER_COUNT - 1> SoundFilterNames;

// The number of a filter name: its index in SoundFilterNames (exact, whole
// name, case-sensitive), 19 for any other name.
int32_t FilterIndexFromName(std::string_view name);

// The device's filter handle under each filter number (-1: none). Filled
// once, by the first sound object made, from the device's filter list; the
// last of several unlisted filters holds number 19.
const std::array<int32_t, SOUND_FILTER_COUNT>& SoundFilterProviders();
void FillSoundFilterProviders();
