/*
 * Decodes one UTF-8 sequence per pass: the lead byte gives the length and the top bits, each
 * continuation byte adds six bits, and a last filter decides whether the character is stored.
 * Malformed input costs one byte and decoding goes on.
 */
#include "platform/input/TypedText.h"

#include <cstdint>

namespace platform {

std::string TypedTextToBytes(std::string_view utf8) {
    std::string bytes;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        size_t length = 1;
        uint32_t code = lead;
        if (lead >= 0xC0 && lead < 0xE0) {
            length = 2;
            // The bytes C3 A9 give 0x03 here, then (0x03 << 6) | 0x29 = 0xE9, one output byte.
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead < 0xF8) {
            length = 4;
            code = lead & 0x07u;
        } else if (lead >= 0x80) {
            ++i;  // a stray continuation byte or an invalid lead byte
            continue;
        }
        bool valid = i + length <= utf8.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<uint8_t>(utf8[i + k]);
            if ((next & 0xC0u) != 0x80u) {
                valid = false;
            } else {
                code = (code << 6) | (next & 0x3Fu);
            }
        }
        if (!valid) {
            ++i;  // skip the lead byte; what follows is judged on its own
            continue;
        }
        i += length;
        // C1 81 would decode to 0x41 but is dropped as overlong. Longer forms of values above 0xFF
        // need no test here, as the next line drops those.
        const bool overlong = (length == 2 && code < 0x80) || (length > 2 && code < 0x800);
        if (overlong || code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0) || code > 0xFF) continue;
        bytes.push_back(static_cast<char>(static_cast<uint8_t>(code)));
    }
    return bytes;
}

}  // namespace platform
