// "sfDat.dat" string tables: the reader and every look-up.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (LoadStringTableFromBytes(std::span<const uint8_t>(data, size))) {
        char text[64];
        const int count = GetStringCount();
        // The walk takes in one number past each end, -1 and count, and stays below 4096 however
        // many strings the table reports.
        for (int number = -1; number <= count && number < 4096; ++number) GetString(number, text, sizeof(text));
    }
    FreeStringTable();
    return 0;
}
