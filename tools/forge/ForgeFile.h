#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace forge {

// Writes bytes to a file, making the folders on the way; false on failure.
bool WriteFile(std::string_view path, const std::vector<uint8_t>& bytes);
bool WriteTextFile(std::string_view path, std::string_view text);

}  // namespace forge
