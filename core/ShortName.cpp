/*
 * Compares two names character by character up to a fixed length, folding only A-Z.
 */
#include "core/ShortName.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameShortName(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    for (size_t index = 0; index < SHORT_NAME_LENGTH; ++index) {
        const char left = Lower(a[index]);
        if (left != Lower(b[index])) return false;
        // Both sides are equal here, so a zero in one ends both names.
        if (left == '\0') return true;
    }
    return true;
}
