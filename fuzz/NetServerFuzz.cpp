// What a client sends to the engine server: the hosting process's stream of
// engine messages, cut, decoded and applied by a server of its own.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/server/cRtServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cRtServer server(0);
    server.WriteFromHost(data, static_cast<uint32_t>(size));
    server.Run();
    std::vector<uint8_t> answer(4096);
    while (server.ReadForHost(answer.data(), static_cast<uint32_t>(answer.size())) > 0) {
    }
    return 0;
}
