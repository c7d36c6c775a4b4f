/*
 * Moves a list of byte blocks to and from an open file through one pair of little-endian word
 * helpers. Writing puts out the block count and then each block's size and bytes; reading walks
 * the same sequence, so the two must change together. Reading compares each stored count with the
 * bytes still in the file before it resizes a vector. Failures go through one helper that logs and
 * returns false, and neither direction rewinds the file or undoes what was already done.
 */
#include "world/markers/detail/MarkerStateBlocks.h"

#include "core/DebugLog.h"
#include "core/cFileHandle.h"

namespace {

// Shifting out single bytes fixes the order in the file whatever the byte order of the machine.
bool WriteWord(cFileHandle* file, uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return file->Write(bytes, 1, sizeof bytes) == static_cast<int>(sizeof bytes);
}

bool ReadWord(cFileHandle* file, uint32_t& value) {
    uint8_t bytes[4];
    if (file->Read(bytes, 1, sizeof bytes) != static_cast<int>(sizeof bytes)) return false;
    value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
    return true;
}

// Bytes between the position and the end of the file; 0 when unknown.
uint64_t BytesLeft(cFileHandle* file) {
    // Measured by seeking to the end and back, so that the next read goes on from the same place.
    const long here = file->Tell();
    if (file->Seek(0, 2) != 0) return 0;
    const long end = file->Tell();
    file->Seek(here, 0);
    return end > here ? static_cast<uint64_t>(end - here) : 0;
}

bool Refuse(const char* owner, const char* what) {
    DebugLog("%s : (ERROR) : %s.\n", owner, what);
    return false;
}

}  // namespace

bool WriteMarkerStateBlocks(cFileHandle* file, const MarkerStateBlocks& blocks, const char* owner) {
    if (file == nullptr || !WriteWord(file, static_cast<uint32_t>(blocks.size()))) {
        return Refuse(owner, "Unable to write out marker states to file");
    }
    for (const std::vector<uint8_t>& block : blocks) {
        if (!WriteWord(file, static_cast<uint32_t>(block.size())) ||
            (!block.empty() && file->Write(block.data(), 1, block.size()) != static_cast<int>(block.size()))) {
            return Refuse(owner, "Unable to write out marker states to file");
        }
    }
    return true;
}

bool ReadMarkerStateBlocks(cFileHandle* file, MarkerStateBlocks& blocks, const char* owner) {
    blocks.clear();
    uint32_t count = 0;
    if (file == nullptr || !ReadWord(file, count)) return Refuse(owner, "the marker states end early");
    // Every block takes at least its 4-byte count.
    if (uint64_t{count} * 4 > BytesLeft(file)) return Refuse(owner, "more marker partitions than the file holds");
    blocks.resize(count);
    for (std::vector<uint8_t>& block : blocks) {
        uint32_t size = 0;
        if (!ReadWord(file, size)) return Refuse(owner, "the marker states end early");
        if (size > BytesLeft(file)) return Refuse(owner, "more marker states than the file holds");
        block.resize(size);
        if (size > 0 && file->Read(block.data(), 1, size) != static_cast<int>(size)) {
            return Refuse(owner, "the marker states end early");
        }
    }
    return true;
}
