#pragma once

#include <cstddef>
#include <cstdint>

// The CRC-32 that guards every body of a patch catalogue: the common one of
// zlib and PNG (reflected polynomial 0xEDB88320, register preset to all ones,
// result complemented), taken a byte at a time through a 256-entry table.
class cCheckSum {
public:
    // The checksum of length bytes at data; 0 for no bytes.
    static uint32_t Compute(const void* data, size_t length);
};
