/*
 * Holds the fixed table of filters and their attributes, and turns a handle back into its table
 * entry.
 */
#include "platform/audio/FilterCatalogue.h"

#include <array>

namespace platform::audio {

namespace {

constexpr std::array<FilterAttributeEntry, 3> REVERB_ATTRIBUTES{{
    {REVERB_TIME, AttributeKind::Float},
    {REVERB_MIX, AttributeKind::Float},
    {REVERB_DAMPING, AttributeKind::Integer},
}};
constexpr std::array<FilterAttributeEntry, 1> PASS_ATTRIBUTES{{{CUTOFF_FREQUENCY, AttributeKind::Float}}};

// The order here sets the handles: Reverb is 1, LowPass 2, HighPass 3. Moving an entry changes the
// handle that ListFilters gives out for it.
constexpr std::array<FilterEntry, 3> FILTERS{{
    {FilterKind::Reverb, "Reverb2 Filter", REVERB_ATTRIBUTES},
    {FilterKind::LowPass, "LowPass Filter", PASS_ATTRIBUTES},
    {FilterKind::HighPass, "HighPass Filter", PASS_ATTRIBUTES},
}};

}  // namespace

std::span<const FilterEntry> FilterCatalogue() { return FILTERS; }

const FilterEntry* FindFilter(int32_t handle) {
    // The range test comes before the index is formed, so 0, NO_HANDLE and 4 all give null.
    if (handle < 1 || handle > static_cast<int32_t>(FILTERS.size())) return nullptr;
    return &FILTERS[static_cast<size_t>(handle - 1)];
}

}  // namespace platform::audio
