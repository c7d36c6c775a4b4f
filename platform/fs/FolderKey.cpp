/*
 * Hashes the path's bytes as given, so "data" and "data/" yield different keys.
 */
#include "platform/fs/FolderKey.h"

#include <cstdint>
#include <cstdio>

namespace platform {

std::string FolderKey(std::string_view path) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : path) {
        // The cast stops bytes above 127 from being sign-extended into the upper hash bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char digits[17] = {};
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

}  // namespace platform
