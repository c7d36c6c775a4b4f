#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace forge {

// Builds the bytes of a string table file: string i of the list becomes
// string number i, scrambled as the game expects.
std::vector<uint8_t> BuildStringTable(const std::vector<std::u16string>& strings);
// Builds the table and writes it to the path; false when it cannot be written.
bool WriteStringTable(std::string_view path, const std::vector<std::u16string>& strings);

}  // namespace forge
