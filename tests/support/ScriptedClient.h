#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "net/session/cClientObject.h"

namespace testsupport {

// A joining side whose engine calls answer from the test: the servers a
// search finds with their pings, whether a connect or a reconnect succeeds
// and the state the session moves to afterwards. A search can be held until
// the test lets it end.
class ScriptedClient final : public cClientObject {
public:
    struct Server {
        std::string ip;
        int32_t ping;
    };

    ScriptedClient() : cClientObject(WITHOUT_ENGINE) {}

    int32_t Tick() override { return 0; }
    bool Connect(const char* host, int32_t port, bool flag) override;
    bool Reconnect() override;
    int32_t LookForServers(int32_t port) override;
    bool GetServerInfo(sServerEntry& info, int32_t index) const override;
    int32_t PingServer(int32_t index, int32_t pings) override;

    std::vector<Server> servers;
    bool connectWorks = true;
    int32_t stateAfterConnect = 17;
    bool reconnectWorks = true;
    int32_t stateAfterReconnect = 22;
    std::atomic<bool> holdSearch{false};
    std::atomic<int> connects{0};
    std::string connectedTo;
    int32_t connectPort = 0;
    std::atomic<int32_t> searchPort{0};
};

}  // namespace testsupport
