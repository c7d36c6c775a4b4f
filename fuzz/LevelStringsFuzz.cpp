// The level's strings ".str": the reader through the file layer, then every
// entry (and the numbers around them) as the items ask for their names.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "world/CLevelStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzsupport::WriteScratchFile("data/str/fuzz.str", data, size)) return 0;
    CLevelStrings strings;
    if (!strings.LoadFile("fuzz.str")) return 0;
    size_t total = 0;
    for (int32_t n = -1; n <= strings.GetCount(); ++n) {
        const char* entry = strings.Get(n);
        if (entry != nullptr) total += std::strlen(entry);
    }
    // Every entry is a piece of the file's text.
    if (total > (size + 1) * (static_cast<size_t>(strings.GetCount()) + 2)) __builtin_trap();
    return 0;
}
