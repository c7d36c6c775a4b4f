/*
 * Finds the last position of each name, keeps the names standing at that position, then maps the
 * whole list onto the kept ones.
 */
#include "world/detail/UnitList.h"

#include <unordered_map>

std::vector<std::string> ListUnitsByLastOccurrence(const std::vector<std::string>& names,
                                                   std::vector<int32_t>& indices) {
    std::unordered_map<std::string, size_t> last;
    for (size_t n = 0; n < names.size(); ++n) {
        if (!names[n].empty()) last[names[n]] = n;
    }
    std::vector<std::string> units;
    std::unordered_map<std::string, int32_t> place;
    for (size_t n = 0; n < names.size(); ++n) {
        // For a, b, a the first a is passed over, giving units b, a and indices 1, 0, 1.
        if (names[n].empty() || last[names[n]] != n) continue;
        place[names[n]] = static_cast<int32_t>(units.size());
        units.push_back(names[n]);
    }
    indices.assign(names.size(), -1);
    for (size_t n = 0; n < names.size(); ++n) {
        if (!names[n].empty()) indices[n] = place[names[n]];
    }
    return units;
}
