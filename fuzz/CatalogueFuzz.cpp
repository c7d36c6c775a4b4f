// The installer's patch catalogue "data.cat": the table checks on opening,
// then every entry's body read and checked against its CRC-32.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "installer/cPatchCatalogue.h"

namespace {

constexpr const char* PATH = "data/data.cat";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzsupport::WriteScratchFile(PATH, data, size)) return 0;
    cPatchCatalogue catalogue;
    if (catalogue.Open(PATH) != cPatchCatalogue::RESULT_OK) return 0;
    std::vector<uint8_t> body;
    for (uint32_t index = 0; index < catalogue.GetCount(); ++index) {
        // An entry the reader accepted names a file inside the install folder.
        if (!cPatchCatalogue::IsSafeName(catalogue.GetEntry(index).name)) __builtin_trap();
        catalogue.ReadEntry(index, body);
    }
    catalogue.EntryLength(-1);
    catalogue.EntryLength(static_cast<int>(catalogue.GetCount()));
    return 0;
}
