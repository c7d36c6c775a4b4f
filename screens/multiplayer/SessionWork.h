#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class cClientObject;
class cNetworkObject;

// The work of the multiplayer screens' worker threads (the server search
// with its pings, the join, the reconnect) and the words through which they
// report to the game thread. Every call into the session is made under the
// session's engine lock with the session object taken anew, so a worker
// never uses a session that was stopped meanwhile.

// The session object (null when none) on the game thread.
cNetworkObject* CurrentSession();
cClientObject* CurrentClient();

// Runs the call with the current session under the engine lock; false (the
// call not run) when no session exists.
bool WithSession(const std::function<void(cNetworkObject&)>& call);
// The session's state under the engine lock; -1 when no session exists.
int32_t LockedSessionState();
// Sets the session's state under the engine lock; nothing without one.
void SetLockedSessionState(int32_t state);

// String ids of the join and reconnect results.
enum eJoinText : int32_t {
    JOIN_TEXT_NO_NETWORK = 508,
    JOIN_TEXT_CONNECT_FAILED = 509,
    JOIN_TEXT_NO_ANSWER = 512,
    JOIN_TEXT_RECONNECT_FAILED = 516,
};
// The failure text of a joiner's session state: 510 to 515 for states 28 to
// 33, 516 for 35, 0 for any other state.
int32_t JoinFailureText(int32_t state);

// What the server select screen's threads share with it.
struct sServerSelectShared {
    static constexpr int32_t MAX_SERVERS = 32;
    static constexpr size_t ADDRESS_SIZE = 16;
    // -1 idle, 0 connecting, 1 connected and joining, 2 joined, else the
    // failure's string id.
    static constexpr int32_t JOIN_IDLE = -1;
    static constexpr int32_t JOIN_CONNECTING = 0;
    static constexpr int32_t JOIN_JOINING = 1;
    static constexpr int32_t JOIN_DONE = 2;

    // Servers found; -1 while a search runs or when none was started. The
    // addresses and pings are written before the count.
    std::atomic<int32_t> serverCount{-1};
    std::array<std::atomic<int32_t>, MAX_SERVERS> serverPing{};
    std::array<std::array<char, ADDRESS_SIZE>, MAX_SERVERS> serverAddress{};
    std::atomic<bool> searchBusy{false};
    std::atomic<int32_t> joinStatus{JOIN_IDLE};
};
sServerSelectShared& ServerSelectShared();

// The search thread: the servers on the local network at the game port and
// five pings to each; the count is published last. Nothing without a
// joining side.
void SearchServers();
// The join thread: connects the joining side to the address and follows its
// state until it joined (17), failed (the failure's text), or limitMs passed
// after the connect without either (512).
void JoinServer(const std::string& address, uint32_t limitMs);

// What the reconnect box's thread reports: 0 reconnecting, 1 connected and
// rejoining, 2 rejoined, else the failure's string id.
std::atomic<int32_t>& ConnectStatus();
inline constexpr int32_t CONNECT_RECONNECTING = 0;
inline constexpr int32_t CONNECT_REJOINING = 1;
inline constexpr int32_t CONNECT_DONE = 2;
// The reconnect thread's work: asks the joining side to reconnect to its
// last host and follows its state until rejoined (17 or 23), failed, the
// session is gone, or the stop word is set.
void ReconnectToHost(const std::atomic<bool>& stop);
// Starts the reconnect thread (ConnectStatus first set to 0); false while
// an earlier one runs.
bool StartReconnectWorker();
// Stops the reconnect thread and joins it within its time limit; the
// system calls it before a session is stopped.
void StopReconnectWorker();
bool IsReconnectWorkerRunning();

// The session's state when the engine lock is free at once (the game
// thread never waits for a worker's blocking call); false otherwise or
// without a session.
bool TryReadSessionState(int32_t& state);
