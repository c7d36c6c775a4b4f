// Messages a second through the engine server: one joining machine sends
// data updates directed at another's player object, the server routes each
// to the other under that machine's own ids, and the other reads them.
#include "net/server/cRtServer.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "tests/net/engine/FreePort.h"
#include "tests/net/server/RawClient.h"

namespace {

using nettest::RawClient;

// The benchmark calls server.Run() itself between sending and receiving, so an iteration's time
// covers the send, the routing and the receiver's read.
void BM_ServerRoutesDataUpdates(benchmark::State& state) {
    const int32_t port = nettest::FreeGamePort();
    cRtServer server(port);
    if (port < 0 || !server.Start()) {
        state.SkipWithError("no free port for the server");
        return;
    }
    const auto tcpPort = static_cast<uint16_t>(port + 1);
    RawClient receiver(tcpPort);
    RawClient sender(tcpPort);
    receiver.Introduce(40, 200);
    sender.Introduce(40, 200);
    receiver.Create(1, OBJ_CLASS_REAL, 1);
    sender.Create(1, OBJ_CLASS_DATA, 4);
    // Zero stands for "not seen yet". The sender learns the id to aim at from an object create
    // message, so the server is run and the sender polled in turn, for at most 100 passes.
    uint32_t target = 0;
    for (int pass = 0; pass < 100 && target == 0; ++pass) {
        server.Run();
        for (const std::vector<uint8_t>& message : RawClient::OfType(sender.Receive(10), MSG_ID_OBJECT_CREATE)) {
            target = RawClient::Decoded<MSG_OBJECT_CREATE>(message).objectId;
        }
    }
    sender.Direct(1, {target});
    // The whole batch is encoded once, before timing, and the same bytes are sent in each
    // iteration.
    const auto batch = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> updates;
    for (size_t index = 0; index < batch; ++index) {
        MSG_DATA_UPDATE update;
        update.header.type = MSG_ID_DATA_UPDATE;
        update.dataId = 1;
        update.dataSize = 32;
        uint8_t bytes[RT_MSG_MAX_SIZE + 1];
        uint32_t size = 0;
        msg_EncodeMessage(MSG_ID_DATA_UPDATE, update, 0, bytes, size);
        updates.insert(updates.end(), bytes, bytes + size);
    }
    // Lets the server run after the Direct request and empties the receiver's waiting messages
    // before timing starts.
    server.Run();
    receiver.Receive(10);
    for (auto _ : state) {
        sender.SendBytes(updates);
        size_t received = 0;
        // A batch may arrive over several reads, so the server keeps running until all its updates
        // are counted; none are left over for the next iteration.
        while (received < batch) {
            server.Run();
            received += RawClient::OfType(receiver.Receive(1), MSG_ID_DATA_UPDATE).size();
        }
    }
    // Counts messages, not batches: 1,000 iterations of 64 make 64,000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(batch));
}
BENCHMARK(BM_ServerRoutesDataUpdates)->Arg(1)->Arg(64);

}  // namespace
