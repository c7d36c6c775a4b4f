// The texts the front end reads: a credit line of the string table (its
// first byte chooses the kind, a coloured line carries three numbers) and
// the level-name dialog's typed line (a name and up to five numbers). The
// input's first byte chooses the reader; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "screens/frontend/CCreditsInterface.h"
#include "screens/frontend/CLevelSelectInterface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) == 0) {
        const CCreditsInterface::sCreditLine line = CCreditsInterface::ReadCreditLine(text);
        if (std::memchr(line.text.data(), 0, line.text.size()) == nullptr) __builtin_trap();
        for (int32_t colour : {line.red, line.green, line.blue}) {
            if (colour < 0 || colour > 255) __builtin_trap();
        }
    } else {
        const CLevelSelectInterface::sTypedLine typed = CLevelSelectInterface::ReadTypedLine(text);
        if (std::memchr(typed.name.data(), 0, typed.name.size()) == nullptr) __builtin_trap();
        if (typed.count < 0 || typed.count > 6) __builtin_trap();
    }
    return 0;
}
