#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class cFileHandle;

namespace testsupport {

// Writes the bytes as the file of the name (through the data-file layer's
// folders) and opens it in the handle for reading; false when either fails.
bool OpenBytesForReading(cFileHandle& file, const std::string& name, const std::vector<uint8_t>& bytes);

// The bytes of a file at a path; empty when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
// Little-endian 32-bit fields of a byte buffer; the offset must leave room.
uint32_t GetWord(const std::vector<uint8_t>& bytes, size_t offset);
float GetFloat(const std::vector<uint8_t>& bytes, size_t offset);
void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);

}  // namespace testsupport
