/*
 * Holds the process's one server in a unique_ptr and passes the calls on to it. Without a server
 * the calls other than the start give -1, a null pointer or, for reading, a length of 0.
 */
#include "net/server/RtServerLibrary.h"

#include <memory>

#include "net/server/cRtServer.h"

namespace {

std::unique_ptr<cRtServer> server;

}  // namespace

int32_t rt_IntServerDllInit(int32_t, int32_t port) {
    // The old server has to release its ports before the new one binds them. The new one is kept
    // only once started, so a failed start leaves no server.
    server.reset();
    auto started = std::make_unique<cRtServer>(port);
    if (!started->Start()) return -1;
    server = std::move(started);
    return 1;
}

int32_t rt_IntServerDllRun() { return server ? server->Run() : -1; }

int32_t rt_IntServerDllExit() {
    if (!server) return -1;
    server.reset();
    return 1;
}

int32_t rt_IntServerWriteToServer(const uint8_t* bytes, uint32_t length) {
    return server ? server->WriteFromHost(bytes, length) : -1;
}

int32_t rt_IntServerReadFromServer(uint8_t* buffer, uint32_t* length, uint32_t capacity) {
    if (length == nullptr) return -1;
    *length = server ? server->ReadForHost(buffer, capacity) : 0;
    return 1;
}

int32_t rt_IntServerDropConnection(uint32_t uniqueId) { return server && server->Drop(uniqueId) ? 1 : -1; }

int32_t rt_IntServerObservedAddress(uint32_t uniqueId, char* text, uint32_t size) {
    return server && server->ObservedAddress(uniqueId, text, size) ? 1 : -1;
}

int32_t rt_IntServerSameOwner(uint32_t firstUniqueId, uint32_t secondUniqueId) {
    return server ? server->SameOwner(firstUniqueId, secondUniqueId) : -1;
}

cRtServer* rt_IntServer() { return server.get(); }
