/*
 * Does the slow session work of the search, join and reconnect, and reports through atomics that
 * the game thread can read without the engine lock. WithSession is the common way in: it locks,
 * looks the session up and runs one call. The workers give the lock back between calls and sleep
 * between polls, so others get their turn at it. Only the reconnect thread is started and stopped
 * here; SearchServers and JoinServer run on the thread that calls them.
 */
#include "screens/multiplayer/SessionWork.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "core/DebugLog.h"
#include "core/cSystemServices.h"
#include "net/session/NetQueues.h"
#include "net/session/cClientObject.h"
#include "net/session/cNetworkObject.h"
#include "net/session/eNetState.h"
#include "screens/multiplayer/cScreenThread.h"

namespace {

constexpr int32_t PING_COUNT = 5;
constexpr uint32_t POLL_MS = 5;

// The port the hosts of this machine's settings listen at.
int32_t GamePort() {
    const cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetGamePort() : cSystemServices::DEFAULT_GAME_PORT;
}

}  // namespace

cNetworkObject* CurrentSession() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? dynamic_cast<cNetworkObject*>(services->GetNetworkSession()) : nullptr;
}

// The cast gives null both without a session and for a session that is not a joining side.
cClientObject* CurrentClient() { return dynamic_cast<cClientObject*>(CurrentSession()); }

// The call runs with the engine mutex held, and that mutex is not recursive. The call must
// therefore not use WithSession, LockedSessionState or another function that takes the lock, or
// the thread would block on itself.
bool WithSession(const std::function<void(cNetworkObject&)>& call) {
    const std::lock_guard<std::mutex> engine(NetEngineMutex());
    cNetworkObject* session = CurrentSession();
    if (session == nullptr) return false;
    call(*session);
    return true;
}

int32_t LockedSessionState() {
    // Stays -1 when the call is not run; the polling loops take a negative state as the session
    // being gone.
    int32_t state = -1;
    WithSession([&state](cNetworkObject& session) { state = session.GetSessionState(); });
    return state;
}

void SetLockedSessionState(int32_t state) {
    WithSession([state](cNetworkObject& session) { session.SetSessionState(state); });
}

int32_t JoinFailureText(int32_t state) {
    // Relies on the failure states and their texts running in the same order without gaps. State
    // 30, for example, gives 510 + 2 = 512, the same text as JOIN_TEXT_NO_ANSWER.
    if (state >= NETSTATE_CONNECT_FAILED && state <= NETSTATE_KICKED) return 510 + (state - NETSTATE_CONNECT_FAILED);
    if (state == NETSTATE_RECONNECT_FAILED) return JOIN_TEXT_RECONNECT_FAILED;
    return 0;
}

sServerSelectShared& ServerSelectShared() {
    // A local static is constructed once, even when two threads make the first call together.
    static sServerSelectShared shared;
    return shared;
}

void SearchServers() {
    sServerSelectShared& shared = ServerSelectShared();
    int32_t found = 0;
    // The search and each ping take the engine lock on their own, so the
    // game thread's tick runs between them.
    const int32_t port = GamePort();
    WithSession([&found, port](cNetworkObject& session) {
        if (auto* client = dynamic_cast<cClientObject*>(&session)) found = client->LookForServers(port);
    });
    if (found < 0) found = 0;
    // Keeps the index inside the shared arrays: 40 hosts found are cut to 32. With none found the
    // loop is skipped and a count of 0 is published.
    if (found > sServerSelectShared::MAX_SERVERS) found = sServerSelectShared::MAX_SERVERS;
    for (int32_t i = 0; i < found; ++i) {
        int32_t ping = -1;
        sServerEntry info;
        bool known = false;
        // The session can vanish between two hosts. The entry then still counts, with an empty
        // address and a ping of -1.
        WithSession([&](cNetworkObject& session) {
            auto* client = dynamic_cast<cClientObject*>(&session);
            if (client == nullptr) return;
            known = client->GetServerInfo(info, i);
            ping = client->PingServer(i, PING_COUNT);
        });
        auto& address = shared.serverAddress[static_cast<size_t>(i)];
        // Cleared first, so that a shorter address keeps no tail from an earlier search.
        address.fill('\0');
        if (known) std::memcpy(address.data(), info.ip, strnlen(info.ip, sizeof info.ip - 1));
        shared.serverPing[static_cast<size_t>(i)].store(ping);
    }
    DebugLog("CServerSelectInterface: the search found %d hosts.\n", static_cast<int>(found));
    // The addresses are plain characters, so this store is what publishes them: a reader must load
    // the count before touching them. The busy flag falls last, so whoever sees the search ended
    // also finds its count.
    shared.serverCount.store(found);
    shared.searchBusy.store(false);
}

void JoinServer(const std::string& address, uint32_t limitMs) {
    sServerSelectShared& shared = ServerSelectShared();
    shared.joinStatus.store(sServerSelectShared::JOIN_CONNECTING);
    bool connected = false;
    const int32_t port = GamePort();
    WithSession([&](cNetworkObject& session) {
        auto* client = dynamic_cast<cClientObject*>(&session);
        connected = client != nullptr && client->Connect(address.c_str(), port, true);
    });
    if (!connected) {
        shared.joinStatus.store(JOIN_TEXT_CONNECT_FAILED);
        return;
    }
    shared.joinStatus.store(sServerSelectShared::JOIN_JOINING);
    const uint64_t until = WorkerClockMs() + limitMs;
    for (;;) {
        SleepWorker(POLL_MS);
        const int32_t state = LockedSessionState();
        if (state == NETSTATE_JOINED) {
            shared.joinStatus.store(sServerSelectShared::JOIN_DONE);
            return;
        }
        // JoinFailureText gives 0 for -1, so without this test a lost session would be polled
        // until the time limit.
        if (state < 0) {
            shared.joinStatus.store(JOIN_TEXT_CONNECT_FAILED);
            return;
        }
        if (const int32_t text = JoinFailureText(state); text != 0) {
            shared.joinStatus.store(text);
            return;
        }
        // Tested after the state, so an answer seen in the last poll wins over the time limit.
        if (WorkerClockMs() >= until) {
            shared.joinStatus.store(JOIN_TEXT_NO_ANSWER);
            return;
        }
    }
}

bool TryReadSessionState(int32_t& state) {
    const std::unique_lock<std::mutex> engine(NetEngineMutex(), std::try_to_lock);
    // The caller's state is left untouched on failure, so an earlier value survives a busy lock.
    if (!engine.owns_lock()) return false;
    const cNetworkObject* session = CurrentSession();
    if (session == nullptr) return false;
    state = session->GetSessionState();
    return true;
}

std::atomic<int32_t>& ConnectStatus() {
    static std::atomic<int32_t> status{CONNECT_RECONNECTING};
    return status;
}

namespace {

struct sReconnectWorker {
    cScreenThread thread;
    std::shared_ptr<std::atomic<bool>> stop;
};

sReconnectWorker& ReconnectWorker() {
    static sReconnectWorker worker;
    return worker;
}

}  // namespace

bool StartReconnectWorker() {
    sReconnectWorker& worker = ReconnectWorker();
    if (worker.thread.IsRunning()) return false;
    worker.thread.Join();
    ConnectStatus().store(CONNECT_RECONNECTING);
    // Each run gets a flag of its own, shared with the thread's function. A stop meant for an
    // earlier run cannot end this one, and the flag lives as long as the thread uses it.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    worker.stop = stop;
    return worker.thread.Start([stop]() { ReconnectToHost(*stop); });
}

void StopReconnectWorker() {
    sReconnectWorker& worker = ReconnectWorker();
    // Set before the join, since the worker's loop may otherwise go on for as long as the state
    // stays undecided. The pointer is null until a first start.
    if (worker.stop) worker.stop->store(true);
    worker.thread.Join();
}

bool IsReconnectWorkerRunning() { return ReconnectWorker().thread.IsRunning(); }

void ReconnectToHost(const std::atomic<bool>& stop) {
    std::atomic<int32_t>& status = ConnectStatus();
    status.store(CONNECT_RECONNECTING);
    bool reconnected = false;
    WithSession([&reconnected](cNetworkObject& session) {
        auto* client = dynamic_cast<cClientObject*>(&session);
        reconnected = client != nullptr && client->Reconnect();
    });
    if (!reconnected) {
        status.store(JOIN_TEXT_CONNECT_FAILED);
        return;
    }
    status.store(CONNECT_REJOINING);
    // Unlike the join there is no time limit. The stop word is looked at only between polls, so it
    // does not cut short a Reconnect call under way.
    while (!stop.load()) {
        SleepWorker(POLL_MS);
        const int32_t state = LockedSessionState();
        // The status stays at CONNECT_REJOINING, as no result was reached.
        if (state < 0) return;
        if (state == NETSTATE_JOINED || state == NETSTATE_LATE_JOIN_ACCEPTED) {
            status.store(CONNECT_DONE);
            return;
        }
        if (const int32_t text = JoinFailureText(state); text != 0) {
            status.store(text);
            return;
        }
    }
}
