#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "net/server/cRtServer.h"
#include "tests/net/engine/EngineFixture.h"
#include "tests/net/server/RawClient.h"

namespace nettest {

// A started engine server for a free game port, with the hosting
// process's client played by hand through the in-process calls.
class ServerFixture : public EngineFixture {
protected:
    void SetUp() override;

    // One whole message from the in-process client.
    template <class Record>
    void HostSend(uint8_t type, Record record) {
        record.header.sequence = hostSequence_++;
        const std::vector<uint8_t> bytes = Encode(type, record);
        server_->WriteFromHost(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    // MACHINE TYPE of the in-process client (40 client, 200 server objects).
    void HostIntroduce(uint16_t world = 1);
    void HostCreate(uint32_t id, uint8_t objectClass, uint8_t transport);
    // The messages waiting for the in-process client.
    std::vector<std::vector<uint8_t>> HostReceive();
    // A joiner introduced with 40 client and 200 server objects.
    std::unique_ptr<RawClient> Join(uint16_t world = 1);
    // Runs the server once (after letting loopback traffic arrive).
    void Run();

    int32_t port_ = 0;
    std::unique_ptr<cRtServer> server_;
    uint8_t hostSequence_ = 0;
};

}  // namespace nettest
