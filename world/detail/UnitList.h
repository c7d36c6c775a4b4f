#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The units of a map source: the distinct names of a list, each taken at
// its last occurrence, in that order. An empty name is a place without a
// unit. indices receives, for every name of the list, its unit's place in
// the result (-1 for an empty name).
std::vector<std::string> ListUnitsByLastOccurrence(const std::vector<std::string>& names,
                                                   std::vector<int32_t>& indices);
