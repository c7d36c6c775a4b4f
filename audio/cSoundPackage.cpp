#include "audio/cSoundPackage.h"

cSoundPackage::cSoundPackage() = default;

cSoundPackage::~cSoundPackage() = default;

bool cSoundPackage::IsPlaying(int32_t slot) const { return slot >= 0 && slot < GetCount(); }

void cSoundPackage::AddFilterToAll(int32_t filter, const std::array<float, FILTER_VALUES>& values) {
    SoundFilterEntry entry;
    entry.filter = filter;
    entry.values = values;
    filters_.push_back(entry);
}

void cSoundPackage::ClearFilters() { filters_.clear(); }
