// The multiplayer screens' remembered entries ("server.dat", "client.dat"):
// whatever the file holds, at most the asked lines come back, each without
// a line feed and no longer than an entry field.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screens/multiplayer/EntryFields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const size_t count : {size_t{2}, size_t{3}}) {
        const auto lines = ReadEntryLines(text, count);
        if (lines.size() > count) __builtin_trap();
        for (const auto& line : lines) {
            if (line.size() > static_cast<size_t>(MAX_ENTRY_LENGTH)) __builtin_trap();
            if (line.find('\n') != std::string::npos) __builtin_trap();
        }
        if (!lines.empty() && IsDottedAddress(lines.front()) && lines.front().size() < 7) __builtin_trap();
    }
    return 0;
}
