/*
 * Keeps two parallel vectors in step, so that one index names both a key and its value, and looks
 * keys up by halving.
 */
#include "ui/cSymbolMap.h"

bool cSymbolMap::Insert(int32_t key, int32_t value) {
    size_t at = 0;
    while (at < keys_.size() && keys_[at] > key) ++at;
    keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at), key);
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(at), value);
    return true;
}

int32_t cSymbolMap::Find(int32_t key) const {
    size_t low = 0;
    size_t high = keys_.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (keys_[middle] == key) return values_[middle];
        // Keys descend, so a larger key lies nearer the front: with 9, 5, 2 a search for 9 lowers
        // high to 1.
        if (key > keys_[middle]) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return -1;
}

void cSymbolMap::Clear() {
    keys_.clear();
    values_.clear();
}
