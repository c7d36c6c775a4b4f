/*
 * Answers the engine calls from public fields that a test sets, records what it was asked for, and
 * moves the session state as the script says. The atomic fields let a test hold and follow a
 * search that runs on another thread.
 */
#include "tests/support/ScriptedClient.h"

#include <chrono>
#include <thread>

#include "net/session/eNetState.h"

namespace testsupport {

bool ScriptedClient::Connect(const char* host, int32_t port, bool flag) {
    static_cast<void>(flag);
    ++connects;
    connectedTo = host;
    connectPort = port;
    if (!connectWorks) {
        SetSessionState(NETSTATE_CONNECT_FAILED);
        return false;
    }
    SetSessionState(stateAfterConnect);
    return true;
}

bool ScriptedClient::Reconnect() {
    // Only a session in the lost state can reconnect; from any other state the call fails even
    // when reconnectWorks is true.
    if (GetSessionState() != NETSTATE_CONNECTION_LOST || !reconnectWorks) {
        SetSessionState(NETSTATE_RECONNECT_FAILED);
        return false;
    }
    SetSessionState(stateAfterReconnect);
    return true;
}

int32_t ScriptedClient::LookForServers(int32_t port) {
    // Stored before the wait, so a test can see that the search has begun while it is still held.
    searchPort.store(port);
    while (holdSearch.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return static_cast<int32_t>(servers.size());
}

bool ScriptedClient::GetServerInfo(sServerEntry& info, int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= servers.size()) return false;
    info = sServerEntry{};
    // std::string::copy writes no terminator, so the last byte is left as the fresh entry has it
    // and a longer address is cut.
    servers[static_cast<size_t>(index)].ip.copy(info.ip, sizeof info.ip - 1);
    info.port = 3000;
    return true;
}

int32_t ScriptedClient::PingServer(int32_t index, int32_t pings) {
    static_cast<void>(pings);
    return index >= 0 && static_cast<size_t>(index) < servers.size() ? servers[static_cast<size_t>(index)].ping : -1;
}

}  // namespace testsupport
