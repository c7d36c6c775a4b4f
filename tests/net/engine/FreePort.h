#pragma once

#include <cstdint>

namespace nettest {

// A game port whose engine server ports (TCP + 0, TCP + 1, UDP + 2, UDP + 6) are
// free now. Each call tries further ports, starting at a place that depends
// on the process, so tests running at once rarely meet.
int32_t FreeGamePort();

}  // namespace nettest
