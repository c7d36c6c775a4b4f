#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/audio/AudioDevice.h"

namespace platform::audio {

// The filters every back end offers, by the names the game looks them up
// with. A filter's handle is its index in the catalogue plus one.
enum class FilterKind : int32_t { Reverb, LowPass, HighPass };

struct FilterAttributeEntry {
    std::string_view name;
    AttributeKind kind;
};

struct FilterEntry {
    FilterKind kind;
    std::string_view name;
    std::span<const FilterAttributeEntry> attributes;
};

// Reverb: "Reverb Time" in milliseconds, "Reverb Mix" 0-1 (the wet share),
// "Reverb Damping" 0-100 (high frequencies lost per reflection, percent).
constexpr std::string_view REVERB_TIME = "Reverb Time";
constexpr std::string_view REVERB_MIX = "Reverb Mix";
constexpr std::string_view REVERB_DAMPING = "Reverb Damping";
// Low and high pass: "Cutoff Frequency" in Hz.
constexpr std::string_view CUTOFF_FREQUENCY = "Cutoff Frequency";

std::span<const FilterEntry> FilterCatalogue();
// The entry a handle names; null for NO_HANDLE or an unknown handle.
const FilterEntry* FindFilter(int32_t handle);

}  // namespace platform::audio
