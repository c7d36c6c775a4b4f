#pragma once

#include <cstdint>

namespace platform {

// The machine's physical memory in bytes (pages times page size), 0 when
// the system does not tell.
uint64_t PhysicalMemoryBytes();

}  // namespace platform
