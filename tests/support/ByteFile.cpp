/*
 * Moves test data between byte vectors and files, and reads or patches 32-bit fields inside such
 * vectors. The field helpers do no bounds checks.
 */
#include "tests/support/ByteFile.h"

#include <cstring>

#include "core/cFileHandle.h"
#include "platform/fs/File.h"
#include "tools/forge/ForgeFile.h"

namespace testsupport {

bool OpenBytesForReading(cFileHandle& file, const std::string& name, const std::vector<uint8_t>& bytes) {
    // The handle may still be open from an earlier use, so it is released before the file is
    // rewritten.
    file.Close();
    if (!forge::WriteFile(cFileHandle::ResolveName(name), bytes)) return false;
    return file.Open(name.c_str(), "rb") == 0;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::string contents;
    if (!platform::ReadWholeFile(path, contents)) return {};
    return std::vector<uint8_t>(contents.begin(), contents.end());
}

// Lowest byte first: 78 56 34 12 gives 0x12345678. Widening before the shift keeps a top byte of
// 0x80 or more out of the sign bit of an int.
uint32_t GetWord(const std::vector<uint8_t>& bytes, size_t offset) {
    return uint32_t{bytes[offset]} | (uint32_t{bytes[offset + 1]} << 8) | (uint32_t{bytes[offset + 2]} << 16) |
           (uint32_t{bytes[offset + 3]} << 24);
}

float GetFloat(const std::vector<uint8_t>& bytes, size_t offset) {
    const uint32_t word = GetWord(bytes, offset);
    float value;
    // Copies the bit pattern; a cast would convert the number instead.
    std::memcpy(&value, &word, sizeof value);
    return value;
}

void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (size_t b = 0; b < 4; ++b) bytes[offset + b] = static_cast<uint8_t>(value >> (8 * b));
}

}  // namespace testsupport
