/*
 * Packs a patch's files into one catalogue in memory and can write it to disk. The zeroed header
 * and record table are laid out first, then each body is appended behind them while its record is
 * filled in.
 */
#include "tools/forge/patch/CatalogueWriter.h"

#include <algorithm>

#include "installer/CatalogueLayout.h"
#include "installer/cCheckSum.h"
#include "tools/forge/ForgeFile.h"

namespace forge {
namespace {

// Overwrites four existing bytes, lowest first, whatever the host's byte order.
void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes[at++] = static_cast<uint8_t>(value >> shift);
}

}  // namespace

std::vector<uint8_t> BuildCatalogue(const std::vector<CatalogueEntry>& entries) {
    const uint32_t count = static_cast<uint32_t>(entries.size());
    std::vector<uint8_t> bytes(catalogue::TableEnd(count), 0);
    PutWord(bytes, 0, count);
    for (size_t index = 0; index < entries.size(); ++index) {
        const CatalogueEntry& entry = entries[index];
        const size_t record = catalogue::HEADER_SIZE + index * catalogue::RECORD_SIZE;
        // A longer name is cut so that the field's last byte stays zero.
        std::copy_n(entry.name.begin(), std::min(entry.name.size(), catalogue::NAME_SIZE - 1), bytes.begin() + record);
        // The body's offset is the current end of the bytes, so it must be read before the insert.
        PutWord(bytes, record + catalogue::OFFSET_FIELD, static_cast<uint32_t>(bytes.size()));
        PutWord(bytes, record + catalogue::CRC_FIELD, cCheckSum::Compute(entry.body.data(), entry.body.size()));
        bytes.insert(bytes.end(), entry.body.begin(), entry.body.end());
    }
    // The total size is known only after the last body.
    PutWord(bytes, 4, static_cast<uint32_t>(bytes.size()));
    return bytes;
}

bool WriteCatalogue(std::string_view path, const std::vector<CatalogueEntry>& entries) {
    return WriteFile(path, BuildCatalogue(entries));
}

}  // namespace forge
