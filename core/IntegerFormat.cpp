/*
 * Builds the result in a growing string and cuts it to the caller's buffer only at the end. Each
 * specification is checked here before snprintf sees it, and next moves on only when one is
 * accepted: "%d of %s" with the value 7 gives "7 of %s".
 */
#include "core/IntegerFormat.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool IsIntegerConversion(char c) {
    return c == 'd' || c == 'i' || c == 'u' || c == 'x' || c == 'X' || c == 'o' || c == 'c';
}

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void FormatIntegers(char* out, size_t size, const char* format, std::span<const int32_t> values) {
    if (size == 0) return;
    std::string text;
    size_t next = 0;
    const char* at = format != nullptr ? format : "";
    while (*at != '\0') {
        if (*at != '%') {
            text += *at++;
            continue;
        }
        if (at[1] == '%') {
            text += '%';
            at += 2;
            continue;
        }
        // The specification: flags, width and precision in digits, then the
        // conversion letter.
        const char* end = at + 1;
        while (IsFlag(*end)) ++end;
        while (IsDigit(*end)) ++end;
        if (*end == '.') {
            ++end;
            while (IsDigit(*end)) ++end;
        }
        const size_t length = static_cast<size_t>(end - at);
        // Widths beyond three digits would only pad; such a specification
        // is copied as written.
        if (IsIntegerConversion(*end) && next < values.size() && length <= 8) {
            // At most 8 characters and the conversion letter are copied, so the zeros that fill
            // the array end the specification.
            char spec[16] = {};
            std::memcpy(spec, at, length + 1);
            char piece[64];
            std::snprintf(piece, sizeof piece, spec, values[next++]);
            text += piece;
            at = end + 1;
            continue;
        }
        // At the end of the text there is no letter to copy, and the position must stay on the
        // closing zero for the loop to stop.
        text.append(at, static_cast<size_t>(*end != '\0' ? end + 1 - at : end - at));
        at = *end != '\0' ? end + 1 : end;
    }
    // Size 0 has already returned, so size - 1 cannot wrap; with size 4, "12345" is kept as "123".
    const size_t kept = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), kept);
    out[kept] = '\0';
}
