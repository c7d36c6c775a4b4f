#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace forge {

// One file a patch replaces: its name relative to the install folder
// (backslashes, at most 51 characters) and its new body.
struct CatalogueEntry {
    std::string name;
    std::vector<uint8_t> body;
};

// Builds the bytes of a patch catalogue "data.cat": header, one record per
// entry with its offset and CRC-32, then the bodies in order.
std::vector<uint8_t> BuildCatalogue(const std::vector<CatalogueEntry>& entries);
// Builds the catalogue and writes it to the path; false when it cannot be
// written.
bool WriteCatalogue(std::string_view path, const std::vector<CatalogueEntry>& entries);

}  // namespace forge
