// What an engine server sends to the engine's client: the stream cut into
// messages by their size bytes, as a TCP read is, and each decoded by its
// type and applied to the engine's objects and state.
#include <cstddef>
#include <cstdint>

#include "net/engine/RtClientParse.h"
#include "net/engine/RtEngine.h"
#include "net/engine/RtMsgHeader.h"
#include "net/engine/RtObjectApi.h"
#include "net/engine/RtObjects.h"
#include "net/engine/RtState.h"

namespace {

// One engine for the whole run, destroyed when the program ends.
struct Engine {
    Engine() : ready(rt_NetcoreCreate(40, 200, 20) == 1) {}
    ~Engine() { rt_NetcoreDestroy(); }
    bool ready;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Engine engine;
    if (!engine.ready) return 0;
    g_RtEngine.state = RT_STATE_CONNECTED;
    size_t position = 0;
    while (position < size) {
        const uint8_t messageSize = data[position];
        if (messageSize < RT_MSG_HEADER_SIZE || messageSize > size - position) break;
        clt_ParseMessage(g_RtEngine.tcp.socketId, data + position, messageSize);
        position += messageSize;
    }
    // Every input starts from an engine without objects.
    obj_AbandonObjects();
    clt_ClearTickLists();
    g_RtEngine.createdObjects = sRtChangeList();
    g_RtEngine.deletedObjects = sRtChangeList();
    g_RtEngine.updateCount = 0;
    return 0;
}
