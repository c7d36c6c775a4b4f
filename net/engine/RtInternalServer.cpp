/*
 * Hooks the engine's socket layer to an engine server in the same process: starting sets
 * g_RtEngine.inProcess and the writer before the server is initialised, and stopping clears both
 * before it exits.
 */
#include "net/engine/RtInternalServer.h"

#include "net/engine/RtSockets.h"
#include "net/engine/RtState.h"
#include "net/server/RtServerLibrary.h"

namespace {

int32_t WriteToServer(const uint8_t* bytes, uint32_t length) { return rt_IntServerWriteToServer(bytes, length); }

}  // namespace

int32_t rt_StartInternalServer(int32_t unused, int32_t port) {
    g_RtEngine.inProcess = true;
    rts_SetInProcessWriter(WriteToServer);
    return rt_IntServerDllInit(unused, port);
}

int32_t rt_RunInternalServer() { return rt_IntServerDllRun(); }

int32_t rt_StopInternalServer() {
    g_RtEngine.inProcess = false;
    rts_SetInProcessWriter(nullptr);
    return rt_IntServerDllExit();
}
