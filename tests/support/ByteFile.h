#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cFileHandle;

namespace testsupport {

// Writes the bytes as the file of the name (through the data-file layer's
// folders) and opens it in the handle for reading; false when either fails.
bool OpenBytesForReading(cFileHandle& file, const std::string& name, const std::vector<uint8_t>& bytes);

}  // namespace testsupport
