#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

// A worker thread of a multiplayer screen. The work reaches the session only
// under the session's engine lock and hands its results to the game thread
// through atomic words; it never posts into the game's message queue. Its
// owner joins it with a time limit: a thread still blocked in the engine
// after the limit is left to end by itself (it holds nothing of the screen),
// so the game thread never waits without end.
class cScreenThread {
public:
    cScreenThread() = default;
    // Joins with JOIN_LIMIT_MS.
    ~cScreenThread();
    cScreenThread(const cScreenThread&) = delete;
    cScreenThread& operator=(const cScreenThread&) = delete;

    static constexpr uint32_t JOIN_LIMIT_MS = 3000;

    // Starts the work; false (nothing started) while an earlier thread has
    // not been joined.
    bool Start(std::function<void()> work);
    // Started and not yet at its end.
    bool IsRunning() const;
    // Whether a thread was started and not yet joined or let go.
    bool IsStarted() const { return thread_.joinable(); }
    // Waits at most limitMs for the thread's end. True when it ended and was
    // joined (or none ran); false when it still runs: it is let go.
    bool Join(uint32_t limitMs = JOIN_LIMIT_MS);

private:
    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> finished_;
};

// Sleeps the calling worker thread.
void SleepWorker(uint32_t milliseconds);
// Milliseconds of a monotonic clock, for the workers' time limits.
uint64_t WorkerClockMs();
