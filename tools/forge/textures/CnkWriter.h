#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/forge/textures/InkWriter.h"

namespace forge {

// One texture of a ".cnk" bank: its name (cut to the 52-byte field; a name
// of 52 characters or more leaves no terminating zero) and its image.
struct CnkEntry {
    std::string name;
    InkImage image;
};

// The bank: header, entry table, then each image at the offset its entry
// gives. countField < 0 writes entries.size() as the entry count.
std::vector<uint8_t> BuildCnk(const std::vector<CnkEntry>& entries, int64_t countField = -1);
bool WriteCnk(std::string_view path, const std::vector<CnkEntry>& entries, int64_t countField = -1);

}  // namespace forge
