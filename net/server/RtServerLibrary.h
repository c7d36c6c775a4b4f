#pragma once

#include <cstdint>

class cRtServer;

// The engine server of the hosting process, reached through these calls
// (one server per process). The engine's client calls the first five; the
// host's session calls the last two.

// Starts the server for the game port (TCP at the port + 1, see cRtServer);
// a server already running is stopped first. 1 started, -1 not.
int32_t rt_IntServerDllInit(int32_t unused, int32_t port);
// One pass of the server's work: 1; -1 when no server runs.
int32_t rt_IntServerDllRun();
// Stops the server and closes its connections: 1; -1 when none ran.
int32_t rt_IntServerDllExit();
// One whole engine message from the hosting process's client: 1; -1 when
// no server runs (the message is lost).
int32_t rt_IntServerWriteToServer(const uint8_t* bytes, uint32_t length);
// Up to capacity bytes of engine messages for the hosting process's client,
// whole or cut at the end; the count goes to the length word (0 when
// nothing waits or no server runs). 1; -1 without a length word.
int32_t rt_IntServerReadFromServer(uint8_t* buffer, uint32_t* length, uint32_t capacity);
// Closes the connection of the joining machine whose object has the unique
// id (a player's id): 1; -1 when there is none.
int32_t rt_IntServerDropConnection(uint32_t uniqueId);
// The dotted address the server sees the owner of the object with the
// unique id connect from, in a text of size bytes: 1; -1 when no object has
// the unique id.
int32_t rt_IntServerObservedAddress(uint32_t uniqueId, char* text, uint32_t size);
// Whether one machine owns both objects with the unique ids (a player's
// data object and its player object): 1 yes, 0 no, -1 when no server runs
// or either id names no object.
int32_t rt_IntServerSameOwner(uint32_t firstUniqueId, uint32_t secondUniqueId);
// The running server, or null.
cRtServer* rt_IntServer();
