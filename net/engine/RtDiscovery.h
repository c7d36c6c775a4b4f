#pragma once

#include <cstdint>

#include "net/engine/RtState.h"

// Looking for engine servers on the local network: a LOOK FOR SERVERS
// datagram to the game port + 6 of the beacon address (every machine, by
// broadcast), and the answers that arrive within about two seconds. At most
// 5 servers are listed; the answer of this machine's own address, empty or
// cut answers and answers without the reply text are not. Each entry's
// address is the one the answer came from and its port the game port.
// 1 with the count and the engine's table (count 0 when none answered);
// -1 when the beacon sockets cannot be made or closed.
int32_t rt_NetcoreLookForServers(int32_t port, int32_t& count, sRtServerInfo*& table);
