#pragma once

#include <cstdint>

// The engine server inside the hosting process. While it is in use the
// engine's client talks to it by handing it whole messages and taking its
// answers, not through its sockets; joining machines reach it over TCP.

// Sets the in-process flag, sends every message of the engine to the
// server and starts the server for the game port (its TCP port is the game
// port + 1): the server's result (1 started, -1 not).
int32_t rt_StartInternalServer(int32_t unused, int32_t port);
// One run of the server's work (once a frame): 1, or -1 when no server
// runs.
int32_t rt_RunInternalServer();
// Clears the in-process flag and stops the server: its result.
int32_t rt_StopInternalServer();
