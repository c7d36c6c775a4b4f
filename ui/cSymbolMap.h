#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A map from integers to integers (character code to glyph index), kept as
// two parallel arrays with the keys in descending order. A key may occur
// more than once; the pair inserted last stands first among its equals.
class cSymbolMap {
public:
    // Inserts the pair before the first stored key that is less than or
    // equal to the key (at the end when there is none). True.
    bool Insert(int32_t key, int32_t value);
    // Binary search over the descending keys: the value of an entry with
    // that key, -1 when there is none.
    int32_t Find(int32_t key) const;
    void Clear();
    int32_t GetCount() const { return static_cast<int32_t>(keys_.size()); }
    int32_t GetKey(int32_t index) const { return keys_[static_cast<size_t>(index)]; }
    int32_t GetValue(int32_t index) const { return values_[static_cast<size_t>(index)]; }

private:
    std::vector<int32_t> keys_;
    std::vector<int32_t> values_;
};
